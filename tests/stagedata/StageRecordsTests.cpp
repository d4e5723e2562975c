// The stage records of every format against the generic graph and bytes:
// round trips, the exact .NET layout, and what the reader refuses.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "stagedata/SaveRecords.h"
#include "stagedata/StageRecords.h"
#include "stagedata/nrbf/Nrbf.h"
#include "tests/stagedata/nrbf/NrbfTestSupport.h"

namespace {

using nrbf::FormatError;
using D = eUnitDirection;
using C = eUnitColor;

TovUnitInfo_ToSave_V2 CellV2(eUnitType type, eUnitColor color, eUnitDirection direction = D::None) {
    TovUnitInfo_ToSave_V2 cell;
    cell.UnitType = type;
    cell.UnitColor = color;
    cell.UnitDirection = direction;
    return cell;
}

// The same two cells the nrbf test support builds: a red spread at (0, 0)
// and a multi-colour unit at (9, 9).
TovSavedGridInfo_V2 SampleBoard() {
    TovSavedGridInfo_V2 board(10, 10);
    board.Set(0, 0, CellV2(eUnitType::ColorSpread, C::Red));
    TovUnitInfo_ToSave_V2 multi = CellV2(eUnitType::MultipleColorSpread, C::Blue, D::Top);
    multi.IsMovable = true;
    multi.BlendType = eBlendType::OilPaints;
    multi.RayDirs = {D::Left, D::None, D::Right, D::Bottom};
    multi.MultipleColors = {C::Red, C::None, C::Green, C::Yellow};
    board.Set(9, 9, multi);
    return board;
}

TovCameraInfo_ToSave SampleCamera() {
    TovCameraInfo_ToSave camera;
    camera.PosX = 4.5f;
    camera.PosY = 12.0f;
    camera.PosZ = -3.25f;
    camera.RotW = 0.9238795f;
    camera.RotX = 0.3826834f;
    camera.IsOrthographic = true;
    return camera;
}

TovDataHandler_V3 SampleV3() {
    TovDataHandler_V3 stage;
    stage.SavedGridInfo = SampleBoard();
    stage.CameraInfo = SampleCamera();
    return stage;
}

nrbf_test::Cell MultiCell() {
    return {.x = 9, .y = 9, .unitType = 6, .unitColor = 7, .unitDirection = 2, .isMovable = true,
            .blendType = 4, .rayDirs = {1, 0, 3, 4}, .multipleColors = {1, 0, 5, 3}};
}

std::vector<uint8_t> Bytes(const TovStageObject& stage) { return StageRecords::Encode(stage); }

TEST(StageFileRecords, EveryFormatSurvivesARoundTripThroughBytes) {
    TovDataHandler_V3 v3 = SampleV3();
    v3.CameraInfo.CameraMode = eCameraMode::Quarter;  // kept as found, though readers ignore it
    v3.CameraInfo.PosY = -0.0f;
    TovDataHandler_V2 v2;
    v2.SavedGridInfo = SampleBoard();
    v2.SavedGridInfo->Set(4, 7, CellV2(eUnitType::None, C::Gray, D::Check2));  // kept, skipped only on load
    TovDataHandler v1;
    v1.SavedGridInfo.emplace(12, 3);  // not square, wider than the live board
    v1.SavedGridInfo->Set(11, 2, TovUnitInfo_ToSave{eUnitType::Reflector, C::None, D::Bottom, true, true});
    TovDataManager v0;
    v0.GridInfo.emplace(10, 10);
    TovUnitInfo oldest;
    oldest.UnitType = eUnitType::ColorRay;
    oldest.UnitColor = C::Orange;
    oldest.RayDirs = {D::Top, D::Top, D::None, D::Left};
    oldest.MultipleColors = {C::White, C::None, C::None, C::Black};
    v0.GridInfo->Set(3, 5, oldest);
    TovDataHandler_V3 empty;
    empty.SavedGridInfo.emplace(0, 0);

    const TovStageObject stages[] = {v3, v2, v1, v0, empty};
    for (const TovStageObject& stage : stages) {
        const TovStageObject back = StageRecords::Decode(Bytes(stage));
        EXPECT_EQ(back, stage) << StageRecords::RootClassName(stage);
        EXPECT_EQ(StageRecords::RootClassName(back), StageRecords::RootClassName(stage));
    }
}

// The test support's graphs are checked byte for byte against Mono's
// BinaryFormatter; the typed layer must build the very same graph.
TEST(StageFileRecords, ACurrentStageIsLaidOutAsDotNetLaysItOut) {
    const auto expected = nrbf::write(nrbf_test::makeStage({nrbf_test::Cell{}, MultiCell()}));
    EXPECT_EQ(Bytes(SampleV3()), expected);
    EXPECT_EQ(nrbf::dump(StageRecords::ToGraph(SampleV3())),
              nrbf::dump(nrbf_test::makeStage({nrbf_test::Cell{}, MultiCell()})));
}

TEST(StageFileRecords, OlderFormatsCarryTheirOwnClassesAndMembers) {
    TovDataHandler v1;
    v1.SavedGridInfo.emplace(2, 2);
    v1.SavedGridInfo->Set(1, 0, TovUnitInfo_ToSave{eUnitType::Colorable, C::Red, D::None, false, true});
    const std::string dump = nrbf::dump(StageRecords::ToGraph(v1));
    for (const char* part : {"TovDataHandler", "SavedGridInfo", "TovUnit+TovUnitInfo_ToSave", "IsRotatable"})
        EXPECT_NE(dump.find(part), std::string::npos) << part << "\n" << dump;
    EXPECT_EQ(dump.find("BlendType"), std::string::npos) << dump;

    TovDataManager v0;
    v0.GridInfo.emplace(1, 1);
    v0.GridInfo->Set(0, 0, TovUnitInfo{});
    const std::string oldest = nrbf::dump(StageRecords::ToGraph(v0));
    for (const char* part : {"TovDataManager", "GridInfo", "TovUnit+TovUnitInfo", "MultipleColors"})
        EXPECT_NE(oldest.find(part), std::string::npos) << part << "\n" << oldest;
}

TEST(StageFileRecords, ShortRayArraysFillTheFirstEntriesAndLongColourArraysAreCutToTheRays) {
    nrbf_test::Cell cell{.x = 2, .y = 3, .unitType = 4, .rayDirs = {3, 1}, .multipleColors = {5, 1, 2, 3, 4, 5}};
    nrbf_test::Cell bare{.x = 4, .y = 4, .rayDirs = {}, .multipleColors = {}};
    const auto stage = StageRecords::FromGraphAs<TovDataHandler_V3>(nrbf_test::makeStage({cell, bare}));
    const TovUnitInfo_ToSave_V2* ray = stage.SavedGridInfo->Get(2, 3);
    ASSERT_NE(ray, nullptr);
    EXPECT_EQ(ray->RayDirs, (UnitDirections{D::Right, D::Left, D::None, D::None}));
    EXPECT_EQ(ray->MultipleColors, (UnitColors{C::Green, C::Red, C::None, C::None}));
    ASSERT_NE(stage.SavedGridInfo->Get(4, 4), nullptr);
    EXPECT_EQ(stage.SavedGridInfo->Get(4, 4)->RayDirs, UnitDirections{});
}

// A file may declare a huge board of nulls in a few bytes: only the cells
// it holds cost anything.
TEST(StageFileRecords, AHugeMostlyEmptyBoardCostsOnlyItsCells) {
    nrbf_test::Cell far{.x = 39999, .y = 1};
    nrbf_test::Cell near{.x = 1, .y = 39999};
    const auto stage =
        StageRecords::FromGraphAs<TovDataHandler_V3>(nrbf_test::makeStage({far, near}, {}, 40000, 40000));
    EXPECT_EQ(stage.SavedGridInfo->GetLength(0), 40000);
    EXPECT_EQ(stage.SavedGridInfo->GetLength(1), 40000);
    const auto cells = stage.SavedGridInfo->Cells();
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0].x, 39999);  // y outer: (39999, 1) before (1, 39999)
    EXPECT_EQ(cells[1].y, 39999);
}

// Rewriting such a file would lay out two billion null records (.NET and
// Mono write every empty cell of a board as its own record, and Mono misreads
// null runs there): it is refused before the bytes are allocated.
TEST(StageFileRecords, ATinyFileDeclaringAHugeBoardIsReadButNotRewritten) {
    const std::vector<uint8_t> file = nrbf_test::hugeEmptyBoardStage(46340);
    EXPECT_LT(file.size(), 1000u);
    const auto stage = StageRecords::DecodeAs<TovDataHandler_V3>(file);
    ASSERT_EQ(stage.SavedGridInfo->SizeX(), 46340);
    EXPECT_EQ(stage.SavedGridInfo->CellCount(), 0u);
    try {
        StageRecords::Encode(stage);
        ADD_FAILURE() << "a 2 GB stage was written";
    } catch (const nrbf::WriteError& e) {
        EXPECT_NE(std::string(e.what()).find(std::to_string(kMaxStageFileBytes)), std::string::npos) << e.what();
    }
    // A real board still writes, and a save is bounded the same way.
    EXPECT_NO_THROW(StageRecords::Encode(SampleV3()));
    TovStageInfoArray records(kMaxSaveFileBytes / 16);
    for (auto& record : records) record = std::make_shared<TovStageInfo>();
    EXPECT_THROW(SaveRecords::Encode(1, records), nrbf::WriteError);
}

// --- what the reader refuses -------------------------------------------

using GraphEdit = std::function<void(nrbf::Graph&, nrbf::ClassObject& root, const nrbf_test::GameLayouts&)>;

// A stage graph built by the test support, then changed by `edit`.
std::vector<uint8_t> EditedStage(const std::vector<nrbf_test::Cell>& cells, const GraphEdit& edit) {
    const nrbf_test::GameLayouts layouts;
    nrbf::Graph graph = nrbf_test::makeStage(cells, {}, 10, 10, layouts);
    auto& root = const_cast<nrbf::ClassObject&>(graph.rootClass("TovDataHandler_V3"));
    if (edit) edit(graph, root, layouts);
    return nrbf::write(graph);
}

TEST(StageFileRecords, DamagedOrForeignContentIsAFormatErrorThatSaysWhatIsWrong) {
    const std::vector<uint8_t> good = Bytes(SampleV3());
    auto cellWith = [](nrbf_test::Cell cell) { return EditedStage({nrbf_test::Cell{}, cell}, nullptr); };
    TovDataHandler_V2 v2;
    v2.SavedGridInfo = SampleBoard();

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* message;  // a part of the error's text
    } cases[] = {
        {"no bytes", {}, ""},
        {"cut in half", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2), ""},
        {"a save file", SaveRecords::Encode(1, {}), "TovDataHandler_Save"},
        {"a second-format stage", Bytes(v2), "TovDataHandler_V2, expected TovDataHandler_V3"},
        {"a colour out of range", cellWith({.x = 9, .y = 9, .unitColor = 99}), "cell (9, 9)"},
        {"a negative kind", cellWith({.x = 3, .y = 4, .unitType = -1}), "-1 is not a value of eUnitType"},
        {"a direction out of range", cellWith({.x = 5, .unitDirection = 8}), "8 is not a value of eUnitDirection"},
        {"a blend type out of range", cellWith({.x = 5, .blendType = 5}), "5 is not a value of eBlendType"},
        {"a ray colour out of range", cellWith({.x = 5, .multipleColors = {0, 16, 0, 0}}),
         "16 is not a value of eUnitColor"},
        {"five rays", cellWith({.x = 5, .rayDirs = {1, 2, 3, 4, 1}, .multipleColors = {1, 1, 1, 1, 1}}),
         "a unit holds at most 4"},
        {"fewer colours than rays", cellWith({.x = 5, .rayDirs = {1, 2, 3, 4}, .multipleColors = {1, 2}}),
         "2 colours for 4 ray directions"},
        {"no board", EditedStage({}, [](auto&, auto& root, auto&) { root.set("SavedGridInfo", {}); }),
         "holds no board"},
        {"no camera", EditedStage({}, [](auto&, auto& root, auto&) { root.set("CameraInfo", {}); }),
         "holds no camera"},
        {"a one-dimensional board",
         EditedStage({},
                     [](nrbf::Graph& g, nrbf::ClassObject& root, auto&) {
                         root.set("SavedGridInfo", g.addArray(nrbf::ArrayKind::Single, {100},
                                                              nrbf::TypeInfo::ofClass("TovUnit+TovUnitInfo_ToSave_V2")));
                     }),
         "expected a two-dimensional"},
        {"a cell without BlendType",
         EditedStage({},
                     [](nrbf::Graph& g, nrbf::ClassObject& root, const nrbf_test::GameLayouts& l) {
                         auto members = l.cell->members();
                         members.erase(members.begin() + 5);
                         auto& cell = g.addClass(nrbf::ClassLayout::make(l.cell->name(), members));
                         for (const auto& m : members)
                             cell.set(m.name, m.type.binaryType == nrbf::BinaryType::Primitive
                                                  ? nrbf::Value(false)
                                                  : nrbf::Value(g.addEnum(m.type.className, m.name == "UnitType" ? 2 : 0)));
                         cell.set("RayDirs", g.addArray(nrbf::ArrayKind::Single, {0},
                                                        nrbf::TypeInfo::ofClass("eUnitDirection")));
                         cell.set("MultipleColors", g.addArray(nrbf::ArrayKind::Single, {0},
                                                               nrbf::TypeInfo::ofClass("eUnitColor")));
                         const_cast<nrbf::ArrayObject*>(root.getArray("SavedGridInfo"))->set(2, 2, cell);
                     }),
         "has no member BlendType"},
        {"a class the game does not know",
         EditedStage({},
                     [](nrbf::Graph& g, nrbf::ClassObject&, auto&) {
                         auto& evil = g.addClass(nrbf::ClassLayout::make("System.Diagnostics.Process", {}));
                         g.setRoot(evil);
                     }),
         "System.Diagnostics.Process"},
    };
    for (const Case& c : cases) {
        try {
            StageRecords::DecodeAs<TovDataHandler_V3>(c.bytes);
            ADD_FAILURE() << c.name << ": was accepted";
        } catch (const FormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
            EXPECT_FALSE(std::string(e.what()).empty()) << c.name;
        }
    }
    // Any-format decoding refuses what is no stage at all.
    EXPECT_THROW(StageRecords::Decode(SaveRecords::Encode(1, {})), FormatError);
}

TEST(StageFileRecords, ARecordOfKindNoneIsAnEmptyCellWhateverItsOtherMembersHold) {
    // The cell at (4, 4) is of kind None and otherwise invalid; the spread at (0, 0) is good.
    const GraphEdit nullRays = [](nrbf::Graph&, nrbf::ClassObject& root, auto&) {
        const nrbf::ArrayObject* board = root.getArray("SavedGridInfo");
        for (const auto& entry : board->entries())
            if (auto* cell = const_cast<nrbf::ClassObject*>(dynamic_cast<const nrbf::ClassObject*>(entry.value.object()));
                cell && entry.index == 4 * 10 + 4)
                cell->set("RayDirs", {});
    };
    struct Case {
        const char* name;
        nrbf_test::Cell none;
        GraphEdit edit;
    } cases[] = {
        {"a null ray array", {.x = 4, .y = 4, .unitType = 0}, nullRays},
        {"a colour out of range", {.x = 4, .y = 4, .unitType = 0, .unitColor = 99}, nullptr},
        {"six ray directions", {.x = 4, .y = 4, .unitType = 0, .rayDirs = {1, 2, 3, 4, 1, 2}, .multipleColors = {1, 1, 1, 1, 1, 1}}, nullptr},
        {"a direction and a blend type out of range", {.x = 4, .y = 4, .unitType = 0, .unitDirection = 40, .blendType = -3}, nullptr},
        {"fewer colours than rays", {.x = 4, .y = 4, .unitType = 0, .rayDirs = {1, 2, 3}, .multipleColors = {}}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TovDataHandler_V3 stage;
        ASSERT_NO_THROW(stage = StageRecords::DecodeAs<TovDataHandler_V3>(EditedStage({nrbf_test::Cell{}, c.none}, c.edit)));
        ASSERT_TRUE(stage.SavedGridInfo);
        ASSERT_TRUE(stage.SavedGridInfo->Get(4, 4));
        EXPECT_EQ(stage.SavedGridInfo->Get(4, 4)->UnitType, eUnitType::None);
        ASSERT_TRUE(stage.SavedGridInfo->Get(0, 0));
        EXPECT_EQ(stage.SavedGridInfo->Get(0, 0)->UnitType, eUnitType::ColorSpread);
    }
    // A kind out of range is still refused: only None stands for an empty cell.
    EXPECT_THROW(StageRecords::DecodeAs<TovDataHandler_V3>(
                     EditedStage({nrbf_test::Cell{}, {.x = 4, .y = 4, .unitType = 12}}, nullptr)),
                 FormatError);
}

TEST(StageFileRecords, TheOldestFormatNeedsFourRaysAndColours) {
    TovDataManager v0;
    v0.GridInfo.emplace(10, 10);
    TovUnitInfo spread;
    spread.UnitType = eUnitType::ColorSpread;
    v0.GridInfo->Set(1, 1, spread);
    nrbf::Graph graph = StageRecords::ToGraph(v0);
    // Shorten the cell's colour array to three entries.
    for (const auto& object : graph.objects())
        if (auto* cell = dynamic_cast<nrbf::ClassObject*>(object.get()); cell && cell->name() == "TovUnit+TovUnitInfo") {
            auto& colors = graph.addArray(nrbf::ArrayKind::Single, {3}, nrbf::TypeInfo::ofClass("eUnitColor"));
            for (int i = 0; i < 3; ++i) colors.set(i, graph.addEnum("eUnitColor", 0));
            cell->set("MultipleColors", colors);
            break;
        }
    try {
        StageRecords::FromGraphAs<TovDataManager>(graph);
        ADD_FAILURE() << "accepted";
    } catch (const FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("need 4 entries, found 4 and 3"), std::string::npos) << e.what();
    }
}

}  // namespace

namespace {

// Every single-byte change and every cut of real stage files of each format
// either still reads as a stage or is refused as a FormatError: no other
// exception, no crash (the sanitizer build runs this too).
TEST(StageFileRecords, EveryDamagedByteIsAcceptedOrRefusedCleanly) {
    TovDataHandler v1;
    v1.SavedGridInfo.emplace(3, 3);
    v1.SavedGridInfo->Set(2, 1, TovUnitInfo_ToSave{eUnitType::Reflector, C::None, D::Left, true, false});
    TovDataManager v0;
    v0.GridInfo.emplace(2, 2);
    TovUnitInfo spread;
    spread.UnitType = eUnitType::ColorSpread;
    v0.GridInfo->Set(1, 1, spread);
    TovDataHandler_V2 v2;
    v2.SavedGridInfo = SampleBoard();
    const TovStageObject stages[] = {SampleV3(), v2, v1, v0};
    int accepted = 0, refused = 0;
    for (const TovStageObject& stage : stages) {
        const std::vector<uint8_t> bytes = Bytes(stage);
        auto attempt = [&](const std::vector<uint8_t>& damaged, const std::string& what) {
            try {
                StageRecords::Decode(damaged);
                ++accepted;
            } catch (const FormatError&) {
                ++refused;
            } catch (const std::exception& e) {
                ADD_FAILURE() << StageRecords::RootClassName(stage) << " " << what << ": " << e.what();
            }
        };
        for (size_t i = 0; i < bytes.size(); ++i) {
            for (uint8_t value : {uint8_t{0x00}, uint8_t{0xff}, static_cast<uint8_t>(bytes[i] + 1)}) {
                std::vector<uint8_t> damaged = bytes;
                damaged[i] = value;
                attempt(damaged, "byte " + std::to_string(i) + " = " + std::to_string(value));
            }
            attempt(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(i)),
                    "cut at " + std::to_string(i));
        }
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(accepted, 0);  // e.g. a changed float or bool is still a stage
}

}  // namespace
