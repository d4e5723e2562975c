// The direct stage codec (records to bytes and back in one pass) against the
// generic NRBF graph path it stands in for: the same bytes out of every
// stage, the same records out of every file, and, for a file it does not
// know or a damaged one, no answer of its own, so that Decode says exactly
// what the generic path says.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "stagedata/StageRecords.h"
#include "stagedata/nrbf/Nrbf.h"
#include "tests/stagedata/nrbf/NrbfTestSupport.h"

namespace {

namespace fs = std::filesystem;
using nrbf::FormatError;
using Bytes = std::vector<uint8_t>;

// A board of every kind of record field, about `fill` of its cells filled;
// the seed decides everything. Values stay in range unless `wild`, which
// also sets enumeration values no reader takes (a writer writes them as
// they are).
template <class Cell>
TovStageBoard<Cell> RandomBoard(int32_t sizeX, int32_t sizeY, double fill, unsigned seed, bool wild = false) {
    std::mt19937 random(seed);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    auto value = [&](int count) { return wild && pick(8) == 0 ? pick(1000) - 500 : pick(count); };
    TovStageBoard<Cell> board(sizeX, sizeY);
    for (int32_t x = 0; x < sizeX; ++x)
        for (int32_t y = 0; y < sizeY; ++y) {
            if (std::uniform_real_distribution<double>(0, 1)(random) >= fill) continue;
            Cell cell;
            cell.UnitType = static_cast<eUnitType>(value(kUnitTypeCount));
            cell.UnitColor = static_cast<eUnitColor>(value(kUnitColorCount));
            cell.UnitDirection = static_cast<eUnitDirection>(value(8));
            cell.IsMovable = pick(2) == 0;
            cell.IsRotatable = pick(3) == 0;
            if constexpr (requires { cell.RayDirs; }) {
                cell.BlendType = static_cast<eBlendType>(value(5));
                for (auto& d : cell.RayDirs) d = static_cast<eUnitDirection>(value(8));
                for (auto& c : cell.MultipleColors) c = static_cast<eUnitColor>(value(kUnitColorCount));
            }
            board.Set(x, y, cell);
        }
    return board;
}

TovCameraInfo_ToSave RandomCamera(unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> any(-50, 50);
    TovCameraInfo_ToSave camera;
    camera.CameraMode = static_cast<eCameraMode>(random() % 4);
    camera.PosX = any(random);
    camera.PosY = any(random);
    camera.PosZ = any(random);
    camera.RotW = any(random);
    camera.RotX = any(random);
    camera.RotY = any(random);
    camera.RotZ = any(random);
    camera.IsOrthographic = random() % 2 == 0;
    camera.OrthographicSize = any(random);
    return camera;
}

struct NamedStage {
    std::string name;
    TovStageObject stage;
};

// Every format, boards from empty to 100 x 100, odd shapes and values.
std::vector<NamedStage> Stages() {
    std::vector<NamedStage> stages;
    unsigned seed = 1;
    auto shape = [](int sizeX, int sizeY, double fill) {
        return std::to_string(sizeX) + "x" + std::to_string(sizeY) + " " + std::to_string(fill);
    };
    for (const auto& [sizeX, sizeY, fill] : std::vector<std::tuple<int, int, double>>{
             {0, 0, 0}, {1, 1, 1}, {2, 3, 0.5}, {10, 10, 0.2}, {10, 10, 1}, {13, 4, 0.5}, {1, 40, 0.5}, {25, 25, 0.3}}) {
        TovDataHandler_V3 v3;
        v3.SavedGridInfo = RandomBoard<TovUnitInfo_ToSave_V2>(sizeX, sizeY, fill, ++seed);
        v3.CameraInfo = RandomCamera(++seed);
        stages.push_back({"V3 " + shape(sizeX, sizeY, fill), v3});
        TovDataHandler_V2 v2;
        v2.SavedGridInfo = RandomBoard<TovUnitInfo_ToSave_V2>(sizeX, sizeY, fill, ++seed);
        stages.push_back({"V2 " + shape(sizeX, sizeY, fill), v2});
        TovDataHandler v1;
        v1.SavedGridInfo = RandomBoard<TovUnitInfo_ToSave>(sizeX, sizeY, fill, ++seed);
        stages.push_back({"V1 " + shape(sizeX, sizeY, fill), v1});
        TovDataManager v0;
        v0.GridInfo = RandomBoard<TovUnitInfo>(sizeX, sizeY, fill, ++seed);
        stages.push_back({"V0 " + shape(sizeX, sizeY, fill), v0});
    }
    // The largest boards, in the current format and the oldest one.
    TovDataHandler_V3 big;
    big.SavedGridInfo = RandomBoard<TovUnitInfo_ToSave_V2>(100, 100, 0.3, ++seed);
    big.CameraInfo = RandomCamera(++seed);
    stages.push_back({"V3 " + shape(100, 100, 0.3), big});
    TovDataManager bigOldest;
    bigOldest.GridInfo = RandomBoard<TovUnitInfo>(100, 100, 0.05, ++seed);
    stages.push_back({"V0 " + shape(100, 100, 0.05), bigOldest});
    // Floats that must survive as bits, and a camera mode no reader knows.
    TovDataHandler_V3 odd;
    odd.SavedGridInfo = RandomBoard<TovUnitInfo_ToSave_V2>(10, 10, 0.5, ++seed);
    odd.CameraInfo.PosX = -0.0f;
    odd.CameraInfo.PosY = std::numeric_limits<float>::quiet_NaN();
    odd.CameraInfo.PosZ = std::numeric_limits<float>::infinity();
    odd.CameraInfo.RotW = std::numeric_limits<float>::denorm_min();
    odd.CameraInfo.CameraMode = static_cast<eCameraMode>(77);
    stages.push_back({"V3 odd floats", odd});
    // No board at all (it reads as no stage, but it writes).
    stages.push_back({"V3 without a board", TovDataHandler_V3{}});
    stages.push_back({"V0 without a board", TovDataManager{}});
    return stages;
}

// Enumeration values out of range: written as they are, refused on reading.
std::vector<NamedStage> WildStages() {
    TovDataHandler_V3 v3;
    v3.SavedGridInfo = RandomBoard<TovUnitInfo_ToSave_V2>(10, 10, 0.6, 91, true);
    TovDataHandler v1;
    v1.SavedGridInfo = RandomBoard<TovUnitInfo_ToSave>(10, 10, 0.6, 92, true);
    return {{"V3 wild values", v3}, {"V1 wild values", v1}};
}

std::vector<fs::path> ShippedStages() {
    std::vector<fs::path> found;
    const fs::path folder = fs::path(BLOOMLIGHT_BINARY_DIR) / "data" / "StreamingAssets";
    std::error_code ec;
    for (int n = 1; fs::exists(folder / ("Stage_" + std::to_string(n) + ".tvp"), ec); ++n)
        found.push_back(folder / ("Stage_" + std::to_string(n) + ".tvp"));
    return found;
}

Bytes ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// What decoding gives: the records, or the error's text.
struct Outcome {
    std::optional<TovStageObject> stage;
    std::string error;
    bool operator==(const Outcome&) const = default;
};

template <class Decode>
Outcome Attempt(Decode decode) {
    try {
        return {decode(), ""};
    } catch (const FormatError& e) {
        return {std::nullopt, e.what()};
    }
}

// The direct reader answers only with the generic reader's records, and
// Decode's outcome (records or message) is the generic one.
void ExpectSameReading(const Bytes& bytes, const std::string& what) {
    const Outcome generic = Attempt([&] { return StageRecords::DecodeGeneric(bytes); });
    if (const auto direct = StageRecords::DecodeDirect(bytes)) {
        ASSERT_TRUE(generic.stage) << what << ": the direct reader took what the generic one refuses: " << generic.error;
        EXPECT_EQ(*direct, *generic.stage) << what;
    }
    const Outcome decoded = Attempt([&] { return StageRecords::Decode(bytes); });
    EXPECT_EQ(decoded.stage, generic.stage) << what;
    EXPECT_EQ(decoded.error, generic.error) << what;
}

TEST(StageFileDirectCodec, WritesEveryStageByteForByteAsTheGenericWriter) {
    std::vector<NamedStage> stages = Stages();
    for (NamedStage& wild : WildStages()) stages.push_back(std::move(wild));
    for (const NamedStage& s : stages) {
        // Every library name on the small boards; the big ones differ only in the cells.
        std::vector<std::string_view> libraries = {nrbf::kGameLibrary};
        if (s.name.find("100x100") == std::string::npos) libraries = {nrbf::kGameLibrary, "NrbfPeer", "B\u00fchne"};
        for (std::string_view library : libraries) {
            SCOPED_TRACE(s.name + " in " + std::string(library));
            const auto direct = StageRecords::EncodeDirect(s.stage, library);
            ASSERT_TRUE(direct);
            EXPECT_EQ(*direct, StageRecords::EncodeGeneric(s.stage, library));
        }
    }
}

TEST(StageFileDirectCodec, ReadsEveryStageItWritesToTheRecordsTheGenericReaderGives) {
    for (const NamedStage& s : Stages()) {
        SCOPED_TRACE(s.name);
        const Bytes bytes = StageRecords::Encode(s.stage);
        const Outcome generic = Attempt([&] { return StageRecords::DecodeGeneric(bytes); });
        const auto direct = StageRecords::DecodeDirect(bytes);
        if (!generic.stage) {
            // A stage without a board writes but does not read.
            EXPECT_FALSE(direct);
            EXPECT_NE(generic.error.find("holds no board"), std::string::npos) << generic.error;
            continue;
        }
        ASSERT_TRUE(direct) << "the direct reader left its own layout to the generic one";
        EXPECT_EQ(*direct, *generic.stage);
        EXPECT_EQ(*direct, s.stage);
    }
    for (const NamedStage& s : WildStages()) ExpectSameReading(StageRecords::Encode(s.stage), s.name);
}

TEST(StageFileDirectCodec, ReadsAndRewritesTheShippedStagesAsTheGenericPathDoes) {
    const auto stages = ShippedStages();
    ASSERT_FALSE(stages.empty());
    for (const fs::path& path : stages) {
        SCOPED_TRACE(path.filename().string());
        const Bytes bytes = ReadFile(path);
        const auto direct = StageRecords::DecodeDirect(bytes);
        ASSERT_TRUE(direct) << "a shipped stage took the generic path";
        EXPECT_EQ(*direct, StageRecords::DecodeGeneric(bytes));
        EXPECT_EQ(StageRecords::EncodeDirect(*direct, nrbf::kGameLibrary),
                  StageRecords::EncodeGeneric(*direct, nrbf::kGameLibrary));
    }
}

const TovStageObject& StageNamed(std::string_view prefix) {
    static const std::vector<NamedStage> stages = Stages();
    for (const NamedStage& s : stages)
        if (s.name.starts_with(prefix)) return s.stage;
    throw std::logic_error("no stage " + std::string(prefix));
}

// Bytes of a stage graph the generic writer lays out, cells edited by the
// test support's fields.
Bytes StageOf(const std::vector<nrbf_test::Cell>& cells) { return nrbf::write(nrbf_test::makeStage(cells)); }

// A current-format stage whose board has no cells: its items are one run
// of ObjectNull bytes, replaced here by `run`.
Bytes EmptyBoardWithNulls(const Bytes& run) {
    const Bytes bytes = nrbf::write(nrbf_test::makeStage({}, {}, 10, 10));
    const Bytes nulls(100, 0x0A);
    const auto at = std::search(bytes.begin(), bytes.end(), nulls.begin(), nulls.end());
    Bytes out(bytes.begin(), at);
    out.insert(out.end(), run.begin(), run.end());
    out.insert(out.end(), at + 100, bytes.end());
    return out;
}

TEST(StageFileDirectCodec, OtherLayoutsAndDamagedFilesReadAsTheGenericReaderReadsThem) {
    const Bytes good = StageRecords::Encode(StageNamed("V3 10x10 0.2"));
    TovDataHandler_V2 v2;
    v2.SavedGridInfo = RandomBoard<TovUnitInfo_ToSave_V2>(4, 4, 0.5, 7);
    auto patched = [](Bytes bytes, size_t at, uint8_t value) {
        bytes.at(at) = value;
        return bytes;
    };
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"no bytes", {}},
        {"only a header", Bytes(good.begin(), good.begin() + 17)},
        {"cut before the end record", Bytes(good.begin(), good.end() - 1)},
        {"a byte after the end record", [&] { Bytes b = good; b.push_back(0); return b; }()},
        {"a root id of 0", patched(good, 1, 0)},
        {"version 2", patched(good, 9, 2)},
        {"a save file", nrbf::write(nrbf_test::makeSave(1, {}))},
        {"a second-format stage", StageRecords::Encode(v2)},
        {"a huge empty board in one null run", nrbf_test::hugeEmptyBoardStage(46340)},
        {"a null run of 255", EmptyBoardWithNulls({0x0D, 100})},
        {"null runs of every size", EmptyBoardWithNulls({0x0D, 40, 0x0A, 0x0E, 59, 0, 0, 0})},
        {"a null run past the board", EmptyBoardWithNulls({0x0E, 101, 0, 0, 0})},
        {"a null run of 0", EmptyBoardWithNulls({0x0D, 0, 0x0E, 100, 0, 0, 0})},
        {"short rays and long colours", StageOf({{.x = 2, .y = 3, .rayDirs = {3, 1}, .multipleColors = {5, 1, 2, 3, 4, 5}}})},
        {"no rays", StageOf({{.x = 4, .y = 4, .rayDirs = {}, .multipleColors = {}}})},
        {"five rays", StageOf({{.x = 5, .rayDirs = {1, 2, 3, 4, 1}, .multipleColors = {1, 1, 1, 1, 1}}})},
        {"fewer colours than rays", StageOf({{.x = 5, .rayDirs = {1, 2, 3, 4}, .multipleColors = {1, 2}}})},
        {"an unused colour out of range", StageOf({{.x = 5, .rayDirs = {1}, .multipleColors = {2, 99}}})},
        {"a colour out of range", StageOf({{.x = 9, .y = 9, .unitColor = 99}})},
        {"a negative kind", StageOf({{.x = 3, .y = 4, .unitType = -1}})},
        {"a kind of None, all else out of range", StageOf({{.x = 4, .y = 4, .unitType = 0, .unitDirection = 40, .blendType = -3}})},
        {"a kind of None with six rays", StageOf({{.x = 4, .y = 4, .unitType = 0, .rayDirs = {1, 2, 3, 4, 1, 2}, .multipleColors = {1, 1, 1, 1, 1, 1}}})},
    };
    for (const auto& c : cases) ExpectSameReading(c.bytes, c.name);

    // Every single-byte change and every cut of a one-cell stage of each
    // format and a few-cell current one: where the direct reader answers, the generic one reads the same.
    for (const NamedStage& s : Stages()) {
        if (s.name.find(" 1x1 ") == std::string::npos && !s.name.starts_with("V3 2x3 ")) continue;
        const Bytes bytes = StageRecords::Encode(s.stage);
        int answered = 0;
        auto attempt = [&](const Bytes& damaged, const std::string& what) {
            const auto direct = StageRecords::DecodeDirect(damaged);
            if (!direct) return;
            ++answered;
            const Outcome generic = Attempt([&] { return StageRecords::DecodeGeneric(damaged); });
            ASSERT_TRUE(generic.stage) << s.name << " " << what << ": the direct reader took what the generic one refuses: "
                                       << generic.error;
            EXPECT_EQ(*direct, *generic.stage) << s.name << " " << what;
        };
        for (size_t i = 0; i < bytes.size(); ++i) {
            for (uint8_t value : {uint8_t{0x00}, uint8_t{0xff}, static_cast<uint8_t>(bytes[i] + 1)}) {
                Bytes damaged = bytes;
                damaged[i] = value;
                attempt(damaged, "byte " + std::to_string(i) + " = " + std::to_string(value));
            }
            attempt(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(i)), "cut at " + std::to_string(i));
        }
        EXPECT_GT(answered, 0) << s.name << ": a changed float or bool is still a stage the direct reader takes";
    }
}

// Two board items naming one cell record: a shape no writer of ours makes,
// read as the generic reader reads it.
TEST(StageFileDirectCodec, ACellRecordSharedByTwoItemsReadsAsTheGenericReaderReadsIt) {
    nrbf_test::GameLayouts layouts;
    nrbf::Graph graph = nrbf_test::makeStage({{.x = 1, .y = 1}}, {}, 4, 4, layouts);
    auto& root = const_cast<nrbf::ClassObject&>(graph.rootClass("TovDataHandler_V3"));
    auto* board = const_cast<nrbf::ArrayObject*>(root.getArray("SavedGridInfo"));
    const nrbf::Value first = board->entries().front().value;
    board->set(3, 2, first);
    const Bytes shared = nrbf::write(graph);
    const auto stage = StageRecords::DecodeDirect(shared);
    ASSERT_TRUE(stage);
    ExpectSameReading(shared, "a shared cell");
    const auto& cells = std::get<TovDataHandler_V3>(*stage).SavedGridInfo;
    ASSERT_TRUE(cells->Get(3, 2) && cells->Get(1, 1));
    EXPECT_EQ(*cells->Get(3, 2), *cells->Get(1, 1));
}

}  // namespace
