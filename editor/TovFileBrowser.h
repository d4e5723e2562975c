#pragma once
// TovFileBrowser: the scene component that opens the editor's file browser,
// one at a time, draws it with the editor's skin in every immediate-mode GUI
// pass and remembers the folder it was closed in for the next opening (after
// a Cancel the next browser starts in the working directory).
#include <memory>
#include <optional>
#include <string>

#include "editor/FileBrowser.h"
#include "platform/Component.h"
#include "platform/Gui.h"

class TovFileBrowser : public platform::Component {
public:
    // The window's place and size as laid out for a 1280 x 720 screen; it
    // moves and shrinks to stay whole on smaller ones.
    static constexpr platform::Rect kWindowRect{400, 10, 700, 500};
    static constexpr const char* kFilePattern = "*.tvp";

    platform::GuiSkin thisMetalGUISkin = platform::GuiSkin::Metal();
    platform::GuiImage m_directoryImage;
    platform::GuiImage m_fileImage;
    std::optional<std::string> m_FilePath;
    // Where the next browser opens; empty: the shipped stages' folder.
    std::optional<std::string> m_LastDir;
    std::unique_ptr<FileBrowser> m_FileBrowser;
    FileBrowser::FinishedCallback m_LoadOrSaveCallBack;

    void Awake() override;
    void OnGUI() override;

    void ShowBrowser(FileBrowser::eFileBrowserMode mode, FileBrowser::FinishedCallback callBack);
    bool IsOpen() const { return m_FileBrowser != nullptr; }
    void FileSelectedCallback(const std::optional<std::string>& path, const std::optional<std::string>& lastDir);

private:
    // A browser that finished during its own drawing lives until that drawing ends.
    std::unique_ptr<FileBrowser> m_Retired;
};
