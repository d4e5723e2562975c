/*
 * Owns the open browser and passes its result to the caller's callback. A finished browser moves
 * from m_FileBrowser to m_Retired, and OnGUI frees it once drawing is over.
 */
#include "editor/TovFileBrowser.h"

#include "platform/Engine.h"

void TovFileBrowser::Awake() {
    thisMetalGUISkin.window.a = 1;  // the board must not show through the lists
    m_directoryImage.icon = "Folder";
    m_directoryImage.iconColor = {0.98f, 0.80f, 0.38f, 1};
    m_fileImage.icon = "File";
    m_fileImage.iconColor = {0.86f, 0.90f, 0.96f, 1};
    if (!m_LastDir) m_LastDir = engine().application().streamingAssetsPath;
}

void TovFileBrowser::ShowBrowser(FileBrowser::eFileBrowserMode mode, FileBrowser::FinishedCallback callBack) {
    // The dropped browser's callback is not run.
    if (m_FileBrowser) m_Retired = std::move(m_FileBrowser);  // an open browser is dropped
    auto browser = std::make_unique<FileBrowser>(
        kWindowRect, kFilePattern, mode,
        [this](const std::optional<std::string>& path, const std::optional<std::string>& lastDir) {
            FileSelectedCallback(path, lastDir);
        },
        m_LastDir.value_or(""));
    browser->SetDirectoryImage(m_directoryImage);
    browser->SetFileImage(m_fileImage);
    m_LoadOrSaveCallBack = std::move(callBack);
    m_FileBrowser = std::move(browser);
}

void TovFileBrowser::FileSelectedCallback(const std::optional<std::string>& path,
                                          const std::optional<std::string>& lastDir) {
    // The call may come from inside this browser's own OnGUI, so it is moved, not destroyed. That
    // also empties m_FileBrowser, so a ShowBrowser call from the callback leaves m_Retired alone.
    m_Retired = std::move(m_FileBrowser);
    m_FilePath = path;
    m_LastDir = lastDir;
    // The caller's callback may open the next browser at once.
    FileBrowser::FinishedCallback callback = m_LoadOrSaveCallBack;
    // Runs the local copy, since ShowBrowser would overwrite the member during the call.
    if (callback) callback(path, lastDir);
}

void TovFileBrowser::OnGUI() {
    platform::Gui::SetSkin(thisMetalGUISkin);
    if (FileBrowser* browser = m_FileBrowser.get()) browser->OnGUI();
    m_Retired.reset();
}
