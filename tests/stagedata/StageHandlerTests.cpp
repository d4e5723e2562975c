// The stage handlers on a real headless board: save the live board, load it
// back through the picking plane, install the stored camera, and refuse
// damaged files without touching the board.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cmath>
#include <functional>

#include "stagedata/SaveRecords.h"
#include "stagedata/nrbf/Nrbf.h"
#include "tests/stagedata/StageBoardFixture.h"
#include "tests/stagedata/nrbf/NrbfTestSupport.h"

using namespace stagetest;
using namespace testboard;
using C = eUnitColor;
using D = eUnitDirection;

namespace {

// Fixture for every test here. StageBoard supplies the grid, camera, factory and host; this class
// adds only a ready-made two-unit board. Most tests take Units() or a view as reference, clear or
// change the live state, load, and compare. The clearing matters, because loading adds units to
// whatever already stands on the board.
class StageHandler : public StageBoard {
protected:
    // A red spread at (0, 0) and a movable multi-colour unit at (9, 9).
    void BuildCornerBoard() {
        // The two units sit on the first and last cell of the 10 by 10 board, so an index range
        // that is one short at either end would lose one of them.
        Create(0, 0, Spread(C::Red));
        TovUnitInfo multi = Info(eUnitType::MultipleColorSpread, C::Blue, D::Top, true);
        multi.BlendType = eBlendType::OilPaints;
        // The filled ray slots differ from one another, as do the colour slots, and slot 1 is
        // empty in both. A shifted, reordered or closed-up array therefore fails the comparison
        // after loading.
        multi.RayDirs = {D::Left, D::None, D::Right, D::Bottom};
        multi.MultipleColors = {C::Red, C::None, C::Green, C::Yellow};
        Create(9, 9, multi);
    }
};

TEST_F(StageHandler, SavesTheBoardAndTheInGamePresetAndLoadsThemBack) {
    BuildCornerBoard();
    const auto before = Units();
    ASSERT_EQ(before.size(), 2u);
    camera->SetInGameCamera(StageCamera());
    camera->ChangeCamera(eCameraMode::Perspective);  // the editor's own view is not what gets stored
    const std::string path = PathOf("corner.tvp");

    TovDataHandler_V3 handler;
    // The view is fetched by its mode key, so the in-game entry is stored although the camera was
    // just switched to Perspective.
    handler.SaveToFile(path, *grid, camera->GetCameraInfo(eCameraMode::InGameIso));
    EXPECT_FALSE(handler.SavedGridInfo) << "the copied board is dropped after the save";
    EXPECT_TRUE(host.LogContains("SaveToFile\n"));
    EXPECT_TRUE(host.LogContains("Maingrid : 10/10\n"));
    EXPECT_TRUE(host.LogContains("SaveToFile : " + path + "\n"));

    // The file is decoded here without the handler's own load, so a mistake made the same way in
    // saving and loading cannot cancel itself out.
    const auto stored = StageRecords::DecodeAs<TovDataHandler_V3>(ReadBytes(path));
    ASSERT_EQ(stored.SavedGridInfo->GetLength(0), 10);
    ASSERT_EQ(stored.SavedGridInfo->GetLength(1), 10);
    EXPECT_EQ(stored.SavedGridInfo->CellCount(), 2u);
    EXPECT_NE(stored.SavedGridInfo->Get(0, 0), nullptr);
    EXPECT_NE(stored.SavedGridInfo->Get(9, 9), nullptr);
    // The mode kept inside a camera record is separate from the key it is filed under: this record
    // comes from the InGameIso entry, yet its own field says Perspective.
    EXPECT_EQ(stored.CameraInfo.CameraMode, eCameraMode::Perspective);
    TovCameraInfo storedView;
    stored.CameraInfo.CopyTo(storedView);
    ExpectSameView(storedView, StageCamera());

    // The board is emptied and the in-game view moved before loading, so the checks below can only
    // pass on what the file brings back, not on leftovers.
    factory->RemoveAllUnit();
    camera->SetInGameCamera(StageCamera(-20));
    TovUnitManager::SetUnitColor(C::Purple, eUnitType::ColorSpread);  // the stored colours win
    TovUnitManager::SetUnitColor(C::Purple, eUnitType::MultipleColorSpread);
    host.ClearLog();
    handler.LoadFromFile(path, plane(), *camera);

    EXPECT_EQ(Units(), before);
    EXPECT_EQ(LiveUnits(), 2);
    EXPECT_TRUE(host.LogContains("LoadFromFile\n"));
    EXPECT_TRUE(host.LogContains("mainGrid ------------------------------\n"));
    const TovCameraInfo& inGame = camera->GetCameraInfo(eCameraMode::InGameIso);
    ExpectSameView(inGame, StageCamera());
    EXPECT_EQ(inGame.CameraMode, eCameraMode::Perspective);
    // The camera was left in Perspective before the save, so InGameIso here shows that loading
    // also switches the active mode, besides filling in the in-game entry.
    EXPECT_EQ(camera->m_NowMode, eCameraMode::InGameIso);
    EXPECT_EQ(TovUnitManager::GetUnitSelectedColor(eUnitType::ColorSpread), C::Red) << "the table keeps the last load";
}

TEST_F(StageHandler, EachFormatCarriesWhatItHolds) {
    // Rotatable, additive and with rays in slots 0 and 2, this unit differs from a default
    // description in the fields that the older formats drop, so a loss is visible.
    TovUnitInfo ray = Ray(C::Green, {D::Top, D::None, D::Left, D::None});
    ray.IsRotatable = true;
    ray.BlendType = eBlendType::Additive;
    struct Case {
        // Serves three purposes: the trace label, the stem of the file name, and the root class
        // name expected inside the written file.
        const char* name;
        std::function<void(const std::string&)> save, load;
        // True for V3 and V2, which must return the ray unit unchanged; false for the two older
        // formats, where blend, rays and multiple colours come back as defaults.
        bool keepsBlendAndRays;
    } cases[] = {
        {"TovDataHandler_V3", [&](auto& p) { TovDataHandler_V3().SaveToFile(p, *grid, StageCamera()); },
         [&](auto& p) { TovDataHandler_V3().LoadFromFile(p, plane(), *camera); }, true},
        {"TovDataHandler_V2", [&](auto& p) { TovDataHandler_V2().SaveToFile(p, *grid); },
         [&](auto& p) { TovDataHandler_V2().LoadFromFile(p, plane()); }, true},
        {"TovDataHandler", [&](auto& p) { TovDataHandler().SaveToFile(p, *grid); },
         [&](auto& p) { TovDataHandler().LoadFromFile(p, plane()); }, false},
        {"TovDataManager", [&](auto& p) { TovDataManager().SaveToFile(p, *grid); },
         [&](auto& p) { TovDataManager().LoadFromFile(p, plane()); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The units loaded by the previous case are still on the board and would occupy the cells
        // needed next.
        factory->RemoveAllUnit();
        Create(3, 4, ray);
        Create(5, 0, Mirror(D::Bottom));
        const auto before = Units();
        const std::string path = PathOf(std::string(c.name) + ".tvp");
        c.save(path);
        EXPECT_EQ(StageRecords::RootClassName(StageRecords::Decode(ReadBytes(path))), c.name);
        factory->RemoveAllUnit();
        c.load(path);
        const auto after = Units();
        ASSERT_EQ(after.size(), 2u);
        EXPECT_EQ(after[0].x, 5);  // y outer: (5, 0) first
        // Units() lists both boards in the same order, so equal indexes mean the same cell. These
        // five fields must survive in all four formats.
        for (size_t i = 0; i < after.size(); ++i) {
            const TovUnitInfo& was = before[i].info;
            const TovUnitInfo& now = after[i].info;
            EXPECT_EQ(now.UnitType, was.UnitType);
            EXPECT_EQ(now.UnitColor, was.UnitColor);
            EXPECT_EQ(now.UnitDirection, was.UnitDirection);
            EXPECT_EQ(now.IsMovable, was.IsMovable);
            EXPECT_EQ(now.IsRotatable, was.IsRotatable);
        }
        // The ray was created first but is listed second: it stands at (3, 4) and the mirror at
        // (5, 0), and row 0 comes before row 4.
        const TovUnitInfo& loadedRay = after[1].info;
        if (c.keepsBlendAndRays) {
            EXPECT_EQ(loadedRay, before[1].info);
        } else {
            // The old formats never kept blend and rays: a new description's defaults.
            EXPECT_EQ(loadedRay.BlendType, eBlendType::Middle);
            EXPECT_EQ(loadedRay.RayDirs, UnitDirections{});
            EXPECT_EQ(loadedRay.MultipleColors, UnitColors{});
        }
    }
}

TEST_F(StageHandler, OlderFormatsLeaveTheInGameCameraAsItWas) {
    Create(2, 2, Spread(C::Yellow));
    const std::string path = PathOf("second.tvp");
    TovDataHandler_V2().SaveToFile(path, *grid);
    // The view and the mode are set after the save, to values that the second-format file knows
    // nothing about. Its load call takes no camera, so both must still be there afterwards.
    camera->SetInGameCamera(StageCamera(7));
    camera->ChangeCamera(eCameraMode::Quarter);
    factory->RemoveAllUnit();
    TovDataHandler_V2().LoadFromFile(path, plane());
    EXPECT_EQ(LiveUnits(), 1);
    ExpectSameView(camera->GetCameraInfo(eCameraMode::InGameIso), StageCamera(7));
    EXPECT_EQ(camera->m_NowMode, eCameraMode::Quarter);
}

TEST_F(StageHandler, ADestroyedUnitStillNamedByItsCellIsNotWritten) {
    Create(1, 1, Spread(C::Red));
    TovUnit* gone = Create(3, 3, Spread(C::Red));
    // Only the game object is destroyed and the grid is not told. The copy must therefore check
    // whether a unit is still alive, not merely whether its cell is filled.
    host.engine().Destroy(&gone->gameObject());  // the cell still refers to it
    TovDataHandler_V3 handler;
    // The copy step is called directly so that its result can be examined; a successful SaveToFile
    // would already have dropped it.
    handler.CopyUnitInfo_ToSaveData(*grid, handler.SavedGridInfo);
    ASSERT_TRUE(handler.SavedGridInfo);
    EXPECT_EQ(handler.SavedGridInfo->CellCount(), 1u);
    EXPECT_EQ(handler.SavedGridInfo->Get(3, 3), nullptr);
    handler.Reset();
    EXPECT_FALSE(handler.SavedGridInfo);
}

TEST_F(StageHandler, LoadingSkipsNoneRecordsAndCellsThePlaneRefuses) {
    TovSavedGridInfo_V2 board(12, 12);  // wider than the live board
    // Indexes 10 and 11 are valid in this 12 by 12 record but do not exist on the 10 by 10 live
    // board.
    TovUnitInfo_ToSave_V2 spread;
    spread.UnitType = eUnitType::ColorSpread;
    spread.UnitColor = C::Orange;
    board.Set(1, 1, spread);
    board.Set(11, 11, spread);  // off the board
    board.Set(4, 4, spread);    // occupied already
    TovUnitInfo_ToSave_V2 none;
    none.UnitColor = C::Red;  // whatever the rest says
    none.IsMovable = true;
    board.Set(2, 2, none);
    TovUnit* occupant = Create(4, 4, Target(C::Blue));

    // Works on a board that is already decoded, so no file is needed. A cell that cannot be placed
    // is passed over and the remaining cells still load.
    TovDataHandler_V3().LoadGridData_FromGridInfo(board, plane());
    // One spread from the record at (1, 1) plus the target that already stood at (4, 4). The
    // records at (11, 11), (4, 4) and (2, 2) add nothing.
    EXPECT_EQ(LiveUnits(), 2);
    EXPECT_EQ(grid->GetUnitType({1, 1}), eUnitType::ColorSpread);
    EXPECT_EQ(grid->GetUnitColor({1, 1}), C::Orange);
    EXPECT_EQ(grid->GetMainGridData({4, 4}), occupant);
    EXPECT_FALSE(grid->CheckUnit({2, 2}));
}

TEST_F(StageHandler, AFileWhoseNoneRecordHoldsNonsenseLoadsEveryOtherCell) {
    // A None record with a null ray array, one with six rays and one with
    // an out-of-range colour, beside a good spread.
    const nrbf_test::GameLayouts layouts;
    nrbf::Graph graph = nrbf_test::makeStage({{.x = 1, .y = 1},
                                              {.x = 2, .y = 2, .unitType = 0, .rayDirs = {1, 2, 3, 4, 1, 2},
                                               .multipleColors = {1, 1, 1, 1, 1, 1}},
                                              {.x = 3, .y = 3, .unitType = 0, .unitColor = 99},
                                              {.x = 5, .y = 5, .unitType = 0}},
                                             {}, 10, 10, layouts);
    auto& root = graph.rootClass("TovDataHandler_V3");
    // Finds the cell by its flat index: in a 10 by 10 array (5, 5) is 5 * 10 + 5 = 55. Both
    // coordinates are equal, so the result does not depend on which axis runs first. The entries
    // are read-only, hence the cast to put the null into the graph before it is written out.
    for (const auto& entry : root.getArray("SavedGridInfo")->entries())
        if (entry.index == 5 * 10 + 5)
            const_cast<nrbf::ClassObject*>(dynamic_cast<const nrbf::ClassObject*>(entry.value.object()))->set("RayDirs", {});
    const std::string path = PathOf("none-records.tvp");
    WriteBytes(path, nrbf::write(graph));
    // Bad fields are tolerated here only because the records are None. An out-of-range colour on a
    // real spread makes the whole load fail, as the damaged-file test shows with colour 42.
    ASSERT_NO_THROW(TovDataHandler_V3().LoadFromFile(path, plane(), *camera));
    EXPECT_EQ(LiveUnits(), 1);
    EXPECT_EQ(grid->GetUnitType({1, 1}), eUnitType::ColorSpread);
}

TEST_F(StageHandler, ReservedKindsLoadAsInertBlocks) {
    TovSavedGridInfo_V2 board(10, 10);
    // Counts up through x, so the three kinds land at (0, 3), (1, 3) and (2, 3) in the order of
    // the list.
    int x = 0;
    for (eUnitType reserved : {eUnitType::DrawPaint, eUnitType::RainbowColorable, eUnitType::RainbowSpread}) {
        TovUnitInfo_ToSave_V2 record;
        record.UnitType = reserved;
        record.UnitColor = C::Red;
        board.Set(x++, 3, record);
    }
    TovDataHandler_V3().LoadGridData_FromGridInfo(board, plane());
    EXPECT_EQ(LiveUnits(), 3);
    EXPECT_EQ(grid->GetUnitType({0, 3}), eUnitType::DrawPaint);
    EXPECT_EQ(grid->GetUnitType({1, 3}), eUnitType::RainbowColorable);
    EXPECT_EQ(grid->GetUnitType({2, 3}), eUnitType::RainbowSpread);
    EXPECT_FALSE(host.LogContains("PreFab is null!"));
    // The blending pass and the completion check are run as well, since a reserved kind has to
    // stay harmless after loading too, not just get placed.
    grid->WriteToBlendingSystem();
    grid->CheckAllUnitComplete();
    EXPECT_FALSE(grid->IsColorableExist);  // none of them is a target
    // The record was red, yet its cell contributes no colour to the blend.
    EXPECT_EQ(grid->BlendingSystem->GetColor({0, 3}), C::None);
}

TEST_F(StageHandler, AHugeDeclaredBoardLoadsOnlyTheCellsItHolds) {
    // 40000 by 40000 declares 1.6 billion cells while only two are filled. Visiting every declared
    // index would be far too slow, so the work has to follow the stored cells.
    TovSavedGridInfo_V2 board(40000, 40000);
    TovUnitInfo_ToSave_V2 spread;
    spread.UnitType = eUnitType::ColorSpread;
    board.Set(9, 0, spread);
    board.Set(39999, 39999, spread);
    TovDataHandler_V2().LoadGridData_FromGridInfo(board, plane());
    // (9, 0) is in the last column of the live board and loads; (39999, 39999) lies outside it and
    // is skipped.
    EXPECT_EQ(LiveUnits(), 1);
    EXPECT_TRUE(grid->CheckUnit({9, 0}));
}

// Whatever is wrong with a file, the board, the factory's colour table and
// the in-game camera stay exactly as the caller left them.
TEST_F(StageHandler, ADamagedFileFailsClearlyAndChangesNothing) {
    BuildCornerBoard();
    camera->SetInGameCamera(StageCamera(1));
    // Lime is used by neither the corner board nor the files built below, so a load that touched
    // the colour table before failing would show.
    TovUnitManager::SetUnitColor(C::Lime, eUnitType::ColorSpread);
    const auto before = Units();

    TovDataHandler_V3 good;
    good.SavedGridInfo.emplace(10, 10);
    TovUnitInfo_ToSave_V2 spread;
    spread.UnitType = eUnitType::ColorSpread;
    spread.UnitColor = C::Red;
    // (5, 5) is free on the corner board. A load that placed this cell before failing would leave
    // a third unit behind.
    good.SavedGridInfo->Set(5, 5, spread);
    const auto goodBytes = StageRecords::Encode(good);
    // Fine cells first, then one the reader must refuse: no unit may appear.
    TovDataHandler_V3 withLateCell = good;
    // (8, 8) follows (5, 5) whether rows or columns are walked first, so the good cell is always
    // met before the bad one.
    withLateCell.SavedGridInfo->Set(8, 8, spread);
    nrbf::Graph badGraph = StageRecords::ToGraph(withLateCell);
    const nrbf::ArrayObject* boardArray = badGraph.rootClass("TovDataHandler_V3").getArray("SavedGridInfo");
    auto* lateCell = const_cast<nrbf::ClassObject*>(boardArray->at(8, 8).asClass("test"));
    // Only this one value is changed, in the finished graph. The bytes remain well formed, and the
    // refusal must come from checking the cell's content.
    lateCell->set("UnitColor", badGraph.addEnum("eUnitColor", 42));
    const auto badCellBytes = nrbf::write(badGraph);
    TovDataHandler_V2 second;
    // Holds the same valid board as the good file, so what makes the V3 handler refuse it is the
    // format and not a cell.
    second.SavedGridInfo = good.SavedGridInfo;

    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;  // writes the file, or leaves none
        // Chooses the expected failure. When the bytes can be read but not decoded, FormatError is
        // thrown and one reason is logged; when the file itself cannot be read, TovFileError is
        // thrown and no such line appears.
        bool formatError;
    } cases[] = {
        {"missing", [](auto&) {}, false},
        {"a folder", [](auto& p) { fs::create_directory(p); }, false},
        {"zero length", [&](auto& p) { WriteBytes(p, {}); }, true},
        {"cut short", [&](auto& p) { WriteBytes(p, {goodBytes.begin(), goodBytes.end() - 7}); }, true},
        {"garbage", [&](auto& p) { WriteBytes(p, std::vector<uint8_t>(300, 0x5a)); }, true},
        {"a save file", [&](auto& p) { WriteBytes(p, SaveRecords::Encode(2, {})); }, true},
        {"a second-format stage", [&](auto& p) { WriteBytes(p, StageRecords::Encode(second)); }, true},
        {"a bad last cell", [&](auto& p) { WriteBytes(p, badCellBytes); }, true},
    };
    // Gives each case its own path, so the folder made by one case cannot get in the way of the
    // file written by the next.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = PathOf("damaged" + std::to_string(n++) + ".tvp");
        c.make(path);
        host.ClearLog();
        TovDataHandler_V3 handler;
        if (c.formatError) {
            EXPECT_THROW(handler.LoadFromFile(path, plane(), *camera), nrbf::FormatError);
            EXPECT_EQ(CountLog("Failed to deserialize. Reason: "), 1u);
        } else {
            EXPECT_THROW(handler.LoadFromFile(path, plane(), *camera), TovFileError);
            EXPECT_EQ(CountLog("Failed to deserialize"), 0u);
        }
        EXPECT_EQ(Units(), before);
        EXPECT_EQ(LiveUnits(), 2);
        EXPECT_EQ(TovUnitManager::GetUnitSelectedColor(eUnitType::ColorSpread), C::Lime);
        ExpectSameView(camera->GetCameraInfo(eCameraMode::InGameIso), StageCamera(1));
    }
    // The good file does load, so the cases above failed for their damage alone.
    WriteBytes(PathOf("good.tvp"), goodBytes);
    TovDataHandler_V3().LoadFromFile(PathOf("good.tvp"), plane(), *camera);
    // The two corner units stay and (5, 5) joins them: loading does not clear the board first.
    EXPECT_EQ(LiveUnits(), 3);
}

TEST_F(StageHandler, LoadingFetchedBytesLogsTheirSizeAndTheTimeTaken) {
    Create(6, 1, Spread(C::Red));
    TovDataHandler_V3 saved;
    saved.CopyUnitInfo_ToSaveData(*grid, saved.SavedGridInfo);
    const auto bytes = StageRecords::Encode(saved);
    factory->RemoveAllUnit();
    host.ClearLog();

    TovDataHandler_V3().LoadFromWWW(bytes, plane(), *camera);
    EXPECT_TRUE(grid->CheckUnit({6, 1}));
    EXPECT_TRUE(host.LogContains("bytes size : " + std::to_string(bytes.size())));
    EXPECT_TRUE(host.LogContains("elapsed time : "));

    // A failed fetch hands over no bytes: the error is logged, then the time.
    host.ClearLog();
    // Empty input must end in the same exception as damaged bytes, and the log must still be
    // finished on the way out.
    EXPECT_THROW(TovDataHandler_V3().LoadFromWWW({}, plane(), *camera), nrbf::FormatError);
    const auto& lines = host.logLines();
    // Guards the indexing below, which reads the first two lines and the last two.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "LoadFromFile\n");
    EXPECT_EQ(lines[1], "bytes size : 0");
    // rfind with start position 0 can match only at the very beginning, so this is a prefix test.
    // The reason comes next to last because the elapsed time is logged even when decoding throws.
    EXPECT_EQ(lines[lines.size() - 2].rfind("Failed to deserialize. Reason: ", 0), 0u) << lines[lines.size() - 2];
    EXPECT_EQ(lines.back().rfind("elapsed time : ", 0), 0u) << lines.back();
    // This is the unit from the successful load above; the failed one neither removed it nor added
    // another.
    EXPECT_EQ(LiveUnits(), 1);

    // The first and oldest formats log no size.
    host.ClearLog();
    TovDataHandler v1;
    v1.CopyUnitInfo_ToSaveData(*grid, v1.SavedGridInfo);
    factory->RemoveAllUnit();
    TovDataHandler().LoadFromWWW(StageRecords::Encode(v1), plane());
    EXPECT_TRUE(grid->CheckUnit({6, 1}));
    EXPECT_FALSE(host.LogContains("bytes size"));
}

TEST_F(StageHandler, SavingOverAFileReplacesAllOfIt) {
    BuildCornerBoard();
    const std::string path = PathOf("over.tvp");
    TovDataHandler_V3().SaveToFile(path, *grid, StageCamera());
    // This file holds two units and the next save holds none. If the new bytes merely overwrote
    // the start of the old file, its tail would remain and the size would not shrink.
    const auto longer = ReadBytes(path);
    factory->RemoveAllUnit();
    TovDataHandler_V3().SaveToFile(path, *grid, StageCamera());
    const auto shorter = ReadBytes(path);
    EXPECT_LT(shorter.size(), longer.size());
    TovDataHandler_V3 expected;
    expected.SavedGridInfo.emplace(10, 10);
    expected.CameraInfo.CopyFrom(StageCamera());
    // Comparing byte for byte with a fresh encoding of an empty 10 by 10 board proves that nothing
    // of the earlier file is left, wherever it might sit.
    EXPECT_EQ(shorter, StageRecords::Encode(expected));
}

// A save that cannot be written completely (here: the process may write no
// file larger than a few bytes) leaves the old file whole and no stray file.
TEST_F(StageHandler, AFailedSaveLeavesTheOldFileWhole) {
    BuildCornerBoard();
    const std::string path = PathOf("keep.tvp");
    TovDataHandler_V3().SaveToFile(path, *grid, StageCamera());
    const auto old = ReadBytes(path);
    // A third unit makes the new board differ from the saved one, so an old file that had been
    // replaced after all would be noticed.
    Create(5, 5, Target(C::Red));

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the file size limit raises SIGXFSZ, whose default action ends the process. With
    // the signal ignored, the write fails with an error that the save can report.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = saved;
    // Only the soft limit is lowered. The hard limit keeps its value, so an unprivileged process
    // may raise the soft one again afterwards.
    tiny.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    TovDataHandler_V3 handler;
    bool threw = false;
    try {
        handler.SaveToFile(path, *grid, StageCamera());
    } catch (const TovFileError& e) {
        threw = true;
        EXPECT_NE(std::string(e.what()).find("keep.tvp"), std::string::npos) << e.what();
    }
    // The limit applies to the whole process, including the test program's own output files, so it
    // is lifted before the remaining checks. The signal handling is restored second, while no
    // write can hit the limit any more.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_TRUE(threw);
    EXPECT_EQ(ReadBytes(path), old);
    // The only entry in the folder is keep.tvp; a partly written helper file left behind would
    // make it two.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    EXPECT_TRUE(handler.SavedGridInfo) << "a failed save keeps its copy until the next save or load";
}

TEST_F(StageHandler, ASnapshotIsADeepCopyOfTheLiveBoard) {
    Create(0, 0, Spread(C::Red));
    TovUnit* mirror = Create(4, 2, Mirror(D::Left));
    TovUnitInfo ray = Ray(C::Blue, {D::Top, D::Right, D::None, D::None});
    ray.BlendType = eBlendType::Subtract;
    Create(9, 9, ray);
    TovGridDataAll snapshot;
    TovDataHandler::CopyUnitDataToUnitInfo(*grid, snapshot.m_MainGrid);
    EXPECT_EQ(snapshot.m_MainGrid.GetLength(0), 10);
    EXPECT_EQ(snapshot.m_MainGrid.CellCount(), 3u);
    ASSERT_NE(snapshot.m_MainGrid.Get(9, 9), nullptr);
    // Compares the complete description with the live unit's own, so blend type and rays are
    // covered as well as type and colour.
    EXPECT_EQ(*snapshot.m_MainGrid.Get(9, 9), grid->GetMainGridData({9, 9})->UnitInfo);

    mirror->RotateToNextDirection();
    // The ray slot is changed in addition to the direction, because a copy that shared the array
    // with the live unit would keep the old direction but follow this write.
    mirror->UnitInfo.RayDirs[0] = D::Bottom;
    ASSERT_NE(snapshot.m_MainGrid.Get(4, 2), nullptr);
    EXPECT_EQ(snapshot.m_MainGrid.Get(4, 2)->UnitDirection, D::Left);
    EXPECT_EQ(snapshot.m_MainGrid.Get(4, 2)->RayDirs[0], D::None);
}

TEST_F(StageHandler, TheOldestFormatWritesDefaultsForBlendAndRays) {
    Create(2, 7, Ray(C::Red, {D::Left, D::Top, D::Right, D::Bottom}));
    const std::string path = PathOf("oldest.tvp");
    TovDataManager().SaveToFile(path, *grid);
    // Reads the stored record itself instead of loading it onto a board, which shows that the
    // defaults are already in the file and are not filled in by the loader.
    const auto stored = StageRecords::DecodeAs<TovDataManager>(ReadBytes(path));
    ASSERT_NE(stored.GridInfo->Get(2, 7), nullptr);
    const TovUnitInfo& info = *stored.GridInfo->Get(2, 7);
    EXPECT_EQ(info.UnitType, eUnitType::ColorRay);
    EXPECT_EQ(info.UnitColor, C::Red);
    EXPECT_EQ(info.BlendType, eBlendType::Middle);
    EXPECT_EQ(info.RayDirs, UnitDirections{});
}

TEST_F(StageHandler, ShippedStagesLieInTheStreamingAssetsFolder) {
    EXPECT_EQ(TovFileManager::GetStageFilePath("assets", 12), "assets/Stage_12.tvp");
    EXPECT_EQ(TovFileManager::GetStageFilePath("assets", 1), "assets/Stage_1.tvp");
    // The form without a folder argument takes it from the application's streaming assets path.
    // Pointing that at the test folder keeps Stage_7.tvp away from real assets.
    host.engine().application().streamingAssetsPath = dir.string();
    EXPECT_EQ(TovFileManager::GetStageFilePath(7), dir.string() + "/Stage_7.tvp");

    Create(3, 8, Spread(C::Green));
    TovDataHandler_V3().SaveToFile(TovFileManager::GetStageFilePath(7), *grid, StageCamera(2));
    factory->RemoveAllUnit();
    host.ClearLog();
    TovDataHandler_V3 handler;
    TovFileManager::LoadStage_FromFile(handler, 7, plane(), *camera);  // no frame passes
    EXPECT_TRUE(grid->CheckUnit({3, 8}));
    // The log was cleared just before, so the path has to be the first thing reported, ahead of
    // the handler's own lines.
    EXPECT_EQ(host.logLines().front(), "LoadStage() - file path :\n" + dir.string() + "/Stage_7.tvp");
    ExpectSameView(camera->GetCameraInfo(eCameraMode::InGameIso), StageCamera(2));
}

}  // namespace

// A stored camera that can show nothing is logged and replaced by the
// camera's own in-game preset, so the stage stays playable.
TEST_F(StageHandler, AStageWhoseCameraShowsNothingIsPlayedUnderThePresetView) {
    const struct {
        const char* what;
        std::function<void(TovCameraInfo_ToSave&)> edit;
    } cases[] = {
        {"NaN position", [](auto& c) { c.PosX = std::nanf(""); }},
        {"infinite rotation", [](auto& c) { c.RotZ = INFINITY; }},
        {"zero rotation", [](auto& c) { c.RotW = c.RotX = c.RotY = c.RotZ = 0; }},
        {"orthographic size 0", [](auto& c) { c.OrthographicSize = 0; }},
        {"negative orthographic size", [](auto& c) { c.OrthographicSize = -1; }},
    };
    // Taken as a copy before any view is installed, to serve as the reference for every case.
    const TovCameraInfo preset = camera->m_CamerazOriginal.at(eCameraMode::InGameIso);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TovDataHandler_V3 stage;
        stage.SavedGridInfo.emplace(10, 10);
        TovUnitInfo_ToSave_V2 spread;
        spread.UnitType = eUnitType::ColorSpread;
        stage.SavedGridInfo->Set(2, 3, spread);
        stage.CameraInfo.CopyFrom(StageCamera());
        // Each case starts from a good view and spoils a single property of it, so a fallback can
        // be traced to that property alone.
        c.edit(stage.CameraInfo);
        const std::string path = PathOf("Stage_1.tvp");
        // The stage object is written directly, with the spoiled camera fields as they are, and
        // not through a live board and camera.
        TovFileManager::Serialize_SaveFile(path, TovStageObject(stage));

        // A third view, different from both the stored one and the preset. Ending at the preset
        // therefore means it was actively restored, not that the old view was left alone.
        camera->SetInGameCamera(StageCamera(-20));
        // The log runs on through all cases, so each one checks for exactly one more error than
        // before.
        const size_t errorsBefore = CountLog("The stage's camera cannot show anything (");
        TovDataHandler_V3().LoadFromFile(path, plane(), *camera);
        EXPECT_TRUE(grid->CheckUnit({2, 3}));
        EXPECT_EQ(CountLog("The stage's camera cannot show anything ("), errorsBefore + 1);
        ExpectSameView(camera->GetCameraInfo(eCameraMode::InGameIso), preset);
        EXPECT_EQ(camera->m_NowMode, eCameraMode::InGameIso);
    }
}
