#pragma once
// FileBrowser: the editor's in-program file browser, drawn in the
// immediate-mode GUI pass. A window shows the current folder as a row of
// buttons (one per ancestor), a scrolling list of its subfolders, the files
// that match the filter (e.g. "*.tvp") and, greyed, the other files, then a
// name field with the Open or Save and Cancel buttons. Listings are read
// through the engine layer, sorted, folders first. A folder that cannot be
// read keeps the browser where it was and says why in the window; a typed
// name that is empty, too long or reaches outside the folder shown is
// refused with a message. The browser finishes exactly once per confirm
// (the button, or Enter in the name field), double-click on a file or Cancel
// (the button, or Escape), through its FinishedCallback.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor/GUIListx.h"
#include "platform/Gui.h"
#include "platform/Math.h"

class FileBrowser {
public:
    enum class eFileBrowserMode : int32_t { Open = 0, Save = 1 };
    // (chosen file's full path, folder shown); both absent on Cancel.
    using FinishedCallback =
        std::function<void(const std::optional<std::string>& filePath, const std::optional<std::string>& lastDirectory)>;

    // The longest file name the file system takes, in bytes.
    static constexpr size_t kMaxFileNameBytes = 255;
    static constexpr int kNameFieldMaxLength = 255;

    eFileBrowserMode m_Mode = eFileBrowserMode::Open;
    std::string m_currentDirectory;
    std::string m_FilePattern;
    platform::GuiImage m_directoryImage;
    platform::GuiImage m_FileImage;
    std::optional<std::string> m_NewDirectory;
    std::vector<std::string> m_CurrentDirectoryParts;
    std::vector<std::string> m_Files;
    std::vector<GUIContent> m_FilesWithImages;
    int32_t m_SelectedFileIndex = -1;
    std::vector<std::string> m_NonMatchingFiles;
    std::vector<GUIContent> m_NonMatchingFilesWithImages;
    int32_t m_SelectedNonMatchingDirectory = -1;
    std::vector<std::string> m_Directories;
    std::vector<GUIContent> m_DirectoriesWithImages;
    int32_t m_SelectedDirectoryIndex = -1;
    std::vector<std::string> m_NonMatchingDirectories;
    std::vector<GUIContent> m_NonMatchingDirectoriesWithImages;
    bool m_CurrentDirectoryMatches = false;
    std::optional<platform::GuiStyle> m_CentredText;
    std::string m_TitleCaption;
    platform::Rect m_ScreenRect;
    platform::Vector2 m_scrollPosition{};
    std::string m_FileNameInputed;
    FinishedCallback m_callback;
    // What the window says about the last thing that went wrong (a folder
    // that cannot be read, a refused name); empty when all is well.
    std::string m_Message;
    // Where the last drawing put the window and its bottom row's controls,
    // in GUI pixels (origin top-left), for tools and tests that point at them.
    platform::Rect m_WindowRect{}, m_NameFieldRect{}, m_ConfirmRect{}, m_CancelRect{};

    FileBrowser(platform::Rect screenRect, std::string filePattern, eFileBrowserMode mode, FinishedCallback callBack,
                const std::string& lastPath);

    const std::string& CurrentDirectory() const { return m_currentDirectory; }
    // Switches at once; an unreadable folder leaves everything as it was.
    void SetCurrentDirectory(const std::string& directory);
    const std::string& SelectionPattern() const { return m_FilePattern; }
    void SetSelectionPattern(const std::string& pattern);
    void SetDirectoryImage(const platform::GuiImage& image);
    void SetFileImage(const platform::GuiImage& image);
    platform::GuiStyle CentredText();

    // Draws the window and handles this frame's GUI event; the host runs it
    // in every immediate-mode GUI pass while the browser is open.
    void OnGUI();

    // --- what the window's controls do (also for tests) ---
    void OnOpenOrSaveButtonClicked();
    void OnCancelClicked();
    void FileSelectCallback(int index);
    void FileDoubleClickCallback(int index);
    void DirectoryDoubleClickCallback(int index);
    void NonMatchingDirectoryDoubleClickCallback(int index);
    // Asks for a switch to the ancestor that ends with path part `index`, at the next repaint.
    void OnPathPartClicked(int index);
    // A switch asked for while handling input takes effect here.
    void SwitchDirectoryNow();
    // Why `name` cannot be used as a file name in the folder shown; nothing when it can.
    std::optional<std::string> CheckFileName(const std::string& name) const;
    // The window's rectangle on a screen of this size: m_ScreenRect, moved and
    // shrunk as needed to stay whole on screen.
    platform::Rect FitToScreen(float screenWidth, float screenHeight) const;
    bool IsConfirmEnabled() const;
    bool IsFinished() const { return m_finished; }

private:
    void ReadDirectoryContents();
    void BuildRows();
    void Finish(const std::optional<std::string>& filePath, const std::optional<std::string>& lastDirectory);
    void DrawPathRow(platform::Rect row);
    void DrawLists(platform::Rect view);
    void DrawBottomRow(platform::Rect row);

    bool m_finished = false;
};
