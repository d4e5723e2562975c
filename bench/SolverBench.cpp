// The solver against a plain breadth-first search (PlainSearch.h), on every
// shipped stage and on generated boards with more and more movable blocks.
// Counters: states seen and states per second; both searches must agree on
// the optimum (the benchmark stops with an error otherwise).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "bench/PlainSearch.h"
#include "rules/TovSolver.h"
#include "stagedata/StageRecords.h"

namespace {

namespace fs = std::filesystem;

TovRulesBoard ShippedStage(int n) {
    const fs::path file = fs::path(BLOOMLIGHT_BINARY_DIR) / "data" / "StreamingAssets" / ("Stage_" + std::to_string(n) + ".tvp");
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) return {};
    const auto stage = StageRecords::DecodeAs<TovDataHandler_V3>(bytes);
    return BoardFromStage(*stage.SavedGridInfo, 10, 10);
}

int ShippedCount() {
    int n = 0;
    while (fs::exists(fs::path(BLOOMLIGHT_BINARY_DIR) / "data" / "StreamingAssets" / ("Stage_" + std::to_string(n + 1) + ".tvp")))
        ++n;
    return n;
}

// A board of `movable` movable blocks: three fixed spreads of three colours,
// half the blocks targets wanting those colours, half stones, shuffled over
// the spreads' neighbours and a row of the board. Some can be cleared, some
// not (then both searches go through every state).
TovRulesBoard Generated(int movable, unsigned seed) {
    std::mt19937 random(seed);
    TovRulesBoard board(10, 10);
    const eUnitColor colours[] = {eUnitColor::Red, eUnitColor::Blue, eUnitColor::Yellow};
    std::vector<TovPoint2D> cells;
    for (int i = 0; i < 3; ++i) {
        const TovPoint2D at{1 + 3 * i, 2 + 3 * i};
        TovUnitInfo spread;
        spread.UnitType = eUnitType::ColorSpread;
        spread.UnitColor = colours[i];
        board.Set(at, spread);
        for (TovPoint2D n : {at.Left(), at.Right(), at.Top(), at.Bottom()}) cells.push_back(n);
    }
    std::vector<TovUnitInfo> blocks;
    for (int i = 0; i < movable; ++i) {
        TovUnitInfo info;
        info.IsMovable = true;
        if (i < movable / 2) {
            info.UnitType = eUnitType::Colorable;
            info.UnitColor = colours[i % 3];
        } else {
            info.UnitType = eUnitType::Disabled;
        }
        blocks.push_back(info);
    }
    std::vector<TovPoint2D> spots(cells.begin(), cells.begin() + std::min<size_t>(cells.size(), movable));
    for (int i = static_cast<int>(spots.size()); i < movable; ++i) spots.push_back({i % 10, 9 - i / 10});
    std::shuffle(blocks.begin(), blocks.end(), random);
    for (size_t i = 0; i < spots.size(); ++i) board.Set(spots[i], blocks[i]);
    return board;
}

// `total` is the states of all iterations; "states" is one search's.
void Report(benchmark::State& state, size_t total, bool solved, size_t moves) {
    const double runs = static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["states"] = static_cast<double>(total) / runs;
    state.counters["solved"] = solved;
    state.counters["moves"] = static_cast<double>(moves);
    state.counters["states/s"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsRate);
}

// Each plain state is a whole board (about 5 kB as a key), so its search
// stops here to stay in a shared machine's memory; past it only the solver
// answers and the two are not compared.
constexpr size_t kLimit = 300'000;

void CheckAgree(benchmark::State& state, const TovRulesBoard& board) {
    const TovSolverResult fast = rules::Solve(board);
    const bench::PlainResult plain = bench::PlainSearch(board, kLimit);
    const bool fastSolved = fast.verdict == TovSolverResult::eVerdict::Solvable;
    if (!plain.solved && plain.states > kLimit) return;  // the plain search ran out first
    if (fastSolved != plain.solved || (plain.solved && plain.moves != fast.solution.size()))
        state.SkipWithError("the two searches disagree");
}

void BM_SolverShipped(benchmark::State& state) {
    const TovRulesBoard board = ShippedStage(static_cast<int>(state.range(0)));
    CheckAgree(state, board);
    TovSolverResult r;
    size_t total = 0;
    for (auto _ : state) {
        r = rules::Solve(board);
        total += r.states;
    }
    Report(state, total, r.verdict == TovSolverResult::eVerdict::Solvable, r.solution.size());
}

void BM_PlainShipped(benchmark::State& state) {
    const TovRulesBoard board = ShippedStage(static_cast<int>(state.range(0)));
    bench::PlainResult r;
    size_t total = 0;
    for (auto _ : state) {
        r = bench::PlainSearch(board, kLimit);
        total += r.states;
    }
    Report(state, total, r.solved, r.moves);
}

void BM_SolverGenerated(benchmark::State& state) {
    const TovRulesBoard board = Generated(static_cast<int>(state.range(0)), 7);
    CheckAgree(state, board);
    TovSolverResult r;
    size_t total = 0;
    for (auto _ : state) {
        r = rules::Solve(board);
        total += r.states;
    }
    Report(state, total, r.verdict == TovSolverResult::eVerdict::Solvable, r.solution.size());
}

void BM_PlainGenerated(benchmark::State& state) {
    const TovRulesBoard board = Generated(static_cast<int>(state.range(0)), 7);
    bench::PlainResult r;
    size_t total = 0;
    for (auto _ : state) {
        r = bench::PlainSearch(board, kLimit);
        total += r.states;
    }
    Report(state, total, r.solved, r.moves);
}

void ShippedStages(benchmark::internal::Benchmark* b) {
    for (int n = 1; n <= ShippedCount(); ++n) b->Arg(n);
}

// The whole shipped pack, solved one stage after another.
void BM_SolverWholePack(benchmark::State& state) {
    std::vector<TovRulesBoard> boards;
    for (int n = 1; n <= ShippedCount(); ++n) boards.push_back(ShippedStage(n));
    size_t total = 0;
    for (auto _ : state)
        for (const auto& board : boards) total += rules::Solve(board).states;
    Report(state, total, true, boards.size());
}

}  // namespace

BENCHMARK(BM_SolverShipped)->Apply(ShippedStages)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainShipped)->Apply(ShippedStages)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SolverWholePack)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolverGenerated)->DenseRange(4, 12, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainGenerated)->DenseRange(4, 12, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
