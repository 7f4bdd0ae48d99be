// The README's walk-through pictures are made by a script; it must go on working as the screens
// change, and its diagram must compile.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace core_test {
namespace {

namespace fs = std::filesystem;

TEST(ReadmeShots, TheScriptPlaysTheFirstLadderAndWritesEveryPicture) {
    plc_test::TempDir dir;
    const fs::path build = fs::path(PLCDESK_BIN_DIR).parent_path();
    const std::string command = std::string("'") + PLCDESK_SOURCE_DIR +
                                "/tools/readme_shots/make_shots.sh' '" + build.string() + "' '" +
                                dir.path().string() + "' >'" + (dir.path() / "out.txt").string() +
                                "' 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    for (const char* shot :
         {"menu", "editor", "compiled", "listing", "simulator", "simulation", "watch"}) {
        EXPECT_TRUE(fs::is_regular_file(dir.path() / (std::string(shot) + ".png"))) << shot;
    }
}

}  // namespace
}  // namespace core_test
