// The stage file codec against .NET's BinaryFormatter under Mono, on the
// shipped stages and on random boards up to 100 x 100: nanoseconds per
// decode and per encode on both sides, their ratio, and the C++ side's heap
// allocations per board cell. The Mono peer (tests/interop/peer) is compiled
// once and times every file in one run; without mcs and mono the ratios are
// left out and the C++ figures still print.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bench/HeapCounter.h"
#include "stagedata/StageRecords.h"
#include "tests/interop/MonoPeer.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Has to stay above kRegistered, whose initialiser reads it through Files() before main; objects
// at this level are initialised from top to bottom.
const fs::path kStreamingAssets = fs::path(BLOOMLIGHT_BINARY_DIR) / "data" / "StreamingAssets";
constexpr int kMonoBudgetMs = 300;  // per file and direction

// The path doubles as the key for Mono's times, so its text must match what the peer is given on
// its command line.
struct StageFile {
    std::string name;
    fs::path path;
    Bytes bytes;
    long cells = 0;  // board cells, empty ones included
};

// Picked once per run; the system's temporary folder stands in when no peer folder could be made.
fs::path ScratchFolder() {
    static const fs::path folder = [] {
        auto made = interop::MakePeerFolder("bloomlight-interop-bench");
        return made ? *made : fs::temp_directory_path();
    }();
    return folder;
}

long BoardCells(const TovStageObject& stage) {
    return std::visit(
        [](const auto& handler) -> long {
            // The handler types name their grid differently, so the member is chosen at compile
            // time for each type in the variant. A handler without a grid counts as 0 cells; a 25
            // x 25 grid gives 625.
            if constexpr (requires { handler.SavedGridInfo; }) {
                return handler.SavedGridInfo ? long(handler.SavedGridInfo->SizeX()) * handler.SavedGridInfo->SizeY() : 0;
            } else {
                return handler.GridInfo ? long(handler.GridInfo->SizeX()) * handler.GridInfo->SizeY() : 0;
            }
        },
        stage);
}

// A current-format board of side `side`, about half its cells holding a
// unit; the seed decides everything.
TovDataHandler_V3 RandomBoard(int side, unsigned seed) {
    std::mt19937 random(seed);
    // A plain remainder of the generator's output, rather than a library distribution, whose
    // results may differ between standard libraries. The calls consume one sequence, so adding or
    // moving a pick changes the cells that follow it.
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    TovDataHandler_V3 stage;
    stage.SavedGridInfo.emplace(side, side);
    for (int x = 0; x < side; ++x)
        for (int y = 0; y < side; ++y) {
            if (pick(2) == 0) continue;
            TovUnitInfo_ToSave_V2 cell;
            // Gives 1 to 8, so a filled cell never gets type 0.
            cell.UnitType = static_cast<eUnitType>(1 + pick(8));
            cell.UnitColor = static_cast<eUnitColor>(pick(11));
            cell.UnitDirection = static_cast<eUnitDirection>(pick(5));
            cell.IsMovable = pick(2) == 0;
            cell.IsRotatable = pick(3) == 0;
            for (auto& d : cell.RayDirs) d = static_cast<eUnitDirection>(pick(5));
            for (auto& c : cell.MultipleColors) c = static_cast<eUnitColor>(pick(11));
            stage.SavedGridInfo->Set(x, y, cell);
        }
    stage.CameraInfo.PosY = 12;
    stage.CameraInfo.RotW = 1;
    return stage;
}

// Built on the first call and kept for the whole run. The registered benchmarks hold pointers to
// its elements, so nothing may be added or removed afterwards.
std::vector<StageFile>& Files() {
    static std::vector<StageFile> files = [] {
        std::vector<StageFile> found;
        auto add = [&](std::string name, const fs::path& path) {
            std::ifstream in(path, std::ios::binary);
            Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            found.push_back({std::move(name), path, bytes, BoardCells(StageRecords::Decode(bytes))});
        };
        std::error_code ec;
        // Stops at the first missing number: with Stage_1, Stage_2 and Stage_4 present, only the
        // first two are found. A file system error ends the loop instead of throwing.
        for (int n = 1; fs::exists(kStreamingAssets / ("Stage_" + std::to_string(n) + ".tvp"), ec); ++n)
            add("Stage_" + std::to_string(n), kStreamingAssets / ("Stage_" + std::to_string(n) + ".tvp"));
        // The seeds are 1010, 1025, 1050 and 1100, so each size gets the same board in every run.
        for (int side : {10, 25, 50, 100}) {
            const fs::path path = ScratchFolder() / ("Random_" + std::to_string(side) + ".tvp");
            const Bytes bytes = StageRecords::Encode(RandomBoard(side, 1000u + unsigned(side)));
            // The boards go to disk because the Mono peer works from paths. The stream is a
            // temporary that closes at the end of this statement, which flushes the data before
            // add() reads the file back.
            std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                        static_cast<std::streamsize>(bytes.size()));
            add("Random_" + std::to_string(side) + "x" + std::to_string(side), path);
        }
        return found;
    }();
    return files;
}

struct MonoTimes {
    double decodeNs = 0, encodeNs = 0;
};

// The peer's times for every file, by path; empty without Mono.
const std::map<std::string, MonoTimes>& Mono() {
    // Runs the peer at most once, on the first lookup. A failure at any step also leaves an empty
    // map, so it is not tried again.
    static const std::map<std::string, MonoTimes> times = [] {
        std::map<std::string, MonoTimes> out;
        if (!interop::HaveMono()) return out;
        const auto exe = interop::CompiledPeer("tests/interop/peer/NrbfPeer.cs");
        if (!exe) return out;
        std::string command = "mono " + exe->string() + " time " + std::to_string(kMonoBudgetMs);
        for (const StageFile& file : Files()) command += " " + file.path.string();
        const auto output = interop::RunCommand(command);
        if (!output) return out;
        std::istringstream lines(*output);
        std::string path;
        MonoTimes t;
        // Each output line is a path, a tab, then the decode and encode times: "a.tvp", tab, "5200
        // 8100" stores 5200 and 8100 under a.tvp.
        while (std::getline(lines, path, '\t') && lines >> t.decodeNs >> t.encodeNs) {
            out[path] = t;
            // Drops the newline left after the second number; otherwise it would become the first
            // character of the next path and that file's lookup would miss.
            lines.ignore(1);
        }
        return out;
    }();
    return times;
}

// Adds the Mono counters, or none when the peer gave no times for this file. With Mono at 12000 ns
// and 3000 ns here, the ratio is 4.
void ReportAgainstMono(benchmark::State& state, const StageFile& file, double nsPerOp, bool decode) {
    const auto& mono = Mono();
    const auto it = mono.find(file.path.string());
    if (it == mono.end()) return;
    const double monoNs = decode ? it->second.decodeNs : it->second.encodeNs;
    state.counters["mono_ns"] = monoNs;
    state.counters["x_faster_than_mono"] = nsPerOp > 0 ? monoNs / nsPerOp : 0;
}

void BM_Decode(benchmark::State& state, const StageFile* file) {
    long rounds = 0;
    // The heap counter covers all threads, so work running elsewhere during the loop would be
    // added to this figure.
    const long before = HeapAllocationCount();
    for (auto _ : state) {
        // The decoded stage is a temporary destroyed within the round, so the time includes
        // freeing it as well as building it.
        benchmark::DoNotOptimize(StageRecords::Decode(file->bytes));
        ++rounds;
    }
    const double allocations = double(HeapAllocationCount() - before) / double(rounds);
    state.counters["cells"] = double(file->cells);
    // A file without a grid has 0 cells; the floor of 1 avoids a division by zero. For example,
    // 250 allocations per decode on 100 cells give 2.5.
    state.counters["allocs_per_cell"] = allocations / double(std::max(1L, file->cells));
    state.counters["bytes"] = double(file->bytes.size());
}

void BM_Encode(benchmark::State& state, const StageFile* file) {
    // Decoded before the first counter reading and outside the loop, so neither the time nor the
    // allocations of this step are charged to encoding.
    const TovStageObject stage = StageRecords::Decode(file->bytes);
    long rounds = 0;
    const long before = HeapAllocationCount();
    for (auto _ : state) {
        benchmark::DoNotOptimize(StageRecords::Encode(stage));
        ++rounds;
    }
    const double allocations = double(HeapAllocationCount() - before) / double(rounds);
    state.counters["cells"] = double(file->cells);
    state.counters["allocs_per_cell"] = allocations / double(std::max(1L, file->cells));
}

// Mono's figure beside ours needs our time per operation, known only once
// the loop is done: a second, short timed pass measures it directly.
template <class Run>
double NanosecondsPerOp(Run run) {
    const auto start = std::chrono::steady_clock::now();
    long rounds = 0;
    // The body runs before the clock is checked, so even an operation longer than 200 ms is
    // measured once and rounds is never zero. For example, 40000 rounds in 200 ms give 5000 ns.
    do {
        run();
        ++rounds;
    } while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(200));
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / double(rounds);
}

void BM_DecodeVsMono(benchmark::State& state, const StageFile* file) {
    BM_Decode(state, file);
    // The extra pass comes after the benchmark loop, so it does not enter the library's own
    // timing. It is an argument, so it also finishes before ReportAgainstMono can start the peer,
    // and the two do not compete for the processor.
    ReportAgainstMono(state, *file, NanosecondsPerOp([&] { benchmark::DoNotOptimize(StageRecords::Decode(file->bytes)); }), true);
}

void BM_EncodeVsMono(benchmark::State& state, const StageFile* file) {
    BM_Encode(state, file);
    const TovStageObject stage = StageRecords::Decode(file->bytes);
    ReportAgainstMono(state, *file, NanosecondsPerOp([&] { benchmark::DoNotOptimize(StageRecords::Encode(stage)); }), false);
}

// The initialiser is run for its side effect: benchmarks must be registered before main runs them,
// and their number depends on the files found. Reading the stages and writing the random boards
// therefore happens at every program start, even when a filter selects other benchmarks.
const bool kRegistered = [] {
    for (const StageFile& file : Files()) {
        benchmark::RegisterBenchmark(("BM_StageDecode/" + file.name).c_str(), BM_DecodeVsMono, &file);
        benchmark::RegisterBenchmark(("BM_StageEncode/" + file.name).c_str(), BM_EncodeVsMono, &file);
    }
    return true;
}();

}  // namespace
