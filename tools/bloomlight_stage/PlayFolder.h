#pragma once
// PlayFolder: the private folder `play` gives the game for the one stage file
// it reads ("bloomlight-play-XXXXXX" under the temp directory). It is removed
// on every way out: a normal end or an error (the destructor), and every
// signal the process can catch (a handler removes it, then the signal takes
// its usual course). A folder a SIGKILL left behind is removed by the next
// play: each play holds a lock on its folder while it runs, so a folder no
// one holds, older than a minute, is litter.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace stagetool {

class PlayFolder {
public:
    // Throws ToolError when the folder cannot be made. One at a time.
    PlayFolder();
    ~PlayFolder();
    PlayFolder(const PlayFolder&) = delete;
    PlayFolder& operator=(const PlayFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    // Writes the stage file the game reads; throws ToolError.
    void WriteStage(const std::vector<uint8_t>& bytes) const;

    // Removes folders that plays killed beyond catching left behind.
    static void RemoveLeftovers(const std::filesystem::path& tempFolder);

private:
    std::filesystem::path m_path;
    std::filesystem::path m_stage;
    int m_lockFd = -1;
};

}  // namespace stagetool
