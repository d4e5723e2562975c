// The editor's file browser: real folders read through the engine layer,
// its lists and filter, its window driven by the pointer, the name checks,
// and the command bar's save and load through it.
#include <fstream>

#include "editor/FileBrowser.h"
#include "platform/GuiContext.h"
#include "platform/Directories.h"
#include "stagedata/TovDataHandler_V3.h"
#include "stagedata/StageRecords.h"
#include "platform/Files.h"
#include "tests/editor/EditorFixture.h"

using namespace editortest;
using Mode = FileBrowser::eFileBrowserMode;

namespace {

// The stream is a temporary, so the file is written and closed by the end of the statement. The
// folder must exist already: a stream that fails to open reports nothing here, and the file would
// simply be absent.
void Touch(const fs::path& file) { std::ofstream(file) << "x"; }

// A folder holding stage files, other files and subfolders, in no useful order.
fs::path MakeFolder(const fs::path& root) {
    // The two folders are made out of order on purpose, "sub" before "Alpha", so a sorted listing
    // cannot come from creation order.
    fs::create_directories(root / "sub");
    fs::create_directories(root / "Alpha");
    // Four names end in ".tvp". Stage_2 and Stage_10 tell number order from text order, the two
    // spellings of stage_1 differ only in case (so the file system must keep both), and
    // "a.tvp.bak" holds the extension without ending in it.
    for (const char* name : {"Stage_10.tvp", "notes.txt", "Stage_2.tvp", "stage_1.tvp", "Stage_1.tvp", "a.tvp.bak"})
        Touch(root / name);
    return root;
}

// What a browser handed to its finished callback. The count tells "never called" from "called
// without a path", since the optionals are empty in both cases.
struct Finished {
    int calls = 0;
    std::optional<std::string> path, dir;
};

// The returned callback writes through a reference, so the record has to outlive every call of it.
// Tests that build their own browser therefore declare the record first.
FileBrowser::FinishedCallback Record(Finished& f) {
    return [&f](const std::optional<std::string>& path, const std::optional<std::string>& dir) {
        ++f.calls;
        f.path = path;
        f.dir = dir;
    };
}

}  // namespace

TEST(Wildcards, MatchWholeNames) {
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    // A star may stand for nothing, so ".tvp" matches "*.tvp", while a question mark takes exactly
    // one character, so "Stage_12.tvp" fails "Stage_?.tvp". "aXXbYYb" against "a*b" needs the star
    // to reach past the first b: stopping there would leave "YYb" unmatched.
    const Case cases[] = {
        {"Stage_1.tvp", "*.tvp", true},      {"Stage_1.TVP", "*.tvp", false}, {"a.tvp.bak", "*.tvp", false},
        {".tvp", "*.tvp", true},             {"tvp", "*.tvp", false},         {"Stage_1.tvp", "Stage_?.tvp", true},
        {"Stage_12.tvp", "Stage_?.tvp", false}, {"abc", "*", true},            {"", "*", true},
        {"", "?", false},                    {"a*b", "a*b", true},            {"aXXbYYb", "a*b", true},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::MatchesWildcard(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
}

// Adds nothing to the fixture but a suite name of its own, which also goes into the name of each
// test's scratch folder.
class Browser : public Editor {};

TEST_F(Browser, ListsFoldersFirstThenMatchingFilesThenTheOthersSorted) {
    const fs::path root = MakeFolder(scratch / "stages");
    FileBrowser b({400, 10, 700, 500}, "*.tvp", Mode::Open, nullptr, root.string());
    EXPECT_TRUE(host.LogContains("Last path found :\n" + root.string()));
    EXPECT_TRUE(host.LogContains("ReadDirectoryContents\n"));
    EXPECT_EQ(b.CurrentDirectory(), root.string());
    EXPECT_EQ(b.m_Directories, (std::vector<std::string>{"Alpha", "sub"}));
    // Digits compare as numbers and case only breaks ties: 1, 1, 2, 10, with the capital first. A
    // plain byte sort would give Stage_1, Stage_10, Stage_2, stage_1.
    EXPECT_EQ(b.m_Files, (std::vector<std::string>{"Stage_1.tvp", "stage_1.tvp", "Stage_2.tvp", "Stage_10.tvp"}));
    EXPECT_EQ(b.m_NonMatchingFiles, (std::vector<std::string>{"a.tvp.bak", "notes.txt"}));
    // The pattern applies to files only; "Alpha" and "sub" do not match "*.tvp" and are still
    // listed as ordinary folders.
    EXPECT_TRUE(b.m_NonMatchingDirectories.empty());
    // The list with images runs parallel to m_Files, so its size is asserted before index 3 is
    // read.
    ASSERT_EQ(b.m_FilesWithImages.size(), 4u);
    EXPECT_EQ(b.m_FilesWithImages[3].text, "Stage_10.tvp");
    EXPECT_EQ(b.m_FilesWithImages[3].image.icon, "File");
    EXPECT_EQ(b.m_DirectoriesWithImages[0].image.icon, "Folder");
    EXPECT_EQ(b.m_TitleCaption, "Choose file to open");

    // Without a filter every file is a match, with an error line.
    b.SetSelectionPattern("");
    EXPECT_TRUE(host.LogContains("SelectionPattern == null"));
    // The four matches plus the two files that were set aside before; the lists are rebuilt by the
    // time the setter returns, with no frame in between.
    EXPECT_EQ(b.m_Files.size(), 6u);
    EXPECT_TRUE(b.m_NonMatchingFiles.empty());
}

TEST_F(Browser, ThePathRowClimbsToTheAncestorThatEndsWithThePartClicked) {
    const fs::path deep = scratch / "a" / "b" / "c";
    fs::create_directories(deep);
    FileBrowser b({400, 10, 700, 500}, "*.tvp", Mode::Open, nullptr, deep.string());
    const std::vector<std::string>& parts = b.m_CurrentDirectoryParts;
    // The path ends in a/b/c, so counting back from the end, size - 1 is "c", size - 2 is "b" and
    // size - 3 is "a". Four parts, the leading empty one included, keep that index valid.
    ASSERT_GE(parts.size(), 4u);
    EXPECT_EQ(parts.front(), "") << "the path starts with the separator";
    EXPECT_EQ(parts.back(), "c");
    b.OnPathPartClicked(static_cast<int>(parts.size()) - 3);  // "a"
    EXPECT_EQ(b.CurrentDirectory(), deep.string()) << "the switch waits for the next repaint";
    // Does by hand what the next repaint would do, since no window is drawn in this test.
    b.SwitchDirectoryNow();
    EXPECT_EQ(b.CurrentDirectory(), (scratch / "a").string());
    EXPECT_EQ(b.m_Directories, (std::vector<std::string>{"b"}));
    // Part 0 is the empty text before the first separator, which stands for the root. The root
    // itself then splits into that single part, not into two.
    b.OnPathPartClicked(0);
    b.SwitchDirectoryNow();
    EXPECT_EQ(b.CurrentDirectory(), "/");
    EXPECT_EQ(b.m_CurrentDirectoryParts, (std::vector<std::string>{""}));
}

TEST_F(Browser, AFolderThatCannotBeReadIsReportedAndChangesNothing) {
    const fs::path root = MakeFolder(scratch / "stages");
    FileBrowser b({400, 10, 700, 500}, "*.tvp", Mode::Open, nullptr, root.string());
    // A selection made beforehand, to show that the failed switch does not reset it.
    b.m_SelectedFileIndex = 1;
    fs::remove_all(root / "sub");  // gone since the listing was read
    // Index 1 is "sub" in the sorted list {Alpha, sub}, the folder just deleted from disk.
    b.DirectoryDoubleClickCallback(1);
    b.SwitchDirectoryNow();
    EXPECT_EQ(b.CurrentDirectory(), root.string());
    // The old listing stays whole, so it still names "sub" although that folder is gone.
    EXPECT_EQ(b.m_Directories, (std::vector<std::string>{"Alpha", "sub"}));
    EXPECT_EQ(b.m_SelectedFileIndex, 1);
    EXPECT_NE(b.m_Message.find("Cannot open this folder"), std::string::npos) << b.m_Message;
    // A remembered folder that no longer exists opens the working directory.
    FileBrowser fresh({400, 10, 700, 500}, "*.tvp", Mode::Open, nullptr, (root / "sub").string());
    EXPECT_TRUE(host.LogContains("Last path is not found or don't exist:\n" + (root / "sub").string()));
    EXPECT_EQ(fresh.CurrentDirectory(), platform::CurrentDirectory());
}

TEST_F(Browser, TypedNamesAreCheckedBeforeTheBrowserFinishes) {
    const fs::path root = MakeFolder(scratch / "stages");
    struct Case {
        std::string name;
        bool accepted;
        const char* says;  // part of the message when refused
    };
    // The limit counts the name with its extension: 251 + 4 = 255 bytes pass and 252 + 4 = 256 do
    // not. A name that already ends in ".tvp" is not charged for it twice. Anything with a folder
    // part is refused, be it relative, absolute or just "..", and so is the name of an existing
    // folder.
    const Case cases[] = {
        {"Stage_9", true, ""},
        {"Stage_9.tvp", true, ""},
        {std::string(251, 'n'), true, ""},  // 255 bytes with ".tvp"
        {std::string(251, 'n') + ".tvp", true, ""},
        {std::string(252, 'n'), false, "too long"},
        {"   ", false, "Type a file name"},
        {"../outside", false, "without folders"},
        {"sub/inner", false, "without folders"},
        {"/tmp/elsewhere", false, "without folders"},
        {"..", false, "without folders"},
        {"bad\tname", false, "control characters"},
        {"sub", false, "is a folder"},
    };
    for (const Case& c : cases) {
        // Cut to 40 characters so the very long names do not flood the failure output.
        SCOPED_TRACE(c.name.substr(0, 40));
        Finished f;
        // Each case gets a new browser, because an accepted name finishes the one it was typed
        // into and a refused one leaves a message behind.
        FileBrowser b({400, 10, 700, 500}, "*.tvp", Mode::Save, Record(f), root.string());
        EXPECT_EQ(b.m_TitleCaption, "Save as");
        b.m_FileNameInputed = c.name;
        b.OnOpenOrSaveButtonClicked();
        if (c.accepted) {
            EXPECT_EQ(f.calls, 1);
            // The callback gets the name as typed: "Stage_9" arrives without an extension, which
            // the command bar adds later when it saves.
            EXPECT_EQ(f.path, (root / c.name).string());
            EXPECT_EQ(f.dir, root.string());
        } else {
            EXPECT_EQ(f.calls, 0);
            EXPECT_NE(b.m_Message.find(c.says), std::string::npos) << b.m_Message;
        }
    }
}

TEST_F(Browser, ConfirmWithoutANameEntersTheSelectedFolderOrSaysTheNameIsEmpty) {
    const fs::path root = MakeFolder(scratch / "stages");
    Finished f;
    FileBrowser open({400, 10, 700, 500}, "*.tvp", Mode::Open, Record(f), root.string());
    EXPECT_FALSE(open.IsConfirmEnabled());
    // The handler is called directly although the button is disabled, so it has to cope with an
    // empty name and no selected folder by itself.
    open.OnOpenOrSaveButtonClicked();
    EXPECT_TRUE(host.LogContains("FileName is empty\n"));
    open.m_SelectedDirectoryIndex = 1;
    EXPECT_TRUE(open.IsConfirmEnabled());
    // With no name but a selected folder, confirming moves into that folder instead of finishing,
    // which is why the callback count is still 0 further down.
    open.OnOpenOrSaveButtonClicked();
    EXPECT_TRUE(host.LogContains("Move to folder : \nsub"));
    open.SwitchDirectoryNow();
    EXPECT_EQ(open.CurrentDirectory(), (root / "sub").string());
    // The index belonged to the old folder's list, so it must not survive the move.
    EXPECT_EQ(open.m_SelectedDirectoryIndex, -1);
    EXPECT_EQ(f.calls, 0);
    open.OnCancelClicked();
    open.OnCancelClicked();
    EXPECT_EQ(f.calls, 1) << "a browser finishes once";
    // Empty optionals are how the callback learns of a cancel.
    EXPECT_FALSE(f.path);
    EXPECT_FALSE(f.dir);
}

TEST_F(Browser, TheWindowStaysWholeOnSmallScreens) {
    FileBrowser b({400, 10, 700, 500}, "*.tvp", Mode::Open, nullptr, scratch.string());
    struct Case {
        float w, h;
        platform::Rect expected;
    };
    // The window keeps a margin of 10. At 800 wide it slides left, 800 - 10 - 700 = 90, and keeps
    // its size; at 640x480 it no longer fits and shrinks to 640 - 20 = 620 by 480 - 20 = 460.
    const Case cases[] = {{1280, 720, {400, 10, 700, 500}}, {800, 600, {90, 10, 700, 500}}, {640, 480, {10, 10, 620, 460}}};
    for (const Case& c : cases) EXPECT_EQ(b.FitToScreen(c.w, c.h), c.expected) << c.w << "x" << c.h;
}

// The window as the author uses it: rows found on the screen, clicks and
// double clicks through the pointer, a folder switch after the next repaint.
TEST_F(Browser, ThePointerSelectsEntersAndChoosesThroughTheWindow) {
    const fs::path root = MakeFolder(scratch / "stages");
    // ShowBrowser starts in the last folder used, so setting it here decides what the window
    // lists.
    browser->m_LastDir = root.string();
    Finished f;
    browser->ShowBrowser(Mode::Open, Record(f));
    host.Step();
    // Borrowed from the browser component, so it is good only while the window is open; the checks
    // after the final double click go through the component instead.
    FileBrowser* b = browser->m_FileBrowser.get();
    ASSERT_NE(b, nullptr);
    // Rows from the top of the list: Alpha, sub, then the matching files.
    const platform::Rect window = b->FitToScreen(1280, 720);
    // These offsets and the spacing of 4 repeat the window's own layout. If that layout changes,
    // they must follow, or the clicks land on other rows.
    const float listTop = window.y + 30 + 8 + 28 + 6, rowStep = GUIListx::RowHeight(GUIListx::ListItemStyle()) + 4;
    // Turns a row number into a mouse position. GUI coordinates run down from the top and the
    // mouse's run up from the bottom, hence 720 minus. Half a step less 2 is half the row height,
    // so the point is the middle of the row and not of the gap below it.
    auto row = [&](int i) { return Vector2{window.x + 60, 720 - (listTop + rowStep * i + rowStep / 2 - 2)}; };
    auto click = [&](Vector2 p) {
        host.Click(p.x, p.y);
    };

    // Two folders come first, so row 3 is file index 3 - 2 = 1.
    click(row(3));  // stage_1.tvp: selects and fills the name field
    EXPECT_EQ(b->m_SelectedFileIndex, 1);
    EXPECT_EQ(b->m_FileNameInputed, "stage_1.tvp");
    EXPECT_TRUE(host.LogContains("FileSelectCallback - \nNumber : 1 / FileName : stage_1.tvp"));

    click(row(1));  // sub: selects it and clears the file selection
    EXPECT_EQ(b->m_SelectedDirectoryIndex, 1);
    EXPECT_EQ(b->m_SelectedFileIndex, -1);
    click(row(1));  // the second click of a double click enters it...
    EXPECT_EQ(b->CurrentDirectory(), root.string()) << "...not while the click is being handled";
    // The repaint in this frame carries out the switch that the double click asked for.
    host.Step();
    EXPECT_EQ(b->CurrentDirectory(), (root / "sub").string());
    EXPECT_TRUE(b->m_Directories.empty());

    // Up again with the path row's button of the parent, then double-click a file.
    b->OnPathPartClicked(static_cast<int>(b->m_CurrentDirectoryParts.size()) - 2);
    host.Step();
    ASSERT_EQ(b->CurrentDirectory(), root.string());
    host.StepFrames(30);  // no double click across the two folders
    // Row 4 is file index 2, "Stage_2.tvp". The first click selects it and the second finishes the
    // browser.
    click(row(4));
    click(row(4));
    EXPECT_EQ(f.calls, 1);
    EXPECT_EQ(f.path, (root / "Stage_2.tvp").string());
    EXPECT_TRUE(host.LogContains("FileDoubleClickCallback - \nNumber : 2 / FileName : Stage_2.tvp"));
    EXPECT_FALSE(browser->IsOpen());
    EXPECT_EQ(browser->m_LastDir, root.string());
    host.Step();
}

TEST_F(Browser, ACancelledBrowserLeavesTheBoardAndTheModeAndOpensTheWorkingFolderNext) {
    ClickCell({3, 3});
    // A mode other than the starting one, so that getting it back shows the earlier mode was
    // restored and not merely reset to create mode.
    input->SetInputMode(eInputMode::eSelectUnit);
    bar->SaveDataToFile();
    EXPECT_EQ(input->NowInputMode, eInputMode::eBlocked);
    ASSERT_TRUE(browser->IsOpen());
    // A cancel still runs the command bar's handler, with no path; that is what logs the short
    // path and unblocks the input.
    browser->m_FileBrowser->OnCancelClicked();
    EXPECT_EQ(input->NowInputMode, eInputMode::eSelectUnit);
    EXPECT_TRUE(host.LogContains("Path is too short : "));
    EXPECT_EQ(OccupiedCells(), (std::vector<TovPoint2D>{{3, 3}}));
    // No folder is remembered after a cancel, so the load below starts in the working directory.
    EXPECT_FALSE(browser->m_LastDir);
    bar->LoadDataFromFile();
    ASSERT_TRUE(browser->IsOpen());
    EXPECT_EQ(browser->m_FileBrowser->CurrentDirectory(), platform::CurrentDirectory());
    browser->m_FileBrowser->OnCancelClicked();
}

TEST_F(Browser, SavingAddsTheExtensionAndLoadingBringsTheBoardBack) {
    ClickCell({1, 2});
    ClickCell({7, 4});
    bar->SaveDataToFile();
    ASSERT_TRUE(browser->IsOpen());
    // No frame runs between this and the confirm, so the new folder has to count for the saved
    // path at once.
    browser->m_FileBrowser->SetCurrentDirectory(scratch.string());
    browser->m_FileBrowser->m_FileNameInputed = "Stage_9";
    browser->m_FileBrowser->OnOpenOrSaveButtonClicked();
    const fs::path saved = scratch / "Stage_9.tvp";
    EXPECT_TRUE(host.LogContains("File Path don't end with .tvp\n" + (scratch / "Stage_9").string() + " / Add .tvp"));
    ASSERT_TRUE(fs::exists(saved));
    auto bytes = platform::ReadFileBytes(saved);
    ASSERT_TRUE(bytes);
    // Decoding the bytes shows that the board itself was written; the file's existence alone would
    // not.
    const auto stage = StageRecords::DecodeAs<TovDataHandler_V3>(*bytes);
    ASSERT_TRUE(stage.SavedGridInfo);
    EXPECT_EQ(stage.SavedGridInfo->CellCount(), 2u);
    EXPECT_NE(stage.SavedGridInfo->Get(7, 4), nullptr);

    // The board is emptied and given a unit the file does not hold. Its absence after the load
    // shows that loading replaces the board instead of adding to it.
    TovUnitManager::Instance->RemoveAllUnit();
    ClickCell({5, 5});
    bar->OnLoadBrowserClosed(saved.string());
    EXPECT_EQ(OccupiedCells(), (std::vector<TovPoint2D>{{1, 2}, {7, 4}}));
    EXPECT_EQ(bar->LastLoadedFileName, "Stage_9.tvp");
    EXPECT_EQ(bar->LastLoadedFilePath, saved.string());
}

TEST_F(Browser, ADamagedOrMissingFileLeavesTheBoardAsItWas) {
    ClickCell({4, 4});
    std::ofstream(scratch / "broken.tvp") << "not a stage";
    // The first file can be read but not decoded, and the second cannot be read at all. Both must
    // fail before the board is touched.
    for (const fs::path& file : {scratch / "broken.tvp", scratch / "missing.tvp"}) {
        SCOPED_TRACE(file.filename().string());
        bar->OnLoadBrowserClosed(file.string());
        EXPECT_EQ(OccupiedCells(), (std::vector<TovPoint2D>{{4, 4}}));
        EXPECT_TRUE(bar->LastLoadedFilePath.empty());
    }
}

// The selection lists on their own, in a GUI pass fed like the back-ends feed it.
TEST(SelectionLists, RowsAnswerClicksAndDoubleClicksAsTheirFormSays) {
    platform::GuiContext gui;
    platform::Input input;
    constexpr int kHeight = 720;
    std::vector<std::string> texts{"one", "two", "three"};
    std::vector<GUIContent> rows{{"one", {}}, {"two", {}}, {"three", {}}};
    int textSelected = -1, rowSelected = -1;
    std::vector<int> textDouble, rowDouble, rowClick;
    // One GUI pass. Each list returns the new selection, which is fed back in on the next pass.
    // The two areas do not overlap, so x = 50 reaches only the text list and x = 450 only the list
    // with images.
    auto frame = [&] {
        input.NewFrame();
        gui.BeginFrame(input, 1280, kHeight, 1.0 / 60.0);
        platform::Gui::BeginArea({0, 0, 300, 400});
        textSelected = GUIListx::SelectionList(textSelected, texts, [&](int i) { textDouble.push_back(i); });
        platform::Gui::EndArea();
        platform::Gui::BeginArea({400, 0, 300, 400});
        rowSelected = GUIListx::SelectionList(rowSelected, rows, [&](int i) { rowDouble.push_back(i); },
                                              [&](int i) { rowClick.push_back(i); });
        platform::Gui::EndArea();
        gui.EndFrame();
    };
    frame();
    // Where the rows were laid out: one per row height plus spacing, from the area's top.
    const float step = GUIListx::RowHeight(GUIListx::ListItemStyle()) + 4;
    // Moving, pressing and releasing each get their own pass, because the lists react to the down
    // and the up separately. The y is the middle of the row, flipped to the mouse's bottom-up
    // axis.
    auto click = [&](float x, int row) {
        input.MoveMouse(x, kHeight - (row * step + step / 2 - 2));
        frame();
        input.PressMouseButton(0);
        frame();
        input.ReleaseMouseButton(0);
        frame();
    };
    click(50, 1);
    EXPECT_EQ(textSelected, 1);
    EXPECT_TRUE(textDouble.empty());
    click(50, 1);  // a double click: selected again on the down, the callback on the up
    EXPECT_EQ(textDouble, (std::vector<int>{1}));
    click(450, 2);
    EXPECT_EQ(rowSelected, 2);
    EXPECT_EQ(rowClick, (std::vector<int>{2}));
    click(450, 2);  // image rows: the double click's down runs the callback instead of the click
    EXPECT_EQ(rowDouble, (std::vector<int>{2}));
    // Still a single entry, left by the first click.
    EXPECT_EQ(rowClick, (std::vector<int>{2}));
}

TEST_F(Browser, EnterInTheNameFieldSavesAndEscapeCancels) {
    ClickCell({2, 6});
    bar->SaveDataToFile();
    ASSERT_TRUE(browser->IsOpen());
    browser->m_FileBrowser->SetCurrentDirectory(scratch.string());
    // The name field's rectangle is known only once the window has been drawn, so a frame has to
    // run before it is read.
    host.Step();
    const platform::Rect field = browser->m_FileBrowser->m_NameFieldRect;
    ASSERT_GT(field.width, 0);
    // The click gives the field the keyboard; the text typed next goes there.
    host.Click(field.x + field.width / 2, 720 - (field.y + field.height / 2));
    host.engine().input().TypeText("Typed");
    host.Step();
    EXPECT_EQ(browser->m_FileBrowser->m_FileNameInputed, "Typed");
    host.TapKey(platform::KeyCode::Return);
    host.Step();
    EXPECT_FALSE(browser->IsOpen());
    EXPECT_TRUE(fs::exists(scratch / "Typed.tvp"));
    EXPECT_EQ(input->NowInputMode, eInputMode::eCreateUnit);

    bar->LoadDataFromFile();
    ASSERT_TRUE(browser->IsOpen());
    // Nothing was clicked in this new window, so Escape has to work without the name field having
    // the keyboard.
    host.TapKey(platform::KeyCode::Escape);
    EXPECT_FALSE(browser->IsOpen());
    EXPECT_EQ(input->NowInputMode, eInputMode::eCreateUnit);
    EXPECT_EQ(OccupiedCells(), (std::vector<TovPoint2D>{{2, 6}}));
}
