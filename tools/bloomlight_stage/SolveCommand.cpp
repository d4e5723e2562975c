// solve FILE [--max-states N] [--threads N]: the fewest moves that clear the
// stage, by the rules core's solver (no engine). Prints
//   {"solvable": true|false|null, "optimal": true|false, "moves": n|null,
//    "solution": "swap 3,4 5,4; turn 2,2"|null, "states": n, "seconds": x}
// `solvable` is null when the state limit ran out first; the solution is in
// the grammar of `play --moves`. Exit 0 whenever the search ran.
//
// solve --all DIR [--max-states N] [--threads N]: every stage file in DIR
// (.tvp or .json, in stage-number order), one line each, then a total.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "json/Json.h"
#include "rules/TovSolver.h"
#include "tools/bloomlight_stage/Command.h"
#include "tools/bloomlight_stage/RulesStage.h"
#include "tools/bloomlight_stage/StageInput.h"

namespace stagetool {
namespace {

namespace fs = std::filesystem;

// What ReadArgs takes out of the command line. When `all` is empty the command solves the single
// FILE left in the invocation's arguments; flags not given leave `options` at the solver's own
// defaults.
struct SolveArgs {
    std::optional<std::string> all;  // the folder of --all
    TovSolverOptions options;
};

// Accepts decimal digits only: a sign, a space or an empty text is refused, while leading zeros
// pass, so "007" gives 7. Both failures name the flag in a UsageError.
uint64_t PositiveNumber(const std::string& flag, const std::string& text, uint64_t max) {
    uint64_t value = 0;
    // Nineteen digits reach at most 9,999,999,999,999,999,999, which still fits in a uint64_t, so
    // the loop below cannot overflow before the range check. A longer text is refused even if its
    // extra digits are zeros.
    if (text.empty() || text.size() > 19) throw UsageError(flag + " needs a whole number from 1, not " + json::Quoted(text));
    for (char c : text) {
        if (c < '0' || c > '9') throw UsageError(flag + " needs a whole number from 1, not " + json::Quoted(text));
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    if (value < 1 || value > max) throw UsageError(flag + " must lie between 1 and " + std::to_string(max));
    return value;
}

// Splits flags from plain arguments, then writes the plain ones back to the invocation, where
// RunSolve finds FILE. Flags may stand before or after it, and each may be given once.
SolveArgs ReadArgs(Invocation& invocation) {
    SolveArgs parsed;
    std::vector<std::string> rest;
    bool sawStates = false, sawThreads = false;
    for (size_t i = 0; i < invocation.args.size(); ++i) {
        const std::string& arg = invocation.args[i];
        // Advances the loop's own index, so the value is consumed and not seen again as an
        // argument. `arg` still refers to the flag, since it was bound before the step.
        auto value = [&]() -> std::string {
            if (i + 1 >= invocation.args.size()) throw UsageError(arg + " needs a value");
            return invocation.args[++i];
        };
        if (arg == "--max-states") {
            if (sawStates) throw UsageError("--max-states given twice");
            sawStates = true;
            parsed.options.maxStates = PositiveNumber(arg, value(), 1'000'000'000);
        } else if (arg == "--threads") {
            if (sawThreads) throw UsageError("--threads given twice");
            sawThreads = true;
            // The limit of 256 keeps the narrowing to int exact.
            parsed.options.threads = static_cast<int>(PositiveNumber(arg, value(), 256));
        } else if (arg == "--all") {
            if (parsed.all) throw UsageError("--all given twice");
            parsed.all = value();
        } else {
            rest.push_back(arg);
        }
    }
    // Must follow the loop, which reads invocation.args by reference, and come before the count
    // checks, which have to see the arguments without the flags.
    invocation.args = rest;
    if (parsed.all) {
        ExpectArgs(invocation, 0, 0);
    } else {
        ExpectArgs(invocation, 1, 1);
    }
    return parsed;
}

// Shared by both modes. Units that did not reach the board are only warned about, and the solver
// then works on the board without them.
TovSolverResult SolveFile(const std::string& path, const TovSolverOptions& options, Invocation& invocation) {
    const LoadedStage loaded = LoadStage(path);
    std::vector<std::string> notes;
    const TovRulesBoard board = LoadedBoard(loaded.stage, notes);
    for (const std::string& note : FirstNotes(notes)) Warn(invocation, path + ": " + note);
    return rules::Solve(board, options);
}

// Fixed notation with six decimals, so 1.5 becomes "1.500000" and small times never turn into
// exponent form. Both the JSON number and the text lines use it.
std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", seconds);
    return text;
}

json::Value Report(const TovSolverResult& r) {
    using json::Value;
    const bool solvable = r.verdict == TovSolverResult::eVerdict::Solvable;
    Value report = Value::Object();
    // Three outcomes: null for Unknown, true for Solvable, false for any other verdict. `moves`
    // and `solution` are null in both cases that are not Solvable.
    report.set("solvable", r.verdict == TovSolverResult::eVerdict::Unknown ? Value::Null() : Value::Bool(solvable));
    report.set("optimal", Value::Bool(r.optimal));
    report.set("moves", solvable ? Value::Int(static_cast<int64_t>(r.solution.size())) : Value::Null());
    report.set("solution", solvable ? Value::String(rules::FormatMoves(r.solution)) : Value::Null());
    report.set("states", Value::Int(static_cast<int64_t>(r.states)));
    report.set("seconds", Value::NumberText(Seconds(r.seconds)));
    return report;
}

// The stage number in "Stage_12.tvp"; files without one sort after, by name.
std::pair<long, std::string> StageOrder(const fs::path& file) {
    const std::string stem = file.stem().string();
    long number = LONG_MAX;
    // Needs at least one digit after the six characters of "Stage_", and at most nine, so the
    // number stays at or below 999,999,999 and fits a 32-bit long. "Stage_2" thus sorts before
    // "Stage_12", and equal numbers such as "Stage_7" and "Stage_07" fall back to the file name.
    if (stem.rfind("Stage_", 0) == 0 && stem.size() > 6 &&
        std::all_of(stem.begin() + 6, stem.end(), [](char c) { return c >= '0' && c <= '9'; }) && stem.size() < 16)
        number = std::stol(stem.substr(6));
    return {number, file.filename().string()};
}

// Solves the files one after another with the same options. A file that cannot be loaded throws
// out of the loop, after the lines of earlier files were written and before any total.
int RunAll(const fs::path& dir, const TovSolverOptions& options, Invocation& invocation) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) throw ToolError(dir.string() + ": not a folder");
    std::vector<fs::path> files;
    // Looks at the folder itself, not at subfolders, and matches the extensions by exact case.
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file(ec) && (ext == ".tvp" || ext == ".json")) files.push_back(entry.path());
    }
    if (ec) throw ToolError(dir.string() + ": cannot list the folder");
    // A directory iterator promises no order, so sorting is what makes the output order
    // repeatable.
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) { return StageOrder(a) < StageOrder(b); });
    size_t solved = 0, optimal = 0, unknown = 0, states = 0;
    double seconds = 0;
    for (const fs::path& file : files) {
        const TovSolverResult r = SolveFile(file.string(), options, invocation);
        const bool isSolved = r.verdict == TovSolverResult::eVerdict::Solvable;
        // Each bool adds 0 or 1. The optimal count is kept apart from the solved count because it
        // follows the result's own flag, whatever the verdict.
        solved += isSolved;
        optimal += r.optimal;
        unknown += r.verdict == TovSolverResult::eVerdict::Unknown;
        states += r.states;
        seconds += r.seconds;
        // Here "none" stands for the JSON form's false verdict and "unknown" for its null.
        const std::string moves = isSolved ? std::to_string(r.solution.size())
                                  : r.verdict == TovSolverResult::eVerdict::Unknown ? "unknown" : "none";
        invocation.out << file.filename().string() << ": moves " << moves << ", optimal "
                       << (r.optimal ? "true" : "false") << ", states " << r.states << ", seconds "
                       << Seconds(r.seconds) << "\n";
    }
    invocation.out << "total: " << files.size() << " stages, " << solved << " solved, " << optimal << " optimal, "
                   << unknown << " unknown, states " << states << ", seconds " << Seconds(seconds) << "\n";
    return kExitOk;
}

// ReadArgs has to run first: it removes the flags and checks the count, which is what makes
// args[0] below the FILE.
int RunSolve(Invocation& invocation) {
    const SolveArgs args = ReadArgs(invocation);
    if (args.all) return RunAll(*args.all, args.options, invocation);
    invocation.out << json::Write(Report(SolveFile(invocation.args[0], args.options, invocation))) << "\n";
    return kExitOk;
}

}  // namespace

Command SolveCommand() {
    return {"solve", "solve FILE [--max-states N] [--threads N] | solve --all DIR",
            "the fewest moves that clear the stage, proven by a full search (JSON); --all: one line per stage file",
            RunSolve};
}

}  // namespace stagetool
