// Interoperability of the stage and save file serializer with an independent
// implementation of the format: Mono's BinaryFormatter, driven by the peer
// program in tests/interop/peer/. Skipped when mcs or mono is not installed
// (failed under CI=true).

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "stagedata/StageRecords.h"
#include "stagedata/nrbf/Nrbf.h"
#include "tests/RequiredTools.h"
#include "tests/interop/MonoPeer.h"
#include "tests/stagedata/nrbf/NrbfTestSupport.h"

namespace {

namespace fs = std::filesystem;
using nrbf_test::Bytes;

// The peer's assembly, the library its files declare.
const std::string kPeerLibrary = "NrbfPeer, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Seeds run from 1 to `seeds` inclusive, so 30 seeds of TovDataHandler_V2 are the files
// TovDataHandler_V2_1 to TovDataHandler_V2_30. The suite's preparation and the tests walk the same
// table, so a changed count reaches both the writing and the reading side.
struct RootClass {
    const char* name;
    int seeds;
    bool gameClass;  // read with the game's allowed class names
};
// The counts add up to 200 + 30 + 30 + 30 + 60 + 100 = 450 files. The byte-for-byte test demands
// at least 400, so taking away more than 50 seeds fails it.
const RootClass kRoots[] = {
    {"TovDataHandler_V3", 200, true}, {"TovDataHandler_V2", 30, true}, {"TovDataHandler", 30, true},
    {"TovDataManager", 30, true},     {"TovDataHandler_Save", 60, true}, {"NrbfProbe", 100, false},
};

// A file that cannot be opened gives an empty result rather than an error, so a missing file shows
// only in what the caller does with the bytes.
Bytes readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Binary mode keeps the line ends as the peer wrote them; the text is compared with dumps
// character by character.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream is closed at the end of the statement, so the file is complete before a
// peer started afterwards opens it.
void writeBytes(const fs::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class NrbfInterop : public ::testing::Test {
protected:
    // A fatal assertion here would not name the test it stops, so failures are left in the
    // session's `error` and each SetUp reports them. Without the tools nothing is started and
    // `error` stays empty.
    static void SetUpTestSuite() {
        if (!interop::HaveMono() || !session_.Start("nrbf-interop", "tests/interop/peer/NrbfPeer.cs")) return;
        // One peer run writes all seeds of a class, for instance "write <dir> TovDataHandler_V3 1
        // 200". The first failing run ends the preparation, as its error already fails the whole
        // suite.
        for (const RootClass& root : kRoots)
            if (!session_.Run("write " + dir().string() + " " + root.name + " 1 " + std::to_string(root.seeds),
                    std::string("write ") + root.name))
                return;
        // The results need no check here: a failed run sets `error`, and an earlier error is not
        // overwritten by a later one.
        session_.Run("sample " + dir().string(), "write samples");
        session_.Run("stages " + dir().string(), "write stages");
    }

    static void TearDownTestSuite() { session_.Finish(); }

    // The tool check must come first. With mcs or mono absent the session was never started and
    // its `error` is empty, so the second check alone would let the test run without any files.
    void SetUp() override {
        REQUIRE_TOOL(interop::HaveMono(), "mcs and mono are needed for the interop tests");
        ASSERT_TRUE(session_.error.empty()) << session_.error;
    }

    static const fs::path& dir() { return session_.dir; }
    static const std::string& peer() { return session_.program; }
    // The common path of one seed's files, without an extension. The tests append ".bin" for
    // Mono's bytes, ".txt" for its dump and ".ours.bin" for the file written here.
    static fs::path stem(const RootClass& root, int seed) {
        return dir() / (std::string(root.name) + "_" + std::to_string(seed));
    }

    // The probe class is not one of the game's, so its files are read with a null list of allowed
    // classes.
    static nrbf::Graph readMonoFile(const RootClass& root, const Bytes& bytes) {
        return nrbf::read(bytes, {.allowedClasses = root.gameClass ? &nrbf_test::gameClassNames() : nullptr});
    }

    // Has Mono read each file and returns its dump per file.
    static std::map<std::string, std::string> monoDumps(const std::vector<fs::path>& files) {
        // All files go into a single command, so Mono starts once and not once for each of several
        // hundred files.
        std::string command = "mono " + peer() + " dump";
        for (const fs::path& file : files) command += " " + file.string();
        std::map<std::string, std::string> dumps;
        // A failed run gives an empty map, whatever was printed before the failure. Callers must
        // therefore check that their files are present, not just compare the entries they find.
        const auto output = interop::RunCommand(command);
        if (!output) return dumps;
        std::istringstream lines(*output);
        std::string line, current;
        while (std::getline(lines, line)) {
            // A line "== /tmp/x.bin" opens the section of /tmp/x.bin, and the lines up to the next
            // such header are its dump. The key must match the path as it was passed, since
            // callers look it up by that string. A header with no lines after it makes no entry.
            if (line.rfind("== ", 0) == 0)
                current = line.substr(3);
            else
                dumps[current] += line + "\n";
        }
        return dumps;
    }

    // Static, because the files are written once for the suite while a new fixture object is made
    // for each test.
    static interop::PeerSession session_;  // the files the peer writes and reads
};

interop::PeerSession NrbfInterop::session_;

// Reading is checked first against Mono's own dump, then writing against Mono's bytes. A mistake
// made alike in reading and writing could survive the second check but not the first.
TEST_F(NrbfInterop, ReadsMonoFilesAndRewritesThemByteForByte) {
    int files = 0;
    for (const RootClass& root : kRoots) {
        for (int seed = 1; seed <= root.seeds; ++seed, ++files) {
            const fs::path file = stem(root, seed);
            const Bytes bytes = readBytes(file.string() + ".bin");
            try {
                const nrbf::Graph graph = readMonoFile(root, bytes);
                ASSERT_EQ(nrbf::dump(graph), readText(file.string() + ".txt")) << file;
                // The peer's files declare the peer's own assembly, so the graph must be written
                // under that library name for the bytes to be equal.
                ASSERT_EQ(nrbf::write(graph, {.library = kPeerLibrary}), bytes) << file;
            } catch (const std::exception& e) {
                // Turns an exception into a failure that names the file; otherwise only the
                // message would be reported.
                FAIL() << file << ": " << e.what();
            }
        }
    }
    EXPECT_GE(files, 400);
}

// The opposite direction: the files are written here and Mono dumps them. The expected text is the
// dump Mono made of its own original, so this side's dump code plays no part.
TEST_F(NrbfInterop, MonoReadsOurFilesAsTheSameGraphs) {
    std::vector<fs::path> ours;
    std::map<std::string, std::string> expected;
    for (const RootClass& root : kRoots) {
        for (int seed = 1; seed <= root.seeds; ++seed) {
            const fs::path file = stem(root, seed);
            const nrbf::Graph graph = readMonoFile(root, readBytes(file.string() + ".bin"));
            const fs::path out = file.string() + ".ours.bin";
            writeBytes(out, nrbf::write(graph));  // under the game's own library name
            ours.push_back(out);
            expected[out.string()] = readText(file.string() + ".txt");
        }
    }
    const auto dumps = monoDumps(ours);
    // Also catches a failed peer run, whose empty map would pass the loop below without a single
    // comparison.
    ASSERT_EQ(dumps.size(), ours.size()) << "the peer did not read every file";
    for (const auto& [file, dump] : dumps) ASSERT_EQ(dump, expected[file]) << file;
}

// The graphs are built from values in the code, not read from a file, so writing is tested without
// help from the reader. The values must stay equal to those the peer's "sample" command uses.
TEST_F(NrbfInterop, HandBuiltGraphsMatchMonoByteForByte) {
    const nrbf_test::GameLayouts peerLayouts(kPeerLibrary);
    nrbf_test::Cell spread;  // ColorSpread, Red, at (0, 0)
    nrbf_test::Cell multi{.x = 9, .y = 9, .unitType = 6, .unitColor = 7, .unitDirection = 2, .isMovable = true,
                          .blendType = 4, .rayDirs = {1, 0, 3, 4}, .multipleColors = {1, 0, 5, 3}};
    nrbf_test::StageRecord first{.index = 1, .isClear = true, .timesMin = 12.5f, .timesMax = 40.0f,
                                 .timesAve = 12.5f, .movesMin = 7, .movesMax = 19, .movesAve = 7};
    // A present record's index equals its position in the list, while positions 0 and 3 are empty,
    // so gaps at the start and in the middle are both covered.
    const std::vector<std::optional<nrbf_test::StageRecord>> records = {
        std::nullopt, first, nrbf_test::StageRecord{.index = 2}, std::nullopt, nrbf_test::StageRecord{.index = 4}};
    // The same content twice: once with the peer's library in its layouts, for comparing bytes,
    // and once with the default layouts, for Mono to read back.
    struct Sample {
        const char* file;
        nrbf::Graph peerGraph;
        nrbf::Graph gameGraph;
    };
    Sample samples[] = {
        {"sample_stage.bin", nrbf_test::makeStage({spread, multi}, {}, 10, 10, peerLayouts),
         nrbf_test::makeStage({spread, multi})},
        {"sample_save.bin", nrbf_test::makeSave(3, records, peerLayouts), nrbf_test::makeSave(3, records)},
    };
    std::vector<fs::path> ours;
    for (const Sample& sample : samples) {
        EXPECT_EQ(nrbf::write(sample.peerGraph, {.library = kPeerLibrary}), readBytes(dir() / sample.file))
            << sample.file;
        ours.push_back(dir() / (std::string("ours_") + sample.file));
        writeBytes(ours.back(), nrbf::write(sample.gameGraph));
    }
    const auto dumps = monoDumps(ours);
    // `ours` was filled in the order of `samples`, so one index serves both. A file without a dump
    // makes at() throw, which fails the test.
    for (std::size_t i = 0; i < ours.size(); ++i)
        EXPECT_EQ(dumps.at(ours[i].string()), nrbf::dump(samples[i].gameGraph)) << ours[i];
}

// The stages the peer's "stages" command writes, as typed records.
std::vector<TovStageObject> peerStages() {
    using D = eUnitDirection;
    using C = eUnitColor;
    auto cell = [](eUnitType type, C color, D direction = D::None) {
        TovUnitInfo_ToSave_V2 record;
        record.UnitType = type;
        record.UnitColor = color;
        record.UnitDirection = direction;
        return record;
    };
    // The newer two formats share this board; the older two use other record types and get small
    // boards of their own below.
    TovSavedGridInfo_V2 board(10, 10);
    board.Set(0, 0, cell(eUnitType::ColorSpread, C::Red));
    TovUnitInfo_ToSave_V2 ray = cell(eUnitType::ColorRay, C::Green, D::Right);
    ray.IsRotatable = true;
    ray.BlendType = eBlendType::Additive;
    ray.RayDirs = {D::Top, D::None, D::Left, D::None};
    board.Set(3, 4, ray);
    board.Set(5, 0, cell(eUnitType::Colorable, C::Magenta));
    TovUnitInfo_ToSave_V2 multi = cell(eUnitType::MultipleColorSpread, C::Blue, D::Top);
    multi.IsMovable = true;
    multi.BlendType = eBlendType::OilPaints;
    multi.RayDirs = {D::Left, D::None, D::Right, D::Bottom};
    multi.MultipleColors = {C::Red, C::None, C::Green, C::Yellow};
    board.Set(9, 9, multi);

    TovDataHandler_V3 v3;
    v3.SavedGridInfo = board;
    v3.CameraInfo.PosX = 4.5f;
    v3.CameraInfo.PosY = 12;
    v3.CameraInfo.PosZ = -3.25f;
    // A turn of 45 degrees about x: the cosine and sine of 22.5 degrees, so the quaternion has
    // length 1.
    v3.CameraInfo.RotW = 0.9238795f;
    v3.CameraInfo.RotX = 0.3826834f;
    v3.CameraInfo.IsOrthographic = true;
    v3.CameraInfo.OrthographicSize = 4.5f;
    TovDataHandler_V2 v2;
    v2.SavedGridInfo = board;
    TovDataHandler v1;
    v1.SavedGridInfo.emplace(10, 10);
    v1.SavedGridInfo->Set(0, 0, TovUnitInfo_ToSave{eUnitType::ColorSpread, C::Red, D::None, false, false});
    v1.SavedGridInfo->Set(9, 9, TovUnitInfo_ToSave{eUnitType::Reflector, C::None, D::Bottom, true, true});
    TovDataManager v0;
    v0.GridInfo.emplace(10, 10);
    TovUnitInfo oldest;
    oldest.UnitType = eUnitType::ColorRay;
    oldest.UnitColor = C::Red;
    oldest.UnitDirection = D::Left;
    v0.GridInfo->Set(2, 7, oldest);
    return {v3, v2, v1, v0};
}

// Mono writes a stage of each format: we read the same records and, under
// Mono's library name, write the same bytes; Mono reads our files as the
// graphs we meant.
TEST_F(NrbfInterop, StageFilesOfEveryFormatTravelBothWays) {
    std::vector<fs::path> ours;
    std::vector<std::string> expectedDumps;
    for (const TovStageObject& stage : peerStages()) {
        const std::string root(StageRecords::RootClassName(stage));
        const Bytes mono = readBytes(dir() / ("stage_" + root + ".bin"));
        try {
            // Non-fatal checks, so a format that fails does not hide the results of the others.
            EXPECT_EQ(StageRecords::Decode(mono), stage) << root;
        } catch (const std::exception& e) {
            ADD_FAILURE() << root << ": " << e.what();
        }
        // Encodes the record built here, not the decoded one, so a decoding fault cannot affect
        // this check.
        EXPECT_EQ(StageRecords::Encode(stage, kPeerLibrary), mono) << root;
        ours.push_back(dir() / ("ours_stage_" + root + ".bin"));
        writeBytes(ours.back(), StageRecords::Encode(stage));
        expectedDumps.push_back(nrbf::dump(StageRecords::ToGraph(stage)));
    }
    const auto dumps = monoDumps(ours);
    for (std::size_t i = 0; i < ours.size(); ++i) {
        // Checked before at(), so that a file Mono did not dump is named in the failure instead of
        // ending the test with an exception.
        ASSERT_EQ(dumps.count(ours[i].string()), 1u) << ours[i];
        EXPECT_EQ(dumps.at(ours[i].string()), expectedDumps[i]) << ours[i];
    }
}

}  // namespace
