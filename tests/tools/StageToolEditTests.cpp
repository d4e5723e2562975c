// bloomlight-stage edit: operation sequences worked through the real editor
// against the boards they must leave, the history they must record, the
// stage and camera they start from, and every refusal (which names the
// operation and leaves OUT as it was).
#ifdef BLOOMLIGHT_STAGE_TOOL
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "json/Json.h"
#include "tests/tools/StageToolFixtures.h"

namespace stagetooltest {
namespace {

using D = eUnitDirection;
using C = eUnitColor;
using T = eUnitType;
using Rays = std::array<D, 4>;
using RayColours = std::array<C, 4>;

// A cell of the saved board, as the sequences expect it.
struct Cell {
    int x, y;
    T type;
    C color;
    D direction = D::None;
    bool movable = false;
    bool rotatable = false;
    Rays rays{};
    RayColours rayColours{};
};

std::string Describe(const Cell& c) {
    std::string text = std::to_string(c.x) + "," + std::to_string(c.y) + " " + UnitTypeName(c.type) + " " +
                       UnitColorName(c.color) + " facing " + UnitDirectionName(c.direction) +
                       (c.movable ? " movable" : "") + (c.rotatable ? " rotatable" : "") + " rays";
    for (D d : c.rays) text += std::string(" ") + UnitDirectionName(d);
    text += " colours";
    for (C colour : c.rayColours) text += std::string(" ") + UnitColorName(colour);
    return text;
}

const TovCameraInfo_ToSave& CameraOf(const TovDataHandler_V3& stage) { return stage.CameraInfo; }

TovDataHandler_V3 ReadStage(const std::string& path) {
    return StageRecords::DecodeAs<TovDataHandler_V3>(ReadBytes(path));
}

std::vector<std::string> SavedCells(const TovDataHandler_V3& stage) {
    std::vector<std::string> cells;
    for (const auto& placed : stage.SavedGridInfo->Cells()) {
        const TovUnitInfo_ToSave_V2& c = placed.cell;
        cells.push_back(Describe({placed.x, placed.y, c.UnitType, c.UnitColor, c.UnitDirection, c.IsMovable,
                                  c.IsRotatable, c.RayDirs, c.MultipleColors}));
    }
    return cells;
}

std::vector<std::string> Described(std::vector<Cell> cells) {
    std::stable_sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
        return a.y != b.y ? a.y < b.y : a.x < b.x;  // the board's order: y outer, x inner
    });
    std::vector<std::string> described;
    for (const Cell& c : cells) described.push_back(Describe(c));
    return described;
}

int64_t Count(const json::Value& report, const char* key) {
    const json::Value* v = report.find(key);
    EXPECT_TRUE(v && v->isNumber()) << key;
    return v && v->isNumber() ? std::stoll(v->text()) : -1;
}

// The operations in OPS: its non-blank entries between ';' and line breaks.
size_t OpCount(const std::string& ops) {
    size_t n = 0;
    std::string entry;
    for (char c : ops + ";") {
        if (c != ';' && c != '\n') {
            entry += c;
            continue;
        }
        n += entry.find_first_not_of(" \t") != std::string::npos;
        entry.clear();
    }
    return n;
}

// Default colours of a fresh editor: spreads are painted red, other kinds
// take the colour last picked for them (none yet).
constexpr C kSpread = C::Red;

struct Sequence {
    const char* name;
    const char* ops;
    std::vector<Cell> board;
    int history;    // undo steps recorded
    int undoIndex;  // the step the board is at
    int side = 10;  // --new NxN
};
void PrintTo(const Sequence& s, std::ostream* os) { *os << s.name; }

std::vector<Sequence> Sequences() {
    const Rays none{};
    return {
        // Each kind from the palette, with its flags, rays and colours.
        {"MovableSpread", "kind ColorSpread; color Green; flags movable; click 0,0",
         {{0, 0, T::ColorSpread, C::Green, D::None, true}}, 1, 0},
        {"MovableRotatableTarget", "kind Colorable; color Blue; flags movable rotatable; click 1,2",
         {{1, 2, T::Colorable, C::Blue, D::None, true, true}}, 1, 0},
        {"Wall", "kind Disabled; click 2,0", {{2, 0, T::Disabled, C::None}}, 1, 0},
        {"Changer", "kind ColorChange; color Yellow; click 3,0", {{3, 0, T::ColorChange, C::Yellow}}, 1, 0},
        // Ray, mirror and sprout buttons carry "rotatable" and their own facing.
        {"RayWithTwoRays", "kind ColorRay; color Red; rays Top,None,Right,None; click 4,0",
         {{4, 0, T::ColorRay, C::Red, D::Right, false, true, {D::Top, D::None, D::Right, D::None}}}, 1, 0},
        {"MirrorFacingRightNotRotatable", "kind Reflector Right; color Magenta; flags; click 5,0",
         {{5, 0, T::Reflector, C::Magenta, D::Right}}, 1, 0},
        {"SproutFacingDown", "kind GrowSpread Bottom; color Lime; click 6,0",
         {{6, 0, T::GrowSpread, C::Lime, D::Bottom, false, true}}, 1, 0},
        {"MultiColourSource",
         "kind MultipleColorSpread; color White; raycolors Red,Blue,None,Green; rays Top,Left,None,Bottom; click 7,0",
         {{7, 0, T::MultipleColorSpread, C::White, D::None, false, false, {D::Top, D::Left, D::None, D::Bottom},
           {C::Red, C::Blue, C::None, C::Green}}},
         1, 0},
        // A colour picked after the picker served a ray chooses the kind again; the flags stay.
        {"ColourAfterRayColourKeepsTheFlags", "kind ColorSpread; flags movable; raycolors Red,None,None,None; color Blue; click 0,0",
         {{0, 0, T::ColorSpread, C::Blue, D::None, true, false, none, {C::Red, C::None, C::None, C::None}}}, 1, 0},
        // The palette's rays and colours carry over to the next kind.
        {"RaysCarryOverToTheNextKind", "kind ColorRay; rays Top,None,None,None; click 0,0; kind ColorSpread; click 1,0",
         {{0, 0, T::ColorRay, C::None, D::Right, false, true, {D::Top, D::None, D::None, D::None}},
          {1, 0, T::ColorSpread, kSpread, D::None, false, false, {D::Top, D::None, D::None, D::None}}},
         2, 1},
        // Block sizes: typed into the two fields; clipped to the board; reset by kinds without sizes and by Create.
        {"BlockClippedAtTheEdge", "size 3,2; click 8,0",
         {{8, 0, T::ColorSpread, kSpread}, {9, 0, T::ColorSpread, kSpread}, {8, 1, T::ColorSpread, kSpread},
          {9, 1, T::ColorSpread, kSpread}},
         1, 0},
        {"BlockOfTargets", "kind Colorable; color Green; size 2; click 4,4",
         {{4, 4, T::Colorable, C::Green}, {5, 4, T::Colorable, C::Green}, {4, 5, T::Colorable, C::Green},
          {5, 5, T::Colorable, C::Green}},
         1, 0},
        {"AWallButtonResetsTheSize", "size 2; kind Disabled; click 0,0", {{0, 0, T::Disabled, C::None}}, 1, 0},
        {"CreateModeResetsTheSize", "size 2; mode select; mode create; click 0,0", {{0, 0, T::ColorSpread, kSpread}},
         1, 0},
        // A drag in create mode paints every cell it passes, one undo step.
        {"PaintedLine", "drag 0,0 3,0",
         {{0, 0, T::ColorSpread, kSpread}, {1, 0, T::ColorSpread, kSpread}, {2, 0, T::ColorSpread, kSpread},
          {3, 0, T::ColorSpread, kSpread}},
         1, 0},
        {"PaintedDiagonal", "drag 0,0 2,2",
         {{0, 0, T::ColorSpread, kSpread}, {1, 1, T::ColorSpread, kSpread}, {2, 2, T::ColorSpread, kSpread}}, 1, 0},
        // Selecting by a rectangle or a click, then deleting.
        {"DragSelectAndDelete", "click 1,1; click 2,1; click 3,1; click 1,2; mode select; drag 1,1 2,2; delete",
         {{3, 1, T::ColorSpread, kSpread}}, 4, 3},
        {"ClickSelectAndDelete", "click 1,1; click 2,1; mode select; click 2,1; delete", {{1, 1, T::ColorSpread, kSpread}},
         2, 1},
        {"AClickReplacesTheSelection", "click 1,1; click 2,2; mode select; click 1,1; click 5,5; click 2,2; delete",
         {{1, 1, T::ColorSpread, kSpread}}, 2, 1},
        {"SelectEverythingAndDelete", "click 0,0; click 9,9; click 0,9; click 9,0; mode select; drag 9,9 0,0; delete", {},
         4, 3},
        // The clipboard keeps kind, colour and facing; pasted blocks are fixed.
        {"CutAndPaste", "color Blue; flags movable; click 1,1; click 2,1; mode select; drag 1,1 2,1; cut; paste 5,5",
         {{5, 5, T::ColorSpread, C::Blue}, {6, 5, T::ColorSpread, C::Blue}}, 2, 1},
        {"CopyAndPasteTwice",
         "color Blue; flags movable; click 1,1; click 2,1; mode select; drag 1,1 2,1; copy; paste 5,5; paste 5,7",
         {{1, 1, T::ColorSpread, C::Blue, D::None, true},
          {2, 1, T::ColorSpread, C::Blue, D::None, true},
          {5, 5, T::ColorSpread, C::Blue},
          {6, 5, T::ColorSpread, C::Blue},
          {5, 7, T::ColorSpread, C::Blue},
          {6, 7, T::ColorSpread, C::Blue}},
         2, 1},
        {"PastedRayKeepsItsFacing", "kind ColorRay Top; color Red; click 1,1; mode select; click 1,1; copy; paste 3,3",
         {{1, 1, T::ColorRay, C::Red, D::Top, false, true}, {3, 3, T::ColorRay, C::Red, D::Top}}, 1, 0},
        // Turning records a step, and the editor remembers the facing for the kind.
        {"TurnARay", "kind ColorRay; click 3,3; mode select; click 3,3; turn",
         {{3, 3, T::ColorRay, C::None, D::Bottom, false, true}}, 2, 1},
        {"ATurnedKindIsPlacedTheWayItWasTurned",
         "kind ColorRay; click 3,3; mode select; click 3,3; turn; mode create; kind ColorRay; click 5,5",
         {{3, 3, T::ColorRay, C::None, D::Bottom, false, true}, {5, 5, T::ColorRay, C::None, D::Bottom, false, true}},
         3, 2},
        // Undo and redo move through the steps; a new step drops the ones undone.
        {"Undo", "click 1,1; click 2,2; undo", {{1, 1, T::ColorSpread, kSpread}}, 2, 0},
        {"UndoThenRedo", "click 1,1; click 2,2; undo; redo",
         {{1, 1, T::ColorSpread, kSpread}, {2, 2, T::ColorSpread, kSpread}}, 2, 1},
        {"AStepAfterAnUndoDropsTheRedo", "click 1,1; click 2,2; undo; click 3,3",
         {{1, 1, T::ColorSpread, kSpread}, {3, 3, T::ColorSpread, kSpread}}, 2, 1},
        {"UndoATurn", "kind ColorRay; click 3,3; mode select; click 3,3; turn; undo",
         {{3, 3, T::ColorRay, C::None, D::Right, false, true}}, 2, 0},
        // Shifts move every unit one cell.
        {"ShiftRight", "click 2,2; click 5,7; shift right",
         {{3, 2, T::ColorSpread, kSpread}, {6, 7, T::ColorSpread, kSpread}}, 2, 1},
        {"ShiftLeft", "click 2,2; click 5,7; shift left",
         {{1, 2, T::ColorSpread, kSpread}, {4, 7, T::ColorSpread, kSpread}}, 2, 1},
        {"ShiftUp", "click 2,2; click 5,7; shift up", {{2, 3, T::ColorSpread, kSpread}, {5, 8, T::ColorSpread, kSpread}},
         2, 1},
        {"ShiftDown", "click 2,2; click 5,7; shift down",
         {{2, 1, T::ColorSpread, kSpread}, {5, 6, T::ColorSpread, kSpread}}, 2, 1},
        // A new board of another side: its corners are on it.
        {"SmallBoardCorners", "click 0,0; click 3,3; click 0,3; click 3,0",
         {{0, 0, T::ColorSpread, kSpread}, {3, 0, T::ColorSpread, kSpread}, {0, 3, T::ColorSpread, kSpread},
          {3, 3, T::ColorSpread, kSpread}},
         4, 3, 4},
        {"OneCellBoard", "click 0,0", {{0, 0, T::ColorSpread, kSpread}}, 1, 0, 1},
        // Line breaks separate operations too; blank entries are skipped.
        {"LinesAndBlankEntries", "click 1,1\n\n;  ;click 2,1", {{1, 1, T::ColorSpread, kSpread}, {2, 1, T::ColorSpread, kSpread}},
         2, 1},
    };
}

class StageToolEdit : public ::testing::TestWithParam<Sequence> {};

TEST_P(StageToolEdit, LeavesTheExpectedBoardAndHistory) {
    const Sequence& s = GetParam();
    ScratchDir dir;
    const std::string out = (dir / "Out.tvp").string();
    const std::string side = std::to_string(s.side);
    const ToolResult r = RunTool({"edit", "--new", side + "x" + side, out, "--ops", s.ops}, dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const TovDataHandler_V3 saved = ReadStage(out);
    EXPECT_EQ(saved.SavedGridInfo->SizeX(), s.side);
    EXPECT_EQ(saved.SavedGridInfo->SizeY(), s.side);
    EXPECT_EQ(SavedCells(saved), Described(s.board));

    const json::Value report = json::Parse(r.out);
    EXPECT_EQ(Count(report, "ops"), static_cast<int64_t>(OpCount(s.ops)));
    EXPECT_EQ(Count(report, "units"), static_cast<int64_t>(s.board.size()));
    EXPECT_EQ(Count(report, "history"), s.history);
    EXPECT_EQ(Count(report, "undoIndex"), s.undoIndex);
}

INSTANTIATE_TEST_SUITE_P(Sequences, StageToolEdit, ::testing::ValuesIn(Sequences()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- refusals

struct Refusal {
    const char* name;
    std::vector<std::string> args;  // after "edit"; IN, OUT and the ops as named below
    int exitCode;
    const char* says;  // part of stderr
};
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

// "OUT" and "IN" in the arguments stand for the run's files.
std::vector<Refusal> Refusals() {
    auto ops = [](const char* text) { return std::vector<std::string>{"--new", "10x10", "OUT", "--ops", text}; };
    return {
        // Unreadable operations: usage errors naming the operation and its place.
        {"UnknownOperation", ops("click 1,1; frob 2"), 2, "op 2 'frob 2': unknown operation"},
        {"CellWithoutY", ops("click 1"), 2, "op 1 'click 1': expected a cell X,Y"},
        {"UnknownKind", ops("kind Banana"), 2, "op 1 'kind Banana': "},
        {"RayOfTheWrongSlot", ops("rays Left,None,None,None"), 2, "ray 1 is Top or None"},
        {"ThreeRays", ops("rays Top,None,None"), 2, "expected four directions"},
        {"SizeZero", ops("size 0"), 2, "the block size is a whole number from 1 to 999"},
        {"SizeTooLarge", ops("size 1000"), 2, "the block size is a whole number from 1 to 999"},
        {"UnknownMode", ops("mode edit"), 2, "op 1 'mode edit': expected \"mode create\" or \"mode select\""},
        {"FlagTwice", ops("flags movable movable"), 2, "each once"},
        {"UnknownShift", ops("shift sideways"), 2, "expected \"shift left|right|up|down\""},
        {"ArgumentToAPlainOperation", ops("delete all"), 2, "op 1 'delete all': expected \"delete\""},
        {"NoOperations", ops(" ; \n "), 2, "--ops holds no operation"},
        {"NoOps", {"--new", "10x10", "OUT"}, 2, "missing --ops"},
        {"OpsTwice", {"--new", "10x10", "OUT", "--ops", "click 1,1", "--ops=click 2,2"}, 2, "--ops given twice"},
        {"OutWithoutExtension", {"--new", "10x10", "Out.json", "--ops", "click 1,1"}, 2, "must be a stage file name ending in .tvp"},
        {"NotSquare", {"--new", "4x5", "OUT", "--ops", "click 1,1"}, 2, "the editor's board is square"},
        {"NoSide", {"--new", "0x0", "OUT", "--ops", "click 1,1"}, 2, "--new takes WxH, each side from 1 to 100"},
        {"SideTooLarge", {"--new", "101x101", "OUT", "--ops", "click 1,1"}, 2, "--new takes WxH"},
        {"InAndNew", {"IN", "--new", "10x10", "OUT", "--ops", "click 1,1"}, 2, "too many arguments"},
        {"NoOut", {"--new", "10x10", "--ops", "click 1,1"}, 2, "expected one argument"},
        // Operations the editor cannot run: errors naming the operation and why.
        {"ClickOffTheBoard", ops("click 10,0"), 1, "op 1 'click 10,0': cell 10,0 is outside the 10 x 10 board"},
        {"ClickOffASmallBoard", {"--new", "4x4", "OUT", "--ops", "click 3,3; click 4,0"}, 1,
         "op 2 'click 4,0': cell 4,0 is outside the 4 x 4 board"},
        {"PasteOffTheBoard", ops("click 1,1; mode select; click 1,1; copy; paste 12,4"), 1,
         "op 5 'paste 12,4': cell 12,4 is outside the 10 x 10 board"},
        {"PasteWithAnEmptyClipboard", ops("click 1,1; mode select; click 1,1; paste 2,4"), 1,
         "op 4 'paste 2,4': the clipboard is empty"},
        {"PasteAfterTheCutWasPasted", ops("click 1,1; mode select; click 1,1; cut; paste 5,5; paste 6,6"), 1,
         "op 6 'paste 6,6': nothing is selected"},
        {"PasteInCreateMode", ops("click 1,1; mode select; click 1,1; copy; mode create; paste 3,3"), 1,
         "op 6 'paste 3,3': paste acts in select mode only"},
        {"DeleteInCreateMode", ops("click 1,1; delete"), 1, "op 2 'delete': delete acts in select mode only"},
        {"DeleteAfterAClickOnAnEmptyCell", ops("click 1,1; mode select; click 1,1; click 5,5; delete"), 1,
         "op 5 'delete': nothing is selected to delete"},
        {"TurnWithNothingSelected", ops("click 1,1; mode select; turn"), 1, "op 3 'turn': nothing is selected to turn"},
        {"UndoWithOneStep", ops("click 1,1; undo"), 1, "op 2 'undo': nothing to undo"},
        {"RedoAtTheNewestStep", ops("click 1,1; click 2,2; redo"), 1, "op 3 'redo': nothing to redo"},
        {"ColourForAWall", ops("kind Disabled; color Red"), 1, "op 2 'color Red': Disabled blocks take no colour"},
        {"KindNotOnThePalette", ops("kind DrawPaint"), 1, "op 1 'kind DrawPaint': the palette has no DrawPaint button"},
        {"ColourNotInThePicker", ops("color Reserved"), 1, "the colour picker has no Reserved"},
        {"RayColourBackToNone", ops("raycolors Red,None,None,None; raycolors None,None,None,None"), 1,
         "op 2 'raycolors None,None,None,None': ray colour 1 cannot go back to None"},
        {"FacingOverriddenByTheLastTurn",
         ops("kind ColorRay; click 1,1; mode select; click 1,1; turn; kind ColorRay Left"), 1,
         "op 6 'kind ColorRay Left': the editor places ColorRay facing Bottom, the way the last one was turned"},
        {"CellOffTheScreen", {"--new", "30x30", "OUT", "--ops", "click 29,29"}, 1,
         "op 1 'click 29,29': cell 29,29 does not show clear of the editor's panels"},
    };
}

class StageToolEditRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(StageToolEditRefusal, SaysWhatAndWhereAndLeavesOutAsItWas) {
    const Refusal& c = GetParam();
    ScratchDir dir;
    const std::string out = (dir / "Out.tvp").string();
    WriteText(out, "the author's old file");
    const std::string in = WriteStage(dir, "In.tvp", StageIn("TovDataHandler_V3", {}));
    std::vector<std::string> args = {"edit"};
    for (const std::string& a : c.args) args.push_back(a == "OUT" ? out : a == "IN" ? in : a);
    const ToolResult r = RunTool(args, dir);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(ReadText(out), "the author's old file");
    if (c.exitCode == 2) {
        EXPECT_NE(r.err.find("usage: bloomlight-stage edit"), std::string::npos) << r.err;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StageToolEditRefusal, ::testing::ValuesIn(Refusals()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- stages to start from

std::vector<PlacedCell> StartingCells() {
    TovUnitInfo_ToSave_V2 ray = V2Cell(T::ColorRay, C::Blue, D::Top, false, true);
    ray.RayDirs = {D::Top, D::None, D::None, D::None};
    return {{2, 2, V2Cell(T::ColorSpread, C::Green, D::None, true)}, {4, 6, ray}, {7, 1, V2Cell(T::Colorable, C::Yellow)}};
}

TovCameraInfo_ToSave StartingCamera() {
    TovCameraInfo_ToSave camera;
    camera.PosX = 4.5f;
    camera.PosY = 12;
    camera.PosZ = -3;
    camera.RotW = 0.9f;
    camera.RotX = 0.43588989f;
    camera.OrthographicSize = 6;
    return camera;
}

std::vector<std::string> StartingCellsWithout(int x, int y) {
    std::vector<Cell> cells;
    for (const PlacedCell& p : StartingCells())
        if (p.x != x || p.y != y)
            cells.push_back({p.x, p.y, p.cell.UnitType, p.cell.UnitColor, p.cell.UnitDirection, p.cell.IsMovable,
                             p.cell.IsRotatable, p.cell.RayDirs, p.cell.MultipleColors});
    return Described(cells);
}

bool SameCamera(const TovCameraInfo_ToSave& a, const TovCameraInfo_ToSave& b) {
    return a.CameraMode == b.CameraMode && a.PosX == b.PosX && a.PosY == b.PosY && a.PosZ == b.PosZ &&
           a.RotW == b.RotW && a.RotX == b.RotX && a.RotY == b.RotY && a.RotZ == b.RotZ &&
           a.IsOrthographic == b.IsOrthographic && a.OrthographicSize == b.OrthographicSize;
}

class StageToolEditInput : public ::testing::TestWithParam<std::string> {};

// A stage in the current format, its JSON or the second format opens with the
// editor's own loaders; the rest of the board and (for the current format) the
// camera come through; IN itself is never touched.
TEST_P(StageToolEditInput, OpensTheStageAndSavesItInTheCurrentFormat) {
    const std::string& kind = GetParam();
    ScratchDir dir;
    const TovStageObject stage = StageIn(kind == "json" ? "TovDataHandler_V3" : kind, StartingCells(), StartingCamera());
    std::string in = WriteStage(dir, "In.tvp", stage);
    if (kind == "json") {
        const ToolResult exported = RunTool({"export", in}, dir);
        ASSERT_EQ(exported.exitCode, 0) << exported.err;
        in = (dir / "In.json").string();
        WriteText(in, exported.out);
    }
    const std::vector<uint8_t> before = ReadBytes(in);
    const std::string out = (dir / "Out.tvp").string();
    const ToolResult r = RunTool({"edit", in, out, "--ops", "mode select; click 2,2; delete"}, dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const TovDataHandler_V3 saved = ReadStage(out);
    EXPECT_EQ(SavedCells(saved), StartingCellsWithout(2, 2));
    if (kind != "TovDataHandler_V2") {
        EXPECT_TRUE(SameCamera(CameraOf(saved), StartingCamera())) << "the stage's own camera is kept";
    }
    EXPECT_EQ(ReadBytes(in), before);
    // Opening records no step: there is nothing to undo.
    const json::Value report = json::Parse(r.out);
    EXPECT_EQ(Count(report, "history"), 0);
    EXPECT_EQ(Count(report, "units"), 2);
}

INSTANTIATE_TEST_SUITE_P(Formats, StageToolEditInput,
                         ::testing::Values("TovDataHandler_V3", "json", "TovDataHandler_V2"),
                         [](const auto& info) { return info.param == "json" ? std::string("Json") : info.param; });

TEST(StageToolEditFiles, ABadInputOrOutputSaysWhyAndWritesNothing) {
    struct Case {
        const char* name;
        std::vector<uint8_t> in;  // empty: no IN file at all
        bool outFolderMissing;
        const char* says;
    };
    const std::vector<uint8_t> good = StageRecords::Encode(StageIn("TovDataHandler_V3", StartingCells()));
    const std::vector<uint8_t> damaged(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    const Case cases[] = {
        {"missing", {}, false, "no such file"},
        {"damaged", damaged, false, ""},
        {"first format", StageRecords::Encode(StageIn("TovDataHandler", StartingCells())), false,
         "the editor opens TovDataHandler_V3 and TovDataHandler_V2 stages; this one is TovDataHandler"},
        {"oldest format", StageRecords::Encode(StageIn("TovDataManager", StartingCells())), false,
         "this one is TovDataManager"},
        {"out in a missing folder", good, true, "The stage was not saved to "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const std::string in = (dir / "In.tvp").string();
        if (!c.in.empty()) WriteBytes(in, c.in);
        const std::string out = c.outFolderMissing ? (dir / "none" / "Out.tvp").string() : (dir / "Out.tvp").string();
        if (!c.outFolderMissing) WriteText(out, "the author's old file");
        const ToolResult r = RunTool({"edit", in, out, "--ops", "click 0,0"}, dir);
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.outFolderMissing ? out : in), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        if (c.outFolderMissing) {
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(out).parent_path()));
        } else {
            EXPECT_EQ(ReadText(out), "the author's old file");
        }
        if (!c.in.empty()) {
            EXPECT_EQ(ReadBytes(in), c.in);
        }
    }
}

// `camera` stores the editor's view as the stage's in-game camera; without
// it a stage keeps the camera it came with. Opening a stage shows its camera.
TEST(StageToolEditCamera, TheViewIsStoredOnlyWhenCaptured) {
    ScratchDir dir;
    auto edit = [&](const std::string& in, const char* name, const char* ops) {
        const std::string out = (dir / name).string();
        std::vector<std::string> args = {"edit"};
        if (in.empty())
            args.insert(args.end(), {"--new", "10x10"});
        else
            args.push_back(in);
        args.insert(args.end(), {out, "--ops", ops});
        const ToolResult r = RunTool(args, dir);
        EXPECT_EQ(r.exitCode, 0) << name << ": " << r.err;
        return r.exitCode == 0 ? CameraOf(ReadStage(out)) : TovCameraInfo_ToSave{};
    };
    const TovCameraInfo_ToSave preset = edit("", "Plain.tvp", "click 1,1");
    const TovCameraInfo_ToSave view = edit("", "View.tvp", "click 1,1; camera");
    const TovCameraInfo_ToSave closer = edit("", "Closer.tvp", "zoom in; camera");
    EXPECT_FALSE(SameCamera(preset, view)) << "the editor's view is not the in-game preset";
    EXPECT_FALSE(SameCamera(view, closer)) << "zooming moves the view that is captured";
    EXPECT_TRUE(SameCamera(edit("", "Again.tvp", "camera; click 2,2"), view)) << "the same view, the same camera";

    const std::string in = WriteStage(dir, "In.tvp", StageIn("TovDataHandler_V3", StartingCells(), StartingCamera()));
    EXPECT_TRUE(SameCamera(edit(in, "Kept.tvp", "click 0,0"), StartingCamera()));
    EXPECT_TRUE(SameCamera(edit(in, "Shown.tvp", "camera"), StartingCamera())) << "the stage opens in its own view";
    EXPECT_FALSE(SameCamera(edit(in, "Moved.tvp", "zoom out; camera"), StartingCamera()));
}

TEST(StageToolEditHelp, ListsEditAndItsUsage) {
    ScratchDir dir;
    const ToolResult help = RunTool({"help"}, dir);
    EXPECT_NE(help.out.find("edit IN|--new NxN OUT.tvp --ops \"OPS\""), std::string::npos) << help.out;
    const ToolResult usage = RunTool({"edit", "--help"}, dir);
    EXPECT_EQ(usage.exitCode, 0);
    EXPECT_NE(usage.out.find("usage: bloomlight-stage edit"), std::string::npos) << usage.out;
}

}  // namespace
}  // namespace stagetooltest
#endif
