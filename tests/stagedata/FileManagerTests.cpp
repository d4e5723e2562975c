// TovFileManager on its own: its log lines, what it hands back on failure,
// and its behaviour without a running engine (the command-line tool).
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>

#include "platform/Files.h"
#include "platform/headless/HeadlessHost.h"
#include "stagedata/StageData.h"
#include "stagedata/nrbf/Errors.h"

namespace {

namespace fs = std::filesystem;

class FileManager : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "bloomlight-files-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    std::string PathOf(const char* name) const { return (dir / name).string(); }

    fs::path dir;
};

TovDataHandler_V3 OneCellStage() {
    TovDataHandler_V3 stage;
    stage.SavedGridInfo.emplace(10, 10);
    TovUnitInfo_ToSave_V2 cell;
    cell.UnitType = eUnitType::Colorable;
    cell.UnitColor = eUnitColor::Purple;
    stage.SavedGridInfo->Set(4, 6, cell);
    return stage;
}

TEST_F(FileManager, AnObjectThatCannotBeEncodedIsLoggedAndTheOldFileStays) {
    platform::HeadlessHost host;
    const std::string path = PathOf("old.tvp");
    ASSERT_TRUE(platform::WriteFileAtomically(path, std::string("old content")));
    EXPECT_THROW(TovFileManager::Serialize_SaveFile(
                     path, [] () -> std::vector<uint8_t> { throw nrbf::WriteError("a value-type cycle"); }),
                 nrbf::WriteError);
    EXPECT_EQ(host.logLines(), std::vector<std::string>{"Failed to serialize. Reason: a value-type cycle"});
    EXPECT_EQ(*platform::ReadFileBytes(path), std::vector<uint8_t>({'o', 'l', 'd', ' ', 'c', 'o', 'n', 't', 'e', 'n', 't'}));
}

TEST_F(FileManager, AFailedReadLeavesTheTargetAsItWas) {
    platform::HeadlessHost host;
    const std::string path = PathOf("stage.tvp");
    TovFileManager::Serialize_SaveFile(path, TovStageObject(OneCellStage()));
    TovStageObject loaded = TovDataHandler_V2();
    TovFileManager::Deserialize_LoadFile(path, loaded);
    EXPECT_EQ(loaded, TovStageObject(OneCellStage()));

    ASSERT_TRUE(platform::WriteFileAtomically(path, std::string("not a stage")));
    loaded = TovDataHandler();
    EXPECT_THROW(TovFileManager::Deserialize_LoadFile(path, loaded), nrbf::FormatError);
    EXPECT_EQ(loaded, TovStageObject(TovDataHandler()));
    EXPECT_THROW(TovFileManager::Deserialize_LoadFile(PathOf("none.tvp"), loaded), TovFileError);
    EXPECT_EQ(loaded, TovStageObject(TovDataHandler()));
    EXPECT_TRUE(host.LogContains("Failed to deserialize. Reason: "));
}

// A command-line tool runs no engine: nothing is logged, errors still reach it.
TEST_F(FileManager, WorksWithoutARunningEngine) {
    ASSERT_EQ(platform::Engine::Current(), nullptr);
    const std::string path = PathOf("tool.tvp");
    TovFileManager::Serialize_SaveFile(path, TovStageObject(OneCellStage()));
    TovStageObject loaded;
    TovFileManager::Deserialize_LoadFile(path, loaded);
    EXPECT_EQ(loaded, TovStageObject(OneCellStage()));
    EXPECT_THROW(TovFileManager::Deserialize_FromWWW({}, loaded), nrbf::FormatError);
    EXPECT_EQ(TovFileManager::GetStageFilePath("data/StreamingAssets", 3), "data/StreamingAssets/Stage_3.tvp");
}

}  // namespace
