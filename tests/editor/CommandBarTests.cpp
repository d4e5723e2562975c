// The command bar on the real editor scene: its shortcut order, the block
// size fields, the file commands' path checks and memory of the last stage,
// the batch colour conversion, the toggles and the buttons' tooltips.
#include <ctime>

#include "camera/TovCamera.h"
#include "editor/TovEditorManager.h"
#include "editor/TovUIFolding.h"
#include "platform/Files.h"
#include "platform/UiRoot.h"
#include "stagedata/StageRecords.h"
#include "stagedata/TovLegacyColors.h"
#include "tests/editor/EditorFixture.h"

namespace editortest {
namespace {

using platform::KeyCode;

// Adds the helpers these tests share to the Editor fixture: clicks on bar widgets by name, and a
// way to write and read back a stage file without going through the commands under test.
class CommandBar : public Editor {
protected:
    // The centre of a bar widget in pointer pixels (origin bottom-left).
    Vector2 WidgetPixel(const std::string& name) {
        const auto p = driver->WidgetPixel(name);
        // The function returns a value, so gtest's ASSERT macros cannot be used here. A missing
        // widget fails by name, and the caller carries on with the point (0, 0).
        EXPECT_TRUE(p) << name;
        return p.value_or(Vector2{});
    }
    void ClickWidget(const std::string& name) {
        const Vector2 p = WidgetPixel(name);
        host.Click(p.x, p.y);
    }
    void SaveStage(const fs::path& path) {
        // Goes to the data handler directly instead of through OnSaveBrowserClosed, so a test can
        // prepare a file without relying on the command it checks.
        bar->DataHandlerV3.SaveToFile(path.string(), *grid, bar->m_Camera->GetCameraInfo(eCameraMode::InGameIso));
    }
    eUnitColor ColourInFile(const fs::path& path, TovPoint2D cell) {
        auto bytes = platform::ReadFileBytes(path.string());
        EXPECT_TRUE(bytes) << path;
        // EXPECT_TRUE lets the function run on, so this return is what keeps the empty optional
        // from being dereferenced.
        if (!bytes) return eUnitColor::None;
        const auto stage = StageRecords::DecodeAs<TovDataHandler_V3>(*bytes);
        for (const auto& placed : stage.SavedGridInfo->Cells())
            if (placed.x == cell.x && placed.y == cell.y) return placed.cell.UnitColor;
        // A cell that is not in the file gives None, as does a file that cannot be read, so a
        // comparison with a real colour fails in both cases.
        return eUnitColor::None;
    }
};

// Ctrl+Z and Ctrl+Y run before, and besides, the one single-key command of the frame.
TEST_F(CommandBar, CtrlZAndYRunBeforeTheFirstSingleKeyAndOnlyOneSingleKeyRuns) {
    // Two recorded steps: position 0 holds {2, 2} alone, position 1 holds both units.
    Put({2, 2});
    bar->AddStatusToHistory();
    Put({3, 3});
    bar->AddStatusToHistory();
    ASSERT_EQ(HistoryCount(), 2u);
    // Delete and R released together: only the delete runs, so no turn records a step.
    host.engine().input().PressKey(KeyCode::Delete);
    host.engine().input().PressKey(KeyCode::R);
    host.Step();
    // Both releases reach the input before a single Step, so they fall in the same frame and
    // compete for its one single-key command.
    host.engine().input().ReleaseKey(KeyCode::Delete);
    host.engine().input().ReleaseKey(KeyCode::R);
    host.Step();
    // A released R records a step even when it turns nothing, so a count still at 2 shows that the
    // turn did not run.
    EXPECT_EQ(HistoryCount(), 2u) << "R was skipped behind Delete";
    // Ctrl+Z with R released in the same frame: the undo runs, then the turn records a step after it.
    host.PressKey(KeyCode::LeftControl);
    host.engine().input().PressKey(KeyCode::R);
    host.Step();
    host.engine().input().PressKey(KeyCode::Z);
    // Undo acts when Z goes down and the turn when R comes up, so feeding both before one Step
    // puts the two commands in the same frame.
    host.engine().input().ReleaseKey(KeyCode::R);
    host.Step();
    host.ReleaseKey(KeyCode::LeftControl);
    host.engine().input().ReleaseKey(KeyCode::Z);
    host.Step();
    EXPECT_EQ(OccupiedCells(), (std::vector<TovPoint2D>{{2, 2}})) << "the undo went back one step";
    // The undo moves from position 1 to 0, then the turn records its step at position 1 in place
    // of the old one: two steps, position 1. Had the turn run first, the undo would only have
    // taken back the turn's own step and both units would still stand.
    EXPECT_EQ(HistoryCount(), 2u) << "the turn's step replaced the undone one";
    EXPECT_EQ(bar->m_UndoMultiSystem->m_NowPos, 1);
}

// R is the turn key whatever the mode or focus: released in create mode it
// turns nothing but records a step, also when it was typed into a size field.
TEST_F(CommandBar, ReleasingRInCreateModeTurnsNothingButRecordsAStep) {
    // The unit faces Right and is selected, so an R that really turned it would show as a changed
    // direction below.
    Put({2, 2, eUnitType::ColorRay, eUnitColor::Red, false, true, eUnitDirection::Right});
    select->SelectObject(At(2, 2));
    host.TapKey(KeyCode::R);
    EXPECT_EQ(HistoryCount(), 1u);
    EXPECT_EQ(At(2, 2)->UnitInfo.UnitDirection, eUnitDirection::Right);

    // The click gives the field the focus, so that the text typed next goes to it.
    ASSERT_TRUE(driver->ClickWidget(*bar->m_CreateSizeX));
    // The key and the typed character are fed separately. The bar's command comes from the key,
    // while the field sees only the text.
    host.engine().input().PressKey(KeyCode::R);
    host.engine().input().TypeText("r");
    host.engine().input().ReleaseKey(KeyCode::R);
    host.Step();
    EXPECT_EQ(HistoryCount(), 2u) << "typed into the field, R still records a step";
    EXPECT_EQ(bar->m_CreateSizeX->text, "1") << "the size field takes digits only";
    EXPECT_EQ(At(2, 2)->UnitInfo.UnitDirection, eUnitDirection::Right);
}

// With Ctrl, X, C and V act when the key goes down and again when it comes up:
// the second paste finds its cells taken and adds nothing.
TEST_F(CommandBar, CtrlCAndCtrlVActOnTheWayDownAndAgainOnTheWayUp) {
    // The copy source at {1, 1} must be selected before C is pressed, and the pointer must rest on
    // {4, 4} before V, because the paste goes to the hovered cell.
    Put({1, 1});
    input->SetInputMode(eInputMode::eSelectUnit);
    select->SelectObject(At(1, 1));
    Hover({4, 4});
    // The counts below are taken from the log, so it has to hold only what the shortcuts write.
    host.ClearLog();
    host.PressKey(KeyCode::LeftControl);
    host.Step();
    // Each key goes down in one frame and comes up in another while Ctrl stays held, so C and V
    // each get two chances to act.
    for (KeyCode key : {KeyCode::C, KeyCode::V}) {
        host.PressKey(key);
        host.Step();
        host.ReleaseKey(key);
        host.Step();
    }
    host.ReleaseKey(KeyCode::LeftControl);
    host.Step();
    EXPECT_EQ(LogCount("m_NowSelectedObjects.Count : 1"), 2) << "two copies";
    EXPECT_EQ(LogCount("posToPaste : 4/4"), 2) << "two pastes";
    EXPECT_EQ(OccupiedCells(), (std::vector<TovPoint2D>{{1, 1}, {4, 4}}));
    // The cell list alone might not show a surplus unit made for a taken cell, so the units are
    // counted as well.
    EXPECT_EQ(LiveUnits(), 2u);
}

// The history is built as in the undo test above, where LeftControl and Z take {3, 3} off the
// board. Here both units must remain.
TEST_F(CommandBar, RightControlIsNotCtrl) {
    Put({2, 2});
    bar->AddStatusToHistory();
    Put({3, 3});
    bar->AddStatusToHistory();
    host.PressKey(KeyCode::RightControl);
    host.TapKey(KeyCode::Z);
    host.ReleaseKey(KeyCode::RightControl);
    host.Step();
    EXPECT_EQ(OccupiedCells().size(), 2u);
}

// One bad field resets both: 0 x 5 becomes 1 x 1, not 1 x 5. The whole text has to be a number, so
// 2a and 1.5 are refused, though spaces around the digits are allowed, and 99999999999 is refused
// because it does not fit a 32-bit int.
TEST_F(CommandBar, SizeFieldsTakeWholeNumbersFromOneAndOtherwiseBothGoBackToOne) {
    struct Case {
        const char *x, *y;
        bool ok;
        int sizeX, sizeY;
    };
    const Case cases[] = {
        {"4", "2", true, 4, 2},   {"1", "1", true, 1, 1}, {"0", "5", false, 1, 1},  {"5", "0", false, 1, 1},
        {"-3", "2", false, 1, 1}, {"", "2", false, 1, 1}, {"2a", "2", false, 1, 1}, {"3", "1.5", false, 1, 1},
        {" 3", "2 ", true, 3, 2}, {"99999999999", "1", false, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.x) + " x " + c.y);
        // The texts are set directly, which lets entries such as -3 and 2a reach the check even
        // though the field itself takes only digits when typed into.
        bar->m_CreateSizeX->text = c.x;
        bar->m_CreateSizeY->text = c.y;
        // Starts from select mode, so that the switch to create mode after an accepted size, and
        // its absence after a refused one, can both be seen.
        input->SetInputMode(eInputMode::eSelectUnit);
        EXPECT_EQ(bar->CheckCreateSize(), c.ok);
        // Filled in again because a refused check may already have put both texts back to 1, and
        // OnSubmitCreateSize would then be given a valid size.
        bar->m_CreateSizeX->text = c.x;
        bar->m_CreateSizeY->text = c.y;
        bar->OnSubmitCreateSize();
        EXPECT_EQ(create->m_SizeX, c.sizeX);
        EXPECT_EQ(create->m_SizeY, c.sizeY);
        if (!c.ok) {
            EXPECT_EQ(bar->m_CreateSizeX->text, "1");
            EXPECT_EQ(bar->m_CreateSizeY->text, "1");
            EXPECT_EQ(input->NowInputMode, eInputMode::eSelectUnit) << "a refused size changes no mode";
        } else {
            EXPECT_EQ(input->NowInputMode, eInputMode::eCreateUnit);
        }
    }
}

// The size is never submitted here, so the click on the board has to check it by itself. The
// refused 0 x 5 falls back to 1 x 1, and the click still places its one unit.
TEST_F(CommandBar, SizeZeroAndFivePlacesOneUnit) {
    bar->m_CreateSizeX->text = "0";
    bar->m_CreateSizeY->text = "5";
    ClickCell({4, 4});
    EXPECT_EQ(OccupiedCells(), (std::vector<TovPoint2D>{{4, 4}}));
    EXPECT_EQ(bar->m_CreateSizeX->text, "1");
    EXPECT_EQ(bar->m_CreateSizeY->text, "1");
}

TEST_F(CommandBar, CreateModeButtonResetsTheSizeAndSelectModeButtonSelects) {
    // A size other than 1 makes the reset visible, and going to select mode first makes the return
    // to create mode a real change.
    bar->m_CreateSizeX->text = "3";
    ClickWidget("SelectMode");
    EXPECT_EQ(input->NowInputMode, eInputMode::eSelectUnit);
    ClickWidget("CreateMode");
    EXPECT_EQ(input->NowInputMode, eInputMode::eCreateUnit);
    EXPECT_EQ(bar->m_CreateSizeX->text, "1");
}

TEST_F(CommandBar, ShortOrAbsentPathsOnlyWarnAndChangeNothing) {
    Put({1, 1});
    // The empty optional stands for a browser closed without a path, and "ab" for a path that is
    // too short. Both must end in the same warning.
    for (const std::optional<std::string>& path : {std::optional<std::string>{}, std::optional<std::string>{"ab"}}) {
        host.ClearLog();
        bar->OnSaveBrowserClosed(path);
        bar->OnLoadBrowserClosed(path);
        // One warning comes from the save and one from the load. The log is cleared in each round,
        // so the count is 2 both times.
        EXPECT_EQ(LogCount("Path is too short : " + path.value_or("")), 2);
        EXPECT_EQ(OccupiedCells(), (std::vector<TovPoint2D>{{1, 1}}));
    }
    EXPECT_TRUE(fs::is_empty(scratch / "StreamingAssets"));
    EXPECT_EQ(input->NowInputMode, eInputMode::eCreateUnit);
}

TEST_F(CommandBar, SaveAppendsTheExtensionAndLoadRemembersTheStageName) {
    Put({1, 1, eUnitType::ColorSpread, eUnitColor::Blue});
    fs::create_directories(scratch / "any" / "where");
    // The name has no extension, so the save has to add .tvp itself. The checks below also make
    // sure that no second file is left under the bare name.
    const fs::path named = scratch / "any" / "where" / "Stage_07";
    bar->OnSaveBrowserClosed(named.string());
    EXPECT_EQ(LogCount("File Path don't end with .tvp\n" + named.string() + " / Add .tvp"), 1);
    ASSERT_TRUE(fs::exists(named.string() + ".tvp"));
    EXPECT_FALSE(fs::exists(named));

    // Empties the board first, so the unit found at {1, 1} afterwards can only have come from the
    // file.
    TovUnitManager::Instance->RemoveAllUnit();
    bar->OnLoadBrowserClosed(named.string() + ".tvp");
    EXPECT_EQ(OccupiedCells(), (std::vector<TovPoint2D>{{1, 1}}));
    EXPECT_EQ(bar->LastLoadedFileName, "Stage_07.tvp");
    EXPECT_EQ(bar->LastLoadedFilePath, named.string() + ".tvp");

    // A quick save writes that same file.
    Put({5, 5, eUnitType::ColorSpread, eUnitColor::Green});
    // No path is passed here: the quick save reuses the one remembered by the load. The green unit
    // was put down after that load, so finding it in the file proves that the file was written
    // again.
    bar->SaveDataToFile_Force();
    EXPECT_EQ(ColourInFile(named.string() + ".tvp", {5, 5}), eUnitColor::Green);
}

// Unlike Stage_07.tvp in the test above, mine.tvp leaves the stage name empty. The path is
// remembered separately and is still kept in full.
TEST_F(CommandBar, AFileNameWithoutTheWordKeepsThePathForQuickSave) {
    Put({2, 2});
    const fs::path path = scratch / "mine.tvp";
    SaveStage(path);
    bar->OnLoadBrowserClosed(path.string());
    EXPECT_EQ(bar->LastLoadedFileName, "");
    EXPECT_EQ(bar->LastLoadedFilePath, path.string());
}

TEST_F(CommandBar, QuickSaveBeforeAnyLoadOnlyWarns) {
    Put({2, 2});
    bar->SaveDataToFile_Force();
    // With nothing loaded the remembered path is empty and fails the same length check as the
    // browser paths, so the message ends right after the colon.
    EXPECT_EQ(LogCount("Path is too short : "), 1);
    EXPECT_TRUE(fs::is_empty(scratch / "StreamingAssets"));
}

TEST_F(CommandBar, ADamagedFileSaysWhyAndLeavesTheBoardAndTheLastNameAsTheyWere) {
    Put({2, 2});
    const fs::path good = scratch / "Stage_3.tvp";
    SaveStage(good);
    bar->OnLoadBrowserClosed(good.string());
    // Added after the good load, so the board matches no file. A failed load that cleared the
    // board or reloaded Stage_3 would lose this unit.
    Put({4, 4});
    for (const char* bytes : {"", "not a stage file at all"}) {
        const fs::path bad = scratch / "Stage_9.tvp";
        ASSERT_TRUE(platform::WriteFileAtomically(bad.string(), std::string(bytes)));
        // Cleared in each round, so that the message found below belongs to this file and not to
        // the one before.
        bar->LastFileError.clear();
        bar->OnLoadBrowserClosed(bad.string());
        // The current and the old loader are given the same bad file, and neither may touch the
        // board or the remembered name.
        bar->OnLoadOldBrowserClosed(bad.string());
        EXPECT_EQ(OccupiedCells(), (std::vector<TovPoint2D>{{2, 2}, {4, 4}}));
        EXPECT_EQ(bar->LastLoadedFileName, "Stage_3.tvp");
        EXPECT_NE(bar->LastFileError.find("The stage was not loaded from " + bad.string()), std::string::npos);
    }
    bar->OnLoadBrowserClosed((scratch / "missing.tvp").string());
    EXPECT_EQ(OccupiedCells().size(), 2u);
}

// Stages are converted in rising order and written one by one. Stages 1 and 2 keep their new
// colours when stage 3 fails, and stage 4 is never reached.
TEST_F(CommandBar, BatchConversionStopsAtTheFirstFailingFile) {
    const fs::path assets = scratch / "StreamingAssets";
    Put({0, 0, eUnitType::ColorSpread, eUnitColor::Red});
    for (int stage : {1, 2, 4}) SaveStage(assets / ("Stage_" + std::to_string(stage) + ".tvp"));
    ASSERT_TRUE(platform::WriteFileAtomically((assets / "Stage_3.tvp").string(), std::string("damaged")));
    bar->ConvertData_OldToNew2();
    // The expected colour comes from the same conversion table the editor uses, so the test checks
    // which files were converted and not the table itself.
    const eUnitColor converted = TovLegacyColors::ConvertColor_OldToNew(static_cast<int32_t>(eUnitColor::Red));
    EXPECT_EQ(ColourInFile(assets / "Stage_1.tvp", {0, 0}), converted);
    EXPECT_EQ(ColourInFile(assets / "Stage_2.tvp", {0, 0}), converted);
    EXPECT_EQ(ColourInFile(assets / "Stage_4.tvp", {0, 0}), eUnitColor::Red) << "the batch ended at stage 3";
    // The message names the stage file the batch stopped at.
    EXPECT_NE(bar->LastFileError.find("The colour conversion stopped at " + (assets / "Stage_3.tvp").string() + ": "),
              std::string::npos)
        << bar->LastFileError;
    EXPECT_EQ(bar->LastFileError.find("Stage_4"), std::string::npos) << bar->LastFileError;
}

TEST(CommandBarName, SaveFileNameFromTheClockHasNoLeadingZeros) {
    // A tm counts years from 1900 and months from 0, so month 2 is written as 3. Year, month and
    // day run together, then hour and minute after an underscore: 2019, 3, 5 and 9, 7 give
    // 201935_97.
    std::tm t{};
    t.tm_year = 2019 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 9;
    t.tm_min = 7;
    EXPECT_EQ(TovTopUI::MakeSaveFileName(t, "ab"), "201935_97_ab.tvp");
    t.tm_mon = 11;
    t.tm_mday = 31;
    t.tm_hour = 23;
    t.tm_min = 59;
    EXPECT_EQ(TovTopUI::MakeSaveFileName(t, "x"), "20191231_2359_x.tvp");
}

TEST_F(CommandBar, HelpAndGridToggleBackAndForth) {
    ASSERT_TRUE(bar->m_HelpLayer);
    EXPECT_FALSE(bar->m_HelpLayer->activeSelf());
    ClickWidget("Help");
    EXPECT_TRUE(bar->m_HelpLayer->activeSelf());
    ClickWidget("Help");
    EXPECT_FALSE(bar->m_HelpLayer->activeSelf());
    // The starting state is stored rather than assumed. The button flips it, and the direct
    // ToggleGridShow call must bring it back.
    const bool shown = grid->IsPickingPlaneShow;
    ClickWidget("Grid");
    EXPECT_NE(grid->IsPickingPlaneShow, shown);
    bar->ToggleGridShow();
    EXPECT_EQ(grid->IsPickingPlaneShow, shown);
}

TEST_F(CommandBar, NewEmptiesTheBoardAndShiftMovesEveryUnit) {
    Put({2, 2});
    Put({3, 5});
    ClickWidget("ShiftRight");
    // One shift adds 1 to x and leaves y alone: {2, 2} becomes {3, 2} and {3, 5} becomes {4, 5}.
    EXPECT_EQ(OccupiedCells(), (std::vector<TovPoint2D>{{3, 2}, {4, 5}}));
    ClickWidget("NewFile");
    EXPECT_TRUE(OccupiedCells().empty());
    EXPECT_EQ(LiveUnits(), 0u);
}

TEST_F(CommandBar, EveryButtonNamesItsCommandInATooltip) {
    struct Case {
        const char* widget;
        const char* says;
    };
    const Case cases[] = {{"Delete", "(Delete)"}, {"Cut", "Ctrl+X"}, {"Undo", "Ctrl+Z"},
                          {"Redo", "Ctrl+Y"},     {"Turn", "(R)"},   {"Save", "Save"}};
    // Only a part of each tooltip is compared, so its other wording may change as long as the
    // shortcut or command name stays.
    for (const Case& c : cases) {
        MoveTo(WidgetPixel(c.widget));
        EXPECT_NE(bar->HoveredTooltip().find(c.says), std::string::npos) << c.widget << ": " << bar->HoveredTooltip();
    }
    // Over a board cell no widget is hovered, so the last button's tooltip must not linger.
    MoveTo(CellPixel({5, 5}));
    EXPECT_EQ(bar->HoveredTooltip(), "");
}

TEST_F(CommandBar, TheBarSlidesInWithTheEditorAndItsTabFoldsItAway) {
    auto* manager = host.engine().FindObjectOfType<TovEditorManager>();
    ASSERT_TRUE(manager && manager->TopUIFold);
    TovUIFolding& fold = *manager->TopUIFold;
    EXPECT_EQ(fold.State, eUIFolidingState::ShowOut);
    // The rectangle is measured from the top of the screen, so y near 0 means fully out, and a
    // yMax below 1 means that even the bar's lower edge has left the screen.
    const float shownTop = fold.m_Anchor->screenRect().y;
    EXPECT_NEAR(shownTop, 0, 1) << "shown out, the bar's top is the screen's";
    ClickWidget("FoldTab");
    EXPECT_EQ(fold.State, eUIFolidingState::FoldingIn);
    host.Step();
    EXPECT_LT(fold.m_Anchor->screenRect().yMax(), 1) << "folded in, the bar is above the screen";
    ClickWidget("FoldTab");
    host.Step();
    EXPECT_NEAR(fold.m_Anchor->screenRect().y, shownTop, 0.5f);
}

}  // namespace
}  // namespace editortest
