/*
 * Dispatches bloomlight-stage command lines: one macro list declares each subcommand's factory
 * function and fills the table that help and lookup share. RunTool answers help requests itself,
 * then strips the command's name and hands the remaining arguments to its run function. A run
 * reports success through its return value and failure by throwing, and the catch clauses turn
 * exceptions into a stderr message and an exit status. Its output is collected in memory and
 * copied to stdout only after run has returned, so a throwing command prints no partial result.
 */
#include <algorithm>
#include <exception>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "stagedata/nrbf/Errors.h"
#include "tools/bloomlight_stage/Command.h"
#include "json/Json.h"

// Every subcommand, in the order the help text lists them. Each lives in its
// own file as `Command NameCommand()`; add a line here to add one.
#define BLOOMLIGHT_STAGE_COMMANDS(X) \
    X(ExportCommand)                 \
    X(ImportCommand)                 \
    X(ValidateCommand)               \
    X(BlendCommand)                  \
    X(PlayCommand)                   \
    X(SolveCommand)                  \
    X(GenerateCommand)               \
    X(EditCommand)

namespace stagetool {

#define BLOOMLIGHT_STAGE_DECLARE(fn) Command fn();
BLOOMLIGHT_STAGE_COMMANDS(BLOOMLIGHT_STAGE_DECLARE)
#undef BLOOMLIGHT_STAGE_DECLARE

namespace {

constexpr std::string_view kTool = "bloomlight-stage";

std::vector<Command> AllCommands() {
    std::vector<Command> commands;
#define BLOOMLIGHT_STAGE_ADD(fn) commands.push_back(fn());
    BLOOMLIGHT_STAGE_COMMANDS(BLOOMLIGHT_STAGE_ADD)
#undef BLOOMLIGHT_STAGE_ADD
    return commands;
}

std::string Usage(const std::vector<Command>& commands) {
    std::string text = "usage: bloomlight-stage COMMAND [ARGS]\n\ncommands:\n";
    size_t width = 0;
    // The widest synopsis sets the column where the summaries start: with synopses of 10 and 14
    // characters the shorter one gets 4 spaces of padding.
    for (const Command& c : commands) width = std::max(width, std::string_view(c.synopsis).size());
    for (const Command& c : commands) {
        std::string synopsis = c.synopsis;
        synopsis.resize(width, ' ');
        text += "  " + synopsis + "  " + c.summary + "\n";
    }
    text +=
        "\nFILE is a stage file (.tvp, any of the four stage formats) or its JSON.\n"
        "Results go to stdout, messages to stderr. Exit status: 0 success, 1 bad input\n"
        "(or validate found errors), 2 wrong arguments.\n"
        "  bloomlight-stage help            this text\n"
        "  bloomlight-stage COMMAND --help  one command's usage\n";
    return text;
}

std::string CommandUsage(const Command& c) {
    return "usage: bloomlight-stage " + std::string(c.synopsis) + "\n  " + c.summary + "\n";
}

bool IsHelpFlag(std::string_view arg) { return arg == "--help" || arg == "-h"; }

}  // namespace

// A lone "-" passes as an ordinary argument because its size is 1, while "-x" is refused. Options
// a command does understand must be taken out of args before this call, as the edit command does.
void ExpectArgs(const Invocation& invocation, size_t min, size_t max) {
    for (const std::string& arg : invocation.args)
        if (arg.size() > 1 && arg[0] == '-') throw UsageError("unknown option " + json::Quoted(arg));
    const size_t n = invocation.args.size();
    if (n < min) throw UsageError(min == max && min == 1 ? "expected one argument" : "too few arguments");
    if (n > max) throw UsageError("too many arguments");
}

void Warn(const Invocation& invocation, const std::string& message) {
    invocation.err << kTool << ": warning: " << message << "\n";
}

int RunTool(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    const std::vector<Command> commands = AllCommands();
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);

    if (args.empty()) {
        err << Usage(commands);
        return kExitUsage;
    }
    if (args[0] == "help" || IsHelpFlag(args[0])) {
        out << Usage(commands);
        return kExitOk;
    }
    // Points into commands, so that vector must stay alive and unchanged until the run and its
    // error messages are done.
    const Command* command = nullptr;
    for (const Command& c : commands)
        if (args[0] == c.name) command = &c;
    if (!command) {
        err << kTool << ": unknown command '" << args[0] << "'\n\n" << Usage(commands);
        return kExitUsage;
    }
    args.erase(args.begin());
    // A help flag wins at any position after the command's name, even where an option's value is
    // expected, so no command sees --help or -h in its args.
    for (const std::string& arg : args)
        if (IsHelpFlag(arg)) {
            out << CommandUsage(*command);
            return kExitOk;
        }

    std::ostringstream result;
    Invocation invocation{std::move(args), result, err};
    try {
        const int code = command->run(invocation);
        out << result.str();
        out.flush();
        // A result that did not reach its reader (full disk, closed pipe) is no success.
        if (!out) {
            err << kTool << ": error: cannot write the result to stdout\n";
            return kExitFailure;
        }
        return code;
    } catch (const UsageError& e) {
        // Wrong arguments exit with kExitUsage and repeat the command's usage; the handlers below
        // only print the message and fall through to kExitFailure.
        err << kTool << " " << command->name << ": " << e.what() << "\n" << CommandUsage(*command);
        return kExitUsage;
    } catch (const ToolError& e) {
        err << kTool << ": error: " << e.what() << "\n";
    } catch (const json::Error& e) {
        err << kTool << ": error: " << e.what() << "\n";
    } catch (const nrbf::FormatError& e) {
        err << kTool << ": error: " << e.what() << "\n";
    } catch (const std::bad_alloc&) {
        err << kTool << ": error: out of memory\n";
    } catch (const std::exception& e) {
        err << kTool << ": error: " << e.what() << "\n";
    }
    return kExitFailure;
}

}  // namespace stagetool
