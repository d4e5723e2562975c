#pragma once
// tools/bloomlight_stage/: the `bloomlight-stage` command-line tool for stage
// files. Runs on the headless back-end (no window, GPU or sound device).
// May include: platform/, platform/headless/, units/, grid/, rules/, camera/,
// stagedata/, stagedata/nrbf/, progress/, services/, input/, ui/, editor/,
// app/, content/, json/.
//
//   Command.h       a subcommand's shape, the two error kinds, exit codes
//   Dispatcher.cpp  the list of subcommands, usage, error reporting
//   (json/Json.h    the JSON model, a library of its own: strict reader,
//                   stable writer, floats as text that reads back bit for bit)
//   StageJson.h     stage records <-> the tool's JSON, enum names
//   StageInput.h    FILE arguments: a stage file of any format, or its JSON
//   RulesStage.h    the board the game's load makes of a stage, by the rules
//                   core (no engine); the blend report
//   <Name>Command.cpp  one file per subcommand
//
// To add a subcommand: write NameCommand.cpp defining `Command NameCommand()`
// (in namespace stagetool) and add one line X(NameCommand) to the list in
// Dispatcher.cpp. Write the result to `out` only: the dispatcher prints it
// when the command returns, and drops it when the command throws.
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace stagetool {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // bad input, or validate found errors
inline constexpr int kExitUsage = 2;    // wrong arguments

// Bad input (unreadable file, damaged stage, bad JSON): the dispatcher prints
// "bloomlight-stage: error: " + message to stderr and exits 1.
class ToolError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Wrong arguments: the message and the subcommand's usage go to stderr, exit 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Invocation {
    // The arguments after the subcommand's name.
    std::vector<std::string> args;
    // The result. Buffered: printed only when the command returns.
    std::ostream& out;
    // Warnings and notes, printed as they come.
    std::ostream& err;
};

struct Command {
    const char* name;      // "export"
    const char* synopsis;  // "export FILE"
    const char* summary;   // one line for the help text
    // Returns the exit code; throws ToolError or UsageError.
    int (*run)(Invocation& invocation);
};

// Runs the tool on argv; the exit code to return from main.
int RunTool(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

// For commands: throws UsageError unless `invocation` has between `min` and
// `max` arguments, and none of them looks like an option ("-x").
void ExpectArgs(const Invocation& invocation, size_t min, size_t max);

// "bloomlight-stage: warning: " + message, on `err`.
void Warn(const Invocation& invocation, const std::string& message);

}  // namespace stagetool
