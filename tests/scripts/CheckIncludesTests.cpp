// scripts/check-includes on small trees made here: a tree that keeps its
// folders' rules passes, and each kind of breach is reported and fails.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Runs the real scripts/check-includes as a child process on a small source tree and checks its
// exit status and its text. SetUp builds a tree that obeys its rules, in a folder named after the
// running test, so tests do not disturb each other. A test then runs the checker on that tree as
// it is, or adds one offending file at a time with Write before calling Run.
class CheckIncludes : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = fs::path(BLOOMLIGHT_BINARY_DIR) / "test-output" / "CheckIncludes" / info->name();
        // Clears what an earlier run left behind, such as an offending file from a test that
        // stopped halfway.
        fs::remove_all(root);
        // low/ may include nothing, high/ may include low/ and one header of mid/.
        Write("low/Low.h", "#pragma once\n// May include: nothing outside this folder.\n");
        Write("low/Low.cpp", "#include \"low/Low.h\"\n#include <vector>\n");
        Write("mid/Mid.h", "#pragma once\n// May include: low/.\n#include \"low/Low.h\"\n");
        Write("mid/Other.h", "#pragma once\n");
        // The rule runs over two comment lines and names a single header, so the passing tree also
        // covers a list that continues and a permission narrower than a folder.
        Write("high/High.h", "#pragma once\n// The top.\n// May include: low/,\n// mid/Mid.h.\n#include \"mid/Mid.h\"\n");
        Write("tests/AnyTest.cpp", "#include \"high/High.h\"\n#include <GLFW/glfw3.h>\n");
    }
    void Write(const std::string& path, const std::string& text) {
        fs::create_directories((root / path).parent_path());
        // The stream is a temporary, so the file is written out and closed at the end of this
        // statement, before the checker can read it.
        std::ofstream(root / path) << text;
    }
    // Exit status and what the checker said.
    std::pair<int, std::string> Run() {
        const fs::path out = root / "out.txt";
        // The quotes keep paths with spaces whole, and 2>&1 comes after the redirection so that
        // error output lands in the file too.
        const std::string command = "'" + std::string(BLOOMLIGHT_SOURCE_DIR) + "/scripts/check-includes' '" + root.string() +
                                    "' > '" + out.string() + "' 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream in(out);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        fs::remove(out);
        // std::system returns a wait status, not the exit code, so it has to be unpacked. A
        // checker ended by a signal gives -1, which matches neither expected status.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
    }

    fs::path root;
};

TEST_F(CheckIncludes, ATreeThatKeepsItsRulesPasses) {
    const auto [status, text] = Run();
    EXPECT_EQ(status, 0) << text;
}

TEST_F(CheckIncludes, EveryKindOfBreachIsReportedWithItsPlace) {
    struct Case {
        const char* name;
        const char* path;
        const char* text;
        const char* message;
    } cases[] = {
        {"an upward include", "low/Up.cpp", "#include \"low/Low.h\"\n#include \"high/High.h\"\n",
         "low/Up.cpp:2: includes \"high/High.h\", which low/ may not"},
        {"a header of an allowed folder's neighbour", "high/More.cpp", "#include \"mid/Other.h\"\n",
         "high/More.cpp:1: includes \"mid/Other.h\""},
        {"a back-end library", "mid/Window.cpp", "#include <GLFW/glfw3.h>\n", "belong to platform/desktop/ and platform/web/ alone"},
        {"Dear ImGui outside the engine layer", "mid/Gui.cpp", "#include <imgui.h>\n", "Dear ImGui belongs to the engine layer"},
        {"a folder without a rule", "newfolder/Thing.h", "#pragma once\n", "newfolder/: needs exactly one main header"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.path, c.text);
        const auto [status, text] = Run();
        EXPECT_EQ(status, 1) << text;
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
        // Each breach is taken out again, so the next case fails for its own file alone.
        fs::remove(root / c.path);
    }
}

}  // namespace
