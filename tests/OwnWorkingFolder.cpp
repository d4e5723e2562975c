// Every test process works in a fresh folder of its own, removed when it
// ends. The game keeps some files relative to where it runs (the save file's
// "Save" folder); without this, tests run side by side by ctest shared one
// save file in the build folder and could see each other's clears.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

class OwnWorkingFolder : public ::testing::Environment {
public:
    void SetUp() override {
        std::error_code ec;
        m_previous = fs::current_path(ec);
        std::string pattern = (fs::temp_directory_path(ec) / "bloomlight-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr) << "no working folder for the tests";
        m_folder = pattern;
        fs::current_path(m_folder, ec);
        ASSERT_FALSE(ec) << "cannot work in " << m_folder << ": " << ec.message();
    }
    void TearDown() override {
        std::error_code ec;
        if (!m_previous.empty()) fs::current_path(m_previous, ec);
        if (!m_folder.empty()) fs::remove_all(m_folder, ec);
    }

private:
    fs::path m_previous, m_folder;
};

const ::testing::Environment* const kOwnWorkingFolder = ::testing::AddGlobalTestEnvironment(new OwnWorkingFolder);

}  // namespace
