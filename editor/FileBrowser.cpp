#include "editor/FileBrowser.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/Directories.h"
#include "platform/Engine.h"

namespace {

namespace fs = std::filesystem;
using platform::Gui;
using platform::Rect;

void LogInfo(const std::string& line) {
    if (platform::Engine* engine = platform::Engine::Current()) engine->log().Info(line);
}

void LogWarning(const std::string& line) {
    if (platform::Engine* engine = platform::Engine::Current()) engine->log().Warning(line);
}

// Absolute, without "." or ".." steps and without a trailing separator (but "/" stays "/").
std::string NormalFolder(const std::string& path) {
    std::error_code ec;
    fs::path p = path.empty() ? fs::path(platform::CurrentDirectory()) : fs::path(path);
    if (p.is_relative()) p = fs::path(platform::CurrentDirectory()) / p;
    std::string s = p.lexically_normal().string();
    while (s.size() > 1 && s.back() == platform::kDirectorySeparator) s.pop_back();
    return s.empty() ? std::string(1, platform::kDirectorySeparator) : s;
}

std::vector<std::string> SplitParts(const std::string& directory) {
    if (directory == std::string(1, platform::kDirectorySeparator)) return {""};
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t at = directory.find(platform::kDirectorySeparator, start);
        parts.push_back(directory.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return parts;
}

bool IsBlank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return c == ' ' || c == '\t'; });
}

constexpr float kRowHeight = 28;
constexpr float kGap = 6;
constexpr float kMessageHeight = 20;
constexpr float kTitleHeight = 30;   // the facade's window title bar
constexpr float kPadding = 8;        // and its inner padding
constexpr float kScrollBarRoom = 16;

}  // namespace

FileBrowser::FileBrowser(Rect screenRect, std::string filePattern, eFileBrowserMode mode, FinishedCallback callBack,
                         const std::string& lastPath)
    : m_FilePattern(std::move(filePattern)), m_ScreenRect(screenRect), m_callback(std::move(callBack)) {
    m_directoryImage.icon = "Folder";
    m_FileImage.icon = "File";
    m_FileNameInputed.clear();
    if (platform::DirectoryExists(lastPath)) {
        LogInfo("Last path found :\n" + lastPath);
        SetCurrentDirectory(lastPath);
    } else {
        LogInfo("Last path is not found or don't exist:\n" + lastPath);
    }
    if (m_currentDirectory.empty()) {
        // Not found, or found but unreadable: the working directory, keeping the reason on show.
        const std::string why = m_Message;
        SetCurrentDirectory(platform::CurrentDirectory());
        if (!why.empty() && m_Message.empty()) m_Message = why;
    }
    m_Mode = mode;
    m_TitleCaption = mode == eFileBrowserMode::Open ? "Choose file to open" : "Save as";
}

// ---------------------------------------------------------------- folders

void FileBrowser::SetCurrentDirectory(const std::string& directory) {
    m_NewDirectory = directory;
    SwitchDirectoryNow();
}

void FileBrowser::SwitchDirectoryNow() {
    if (!m_NewDirectory) return;
    const std::string target = NormalFolder(*m_NewDirectory);
    m_NewDirectory.reset();
    if (target == m_currentDirectory) return;
    std::string error;
    if (!platform::DirectoryExists(target) || !platform::ReadDirectory(target, &error)) {
        if (error.empty()) error = "\"" + target + "\" is not a folder";
        m_Message = "Cannot open this folder: " + error;
        LogWarning(m_Message);
        return;  // the browser stays where it was
    }
    m_currentDirectory = target;
    m_scrollPosition = {0, 0};
    m_SelectedDirectoryIndex = m_SelectedFileIndex = m_SelectedNonMatchingDirectory = -1;
    m_Message.clear();
    ReadDirectoryContents();
}

void FileBrowser::ReadDirectoryContents() {
    LogInfo("ReadDirectoryContents\n");
    m_CurrentDirectoryParts = SplitParts(m_currentDirectory);
    std::string error;
    auto listing = platform::ReadDirectory(m_currentDirectory, &error);
    if (!listing) {  // it went away between the check and the read
        m_Message = "Cannot open this folder: " + error;
        listing.emplace();
    }
    m_Directories = listing->directories;
    m_NonMatchingDirectories.clear();
    m_Files.clear();
    m_NonMatchingFiles.clear();
    if (!m_FilePattern.empty()) {
        for (const std::string& file : listing->files)
            (platform::MatchesWildcard(file, m_FilePattern) ? m_Files : m_NonMatchingFiles).push_back(file);
    } else {
        if (platform::Engine* engine = platform::Engine::Current()) engine->log().Error("SelectionPattern == null");
        m_Files = listing->files;
    }
    m_CurrentDirectoryMatches =
        !m_FilePattern.empty() && platform::MatchesWildcard(m_CurrentDirectoryParts.back(), m_FilePattern);
    BuildRows();
}

void FileBrowser::BuildRows() {
    auto rows = [](const std::vector<std::string>& names, const platform::GuiImage& image) {
        std::vector<GUIContent> out;
        out.reserve(names.size());
        for (const std::string& name : names) out.push_back({name, image});
        return out;
    };
    m_DirectoriesWithImages = rows(m_Directories, m_directoryImage);
    m_NonMatchingDirectoriesWithImages = rows(m_NonMatchingDirectories, m_directoryImage);
    m_FilesWithImages = rows(m_Files, m_FileImage);
    m_NonMatchingFilesWithImages = rows(m_NonMatchingFiles, m_FileImage);
}

void FileBrowser::SetSelectionPattern(const std::string& pattern) {
    m_FilePattern = pattern;
    ReadDirectoryContents();
}

void FileBrowser::SetDirectoryImage(const platform::GuiImage& image) {
    m_directoryImage = image;
    BuildRows();
}

void FileBrowser::SetFileImage(const platform::GuiImage& image) {
    m_FileImage = image;
    BuildRows();
}

platform::GuiStyle FileBrowser::CentredText() {
    if (!m_CentredText) {
        platform::GuiStyle style = platform::GuiStyle::Label();
        style.wordWrap = false;
        style.alignment = platform::TextAnchor::MiddleLeft;
        style.fixedHeight = kRowHeight;  // as high as the buttons
        m_CentredText = style;
    }
    return *m_CentredText;
}

void FileBrowser::OnPathPartClicked(int index) {
    const int count = static_cast<int>(m_CurrentDirectoryParts.size());
    if (index < 0 || index >= count) return;
    std::string path;
    for (int i = 0; i <= index; ++i) {
        if (i > 0) path += platform::kDirectorySeparator;
        path += m_CurrentDirectoryParts[static_cast<size_t>(i)];
    }
    m_NewDirectory = path.empty() ? std::string(1, platform::kDirectorySeparator) : path;
}

// ---------------------------------------------------------------- list and button actions

void FileBrowser::FileSelectCallback(int index) {
    if (index < 0 || index >= static_cast<int>(m_Files.size())) return;
    m_FileNameInputed = m_Files[static_cast<size_t>(index)];
    m_Message.clear();
    LogInfo("FileSelectCallback - \nNumber : " + std::to_string(index) + " / FileName : " + m_FileNameInputed);
}

void FileBrowser::FileDoubleClickCallback(int index) {
    if (index < 0 || index >= static_cast<int>(m_Files.size())) return;
    const std::string& name = m_Files[static_cast<size_t>(index)];
    LogInfo("FileDoubleClickCallback - \nNumber : " + std::to_string(index) + " / FileName : " + name);
    Finish(platform::JoinPath(m_currentDirectory, name), m_currentDirectory);
}

void FileBrowser::DirectoryDoubleClickCallback(int index) {
    if (index < 0 || index >= static_cast<int>(m_Directories.size())) return;
    m_NewDirectory = platform::JoinPath(m_currentDirectory, m_Directories[static_cast<size_t>(index)]);
}

void FileBrowser::NonMatchingDirectoryDoubleClickCallback(int index) {
    if (index < 0 || index >= static_cast<int>(m_NonMatchingDirectories.size())) return;
    m_NewDirectory = platform::JoinPath(m_currentDirectory, m_NonMatchingDirectories[static_cast<size_t>(index)]);
}

std::optional<std::string> FileBrowser::CheckFileName(const std::string& name) const {
    if (IsBlank(name)) return "Type a file name first.";
    if (name == "." || name == ".." || name.find(platform::kDirectorySeparator) != std::string::npos)
        return "Type a name only, without folders: the file goes into the folder shown.";
    if (std::any_of(name.begin(), name.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; }))
        return "A file name cannot hold control characters.";
    // The extension the filter names ("*.tvp" gives ".tvp") is added when it is missing.
    std::string extension;
    if (m_FilePattern.size() > 1 && m_FilePattern[0] == '*' &&
        m_FilePattern.find_first_of("*?", 1) == std::string::npos)
        extension = m_FilePattern.substr(1);
    const bool hasExtension =
        !extension.empty() && name.size() >= extension.size() &&
        name.compare(name.size() - extension.size(), extension.size(), extension) == 0;
    const size_t bytes = name.size() + (hasExtension ? 0 : extension.size());
    if (bytes > kMaxFileNameBytes)
        return "The name is too long: at most " + std::to_string(kMaxFileNameBytes) + " bytes" +
               (extension.empty() ? std::string() : ", with \"" + extension + "\"") + ".";
    if (m_Mode == eFileBrowserMode::Save && platform::DirectoryExists(platform::JoinPath(m_currentDirectory, name)))
        return "\"" + name + "\" is a folder: choose another name.";
    return std::nullopt;
}

void FileBrowser::OnOpenOrSaveButtonClicked() {
    if (!m_FileNameInputed.empty()) {
        if (auto why = CheckFileName(m_FileNameInputed)) {
            m_Message = *why;
            LogWarning("FileBrowser : " + *why);
            return;
        }
        Finish(platform::JoinPath(m_currentDirectory, m_FileNameInputed), m_currentDirectory);
    } else if (m_Mode == eFileBrowserMode::Open && m_SelectedDirectoryIndex >= 0 &&
               m_SelectedDirectoryIndex < static_cast<int>(m_Directories.size())) {
        const std::string& folder = m_Directories[static_cast<size_t>(m_SelectedDirectoryIndex)];
        LogInfo("Move to folder : \n" + folder);
        m_NewDirectory = platform::JoinPath(m_currentDirectory, folder);
    } else {
        LogInfo("FileName is empty\n");
        m_Message = "Type a file name first.";
    }
}

void FileBrowser::OnCancelClicked() { Finish(std::nullopt, std::nullopt); }

void FileBrowser::Finish(const std::optional<std::string>& filePath, const std::optional<std::string>& lastDirectory) {
    if (m_finished) return;
    m_finished = true;
    if (m_callback) m_callback(filePath, lastDirectory);
}

bool FileBrowser::IsConfirmEnabled() const {
    return m_SelectedFileIndex >= 0 || m_SelectedDirectoryIndex >= 0 || !m_FileNameInputed.empty();
}

Rect FileBrowser::FitToScreen(float screenWidth, float screenHeight) const {
    constexpr float kMargin = 10;
    Rect r = m_ScreenRect;
    r.width = std::max(1.f, std::min(r.width, screenWidth - 2 * kMargin));
    r.height = std::max(1.f, std::min(r.height, screenHeight - 2 * kMargin));
    r.x = std::clamp(r.x, kMargin, std::max(kMargin, screenWidth - kMargin - r.width));
    r.y = std::clamp(r.y, kMargin, std::max(kMargin, screenHeight - kMargin - r.height));
    return r;
}

// ---------------------------------------------------------------- drawing

void FileBrowser::OnGUI() {
    if (m_finished) return;
    platform::Engine* engine = platform::Engine::Current();
    const float screenW = engine ? static_cast<float>(engine->screen().width) : m_ScreenRect.xMax();
    const float screenH = engine ? static_cast<float>(engine->screen().height) : m_ScreenRect.yMax();
    const Rect window = FitToScreen(screenW, screenH);
    m_WindowRect = window;
    const bool repaint = Gui::CurrentEvent().type == platform::GuiEventType::Repaint;
    Gui::Window(7001, window, m_TitleCaption, [&](int) {
        const float x = kPadding, w = window.width - 2 * kPadding;
        const float top = kTitleHeight + kPadding, bottom = window.height - kPadding;
        const Rect pathRow{x, top, w, kRowHeight};
        const Rect bottomRow{x, bottom - kRowHeight, w, kRowHeight};
        const Rect message{x, bottomRow.y - kGap - kMessageHeight, w, kMessageHeight};
        const float listTop = pathRow.yMax() + kGap;
        const Rect view{x, listTop, w, std::max(kRowHeight, message.y - kGap - listTop)};
        DrawPathRow(pathRow);
        if (!m_finished) DrawBottomRow(bottomRow);
        if (m_finished) return;
        if (!m_Message.empty()) {
            platform::GuiStyle style = platform::GuiStyle::Label();
            style.wordWrap = false;
            style.textColor = platform::Color{1.0f, 0.72f, 0.62f, 1};
            Gui::Label(message, m_Message, style);
        }
        DrawLists(view);
    });
    // Escape closes the window as Cancel does.
    if (!m_finished && engine && engine->input().GetKeyDown(platform::KeyCode::Escape)) OnCancelClicked();
    // A switch asked for while handling input waits for a frame without input.
    if (repaint && !m_finished) SwitchDirectoryNow();
}

void FileBrowser::DrawPathRow(Rect row) {
    const int count = static_cast<int>(m_CurrentDirectoryParts.size());
    if (count == 0) return;
    const platform::GuiStyle button = platform::GuiStyle::Button();
    const platform::GuiStyle label = CentredText();
    auto shown = [](const std::string& part) { return part.empty() ? std::string(1, platform::kDirectorySeparator) : part; };
    std::vector<float> widths;
    for (int i = 0; i < count - 1; ++i)
        widths.push_back(std::max(28.f, Gui::CalcSize(shown(m_CurrentDirectoryParts[static_cast<size_t>(i)]), button).x));
    const std::string& last = m_CurrentDirectoryParts.back();
    const float lastWidth = Gui::CalcSize(last, label).x;
    const float ellipsisWidth = Gui::CalcSize("...", label).x;
    // A deep folder keeps its first button and as many of the nearest ones as fit.
    int firstNear = 1;
    auto needed = [&](int from) {
        float total = lastWidth + (count > 1 ? widths[0] + kGap : 0) + (from > 1 ? ellipsisWidth + kGap : 0);
        for (int i = from; i < count - 1; ++i) total += widths[static_cast<size_t>(i)] + kGap;
        return total;
    };
    while (firstNear < count - 1 && needed(firstNear) > row.width) ++firstNear;
    float cursor = row.x;
    for (int i = 0; i < count - 1; ++i) {
        if (i > 0 && i < firstNear) {
            if (i == 1) {
                Gui::Label({cursor, row.y, ellipsisWidth, row.height}, "...", label);
                cursor += ellipsisWidth + kGap;
            }
            continue;
        }
        const float width = widths[static_cast<size_t>(i)];
        if (Gui::Button({cursor, row.y, width, row.height}, shown(m_CurrentDirectoryParts[static_cast<size_t>(i)]), button))
            OnPathPartClicked(i);
        cursor += width + kGap;
    }
    Gui::Label({cursor, row.y, std::max(0.f, row.xMax() - cursor), row.height}, last, label);
}

void FileBrowser::DrawLists(Rect view) {
    // Lists answer the pointer only inside the visible part of the view.
    const platform::GuiEvent event = Gui::CurrentEvent();
    if ((event.type == platform::GuiEventType::MouseDown || event.type == platform::GuiEventType::MouseUp) &&
        !view.Contains(event.mousePosition))
        Gui::UseEvent();
    const platform::GuiStyle item = GUIListx::ListItemStyle();
    const size_t rows = m_DirectoriesWithImages.size() + m_NonMatchingDirectoriesWithImages.size() +
                        m_FilesWithImages.size() + m_NonMatchingFilesWithImages.size();
    const float rowStep = GUIListx::RowHeight(item) + 4;  // the layout's spacing
    const Rect content{0, 0, std::max(1.f, view.width - kScrollBarRoom), std::max(1.f, rowStep * static_cast<float>(rows))};
    Gui::BeginScrollView(view, m_scrollPosition, content, true, false);

    const int directory = GUIListx::SelectionList(
        m_SelectedDirectoryIndex, m_DirectoriesWithImages, item, [this](int i) { DirectoryDoubleClickCallback(i); },
        nullptr);
    if (directory != m_SelectedDirectoryIndex) {
        m_SelectedDirectoryIndex = directory;
        m_SelectedNonMatchingDirectory = m_SelectedFileIndex = -1;
    }
    const int other = GUIListx::SelectionList(m_SelectedNonMatchingDirectory, m_NonMatchingDirectoriesWithImages, item,
                                              [this](int i) { NonMatchingDirectoryDoubleClickCallback(i); }, nullptr);
    if (other != m_SelectedNonMatchingDirectory) {
        m_SelectedNonMatchingDirectory = other;
        m_SelectedDirectoryIndex = m_SelectedFileIndex = -1;
    }
    const int file = GUIListx::SelectionList(m_SelectedFileIndex, m_FilesWithImages, item,
                                             [this](int i) { FileDoubleClickCallback(i); },
                                             [this](int i) { FileSelectCallback(i); });
    if (m_finished) {
        Gui::EndScrollView();
        return;
    }
    if (file != m_SelectedFileIndex) {
        m_SelectedFileIndex = file;
        m_SelectedDirectoryIndex = m_SelectedNonMatchingDirectory = -1;
    }
    const bool enabled = Gui::IsEnabled();
    Gui::SetEnabled(false);
    GUIListx::SelectionList(-1, m_NonMatchingFilesWithImages, item);
    Gui::SetEnabled(enabled);
    Gui::EndScrollView();
}

void FileBrowser::DrawBottomRow(Rect row) {
    const platform::GuiStyle button = platform::GuiStyle::Button();
    const std::string confirm = m_Mode == eFileBrowserMode::Open ? "Open" : "Save";
    const float confirmWidth = std::max(50.f, Gui::CalcSize(confirm, button).x);
    const float cancelWidth = std::max(50.f, Gui::CalcSize("Cancel", button).x);
    const float autoWidth = std::max(50.f, Gui::CalcSize("Auto", button).x);
    const float rightButtons = confirmWidth + kGap + cancelWidth;
    const float autoRoom = m_Mode == eFileBrowserMode::Save ? autoWidth + kGap : 0;
    const float fieldWidth = std::max(60.f, std::min(400.f, row.width - rightButtons - autoRoom - kGap));
    auto onScreen = [&](Rect r) { return Rect{r.x + m_WindowRect.x, r.y + m_WindowRect.y, r.width, r.height}; };
    const float confirmX = row.xMax() - rightButtons;
    m_NameFieldRect = onScreen({row.x, row.y, fieldWidth, row.height});
    m_ConfirmRect = onScreen({confirmX, row.y, confirmWidth, row.height});
    m_CancelRect = onScreen({confirmX + confirmWidth + kGap, row.y, cancelWidth, row.height});
    bool submitted = false;
    if (Gui::TextField({row.x, row.y, fieldWidth, row.height}, m_FileNameInputed, kNameFieldMaxLength, submitted))
        m_Message.clear();
    if (m_Mode == eFileBrowserMode::Save)
        Gui::Button({row.x + fieldWidth + kGap, row.y, autoWidth, row.height}, "Auto", button);  // no action
    const bool enabled = Gui::IsEnabled();
    Gui::SetEnabled(enabled && IsConfirmEnabled());
    const bool confirmed = Gui::Button({confirmX, row.y, confirmWidth, row.height}, confirm, button);
    Gui::SetEnabled(enabled);
    const bool cancelled =
        Gui::Button({confirmX + confirmWidth + kGap, row.y, cancelWidth, row.height}, "Cancel", button);
    // Enter in the name field confirms as the button does.
    if (confirmed || (submitted && IsConfirmEnabled())) OnOpenOrSaveButtonClicked();
    else if (cancelled) OnCancelClicked();
}
