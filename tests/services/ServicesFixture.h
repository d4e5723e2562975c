#pragma once
// An engine with the platform service manager bound to a recording stand-in
// and an achievement table written for the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/TovProcess.h"
#include "platform/Files.h"
#include "platform/RecordingSocialService.h"
#include "platform/headless/HeadlessHost.h"
#include "services/APIManager.h"
#include "services/TovAchievement.h"

namespace services_test {

namespace fs = std::filesystem;

// The rows, joined with CR LF as the table wants.
inline std::string Table(const std::vector<std::string>& rows) {
    std::string text;
    for (const auto& row : rows) text += row + "\r\n";
    return text;
}

class Services : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dataDir = fs::path(BLOOMLIGHT_BINARY_DIR) / "test-output" / "Services" /
                  (std::string(info->test_suite_name()) + "." + info->name());
        fs::remove_all(dataDir);
        fs::create_directories(dataDir / "Text");
        host.engine().application().dataPath = dataDir.string();
        savedPlatform = TovProcess::GetPlatform;
    }
    void TearDown() override { TovProcess::GetPlatform = savedPlatform; }

    void WriteTable(const std::string& text) {
        ASSERT_TRUE(platform::WriteFileAtomically(dataDir / "Text" / "achievementdata", text));
    }
    // The manager, bound to a fresh recording service; it has not started yet.
    APIManager* AddManager() {
        auto* manager = host.engine().CreateObject("APIManager")->AddComponent<APIManager>();
        auto recording = std::make_unique<platform::RecordingSocialService>();
        service = recording.get();
        manager->Service = std::move(recording);
        return manager;
    }
    TovAchievement* AddAchievements() {
        return host.engine().CreateObject("Achievement")->AddComponent<TovAchievement>();
    }
    int CountLog(const std::string& text) const {
        int n = 0;
        for (const auto& line : host.logLines()) n += line.find(text) != std::string::npos;
        return n;
    }

    platform::HeadlessHost host;
    fs::path dataDir;
    platform::RecordingSocialService* service = nullptr;
    ePlatform savedPlatform{};
};

}  // namespace services_test
