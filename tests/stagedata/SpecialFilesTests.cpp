// The whole-file reader against what is not a plain file of a sane size: a
// pipe, a device behind a symbolic link, a huge sparse file. Each kind of
// reader (stages, the save, the preferences) refuses them at once, with a
// reason, without blocking and without allocating for them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <condition_variable>
#include <thread>

#include "platform/Files.h"
#include "platform/Preferences.h"
#include "stagedata/SaveRecords.h"
#include "stagedata/StageData.h"

namespace {

namespace fs = std::filesystem;

class SpecialFiles : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "bloomlight-special-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    fs::path dir;
};

// Runs `read` on a FIFO. Should the read block in open, a writer opens the
// FIFO after a bounded wait so that it returns and the test fails instead of hanging.
void ReadFifoBounded(const fs::path& fifo, const std::function<void()>& read, bool& neededRescue) {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    neededRescue = false;
    std::thread rescuer([&] {
        std::unique_lock lock(mutex);
        if (done.wait_for(lock, std::chrono::seconds(5), [&] { return finished; })) return;
        neededRescue = true;
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    });
    read();
    {
        std::lock_guard lock(mutex);
        finished = true;
    }
    done.notify_one();
    rescuer.join();
}

struct Reader {
    const char* kind;
    // True when the read was refused with a reason that mentions `expected`.
    std::function<bool(const fs::path&, const std::string& expected)> refuses;
};

bool Mentions(const std::string& text, const std::string& expected) {
    const bool found = text.find(expected) != std::string::npos;
    if (!found) ADD_FAILURE() << "\"" << text << "\" does not mention \"" << expected << "\"";
    return found;
}

const Reader kReaders[] = {
    {"plain read",
     [](const fs::path& path, const std::string& expected) {
         std::string error;
         return !platform::ReadFileBytes(path, &error) && Mentions(error, expected);
     }},
    {"stage",
     [](const fs::path& path, const std::string& expected) {
         TovStageObject stage;
         try {
             TovFileManager::Deserialize_LoadFile(path.string(), stage);
         } catch (const TovFileError& e) {
             return Mentions(e.what(), expected);
         }
         return false;
     }},
    {"save",
     [](const fs::path& path, const std::string& expected) {
         try {
             TovFileManager::Deserialize_LoadFile(
                 path.string(), [](std::span<const uint8_t> bytes) { SaveRecords::Decode(bytes, 10); },
                 kMaxSaveFileBytes);
         } catch (const TovFileError& e) {
             return Mentions(e.what(), expected);
         }
         return false;
     }},
    {"preferences",
     [](const fs::path& path, const std::string& expected) {
         platform::Preferences prefs;
         std::string error;
         return prefs.Open(path, &error) == platform::Preferences::LoadResult::Damaged && Mentions(error, expected);
     }},
};

TEST_F(SpecialFiles, APipeIsRefusedWithoutWaitingForAWriter) {
    const fs::path fifo = dir / "Stage_1.tvp";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const Reader& reader : kReaders) {
        bool refused = false, neededRescue = false;
        ReadFifoBounded(fifo, [&] { refused = reader.refuses(fifo, "not a regular file"); }, neededRescue);
        EXPECT_TRUE(refused) << reader.kind;
        EXPECT_FALSE(neededRescue) << reader.kind << ": the read blocked until a writer came";
    }
}

TEST_F(SpecialFiles, ALinkToADeviceIsRefusedUnread) {
    const fs::path link = dir / "Stage_1.tvp";
    fs::create_symlink("/dev/zero", link);
    for (const Reader& reader : kReaders) EXPECT_TRUE(reader.refuses(link, "not a regular file")) << reader.kind;
}

TEST_F(SpecialFiles, AFileLargerThanItsKindIsRefusedBeforeItIsRead) {
    // Sparse: 300 MB that take no room on disk.
    const fs::path huge = dir / "huge";
    const int fd = ::open(huge.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, 300'000'000), 0);
    ::close(fd);
    for (const Reader& reader : kReaders) EXPECT_TRUE(reader.refuses(huge, "300000000 bytes is more")) << reader.kind;

    // Each kind has its own limit: a file just over the preferences' limit is
    // still a readable stage size.
    fs::resize_file(huge, platform::kMaxPreferencesBytes + 1);
    EXPECT_TRUE(kReaders[3].refuses(huge, "limit " + std::to_string(platform::kMaxPreferencesBytes)));
    EXPECT_TRUE(platform::ReadFileBytes(huge, nullptr, kMaxStageFileBytes));
    fs::resize_file(huge, kMaxSaveFileBytes + 1);
    EXPECT_TRUE(kReaders[2].refuses(huge, "limit " + std::to_string(kMaxSaveFileBytes)));
    // At the limit a file reads whole.
    fs::resize_file(huge, kMaxSaveFileBytes);
    const auto bytes = platform::ReadFileBytes(huge, nullptr, kMaxSaveFileBytes);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), kMaxSaveFileBytes);
}

}  // namespace
