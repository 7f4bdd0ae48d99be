// A session that changes no setting leaves plc.h51 alone: the built plcdesk run under the headless
// host with its own copies of zorvik and plc.h51 in the user's folder, from the splash through the
// title, the menu and the editor to the end of work.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/aux_test_dir.h"

namespace core_test {
namespace {

namespace fs = std::filesystem;

TEST(AuxFileKept, ASessionThatChangesNoSettingLeavesPlcH51AsItWas) {
    plc_test::TempDir dir;
    const fs::path work = dir.path() / "work";
    fs::create_directories(work);
    fs::create_directories(dir.path() / "config");
    const fs::path aux = work / "plc.h51";
    fs::copy_file(aux_test::kBuiltAuxFile, aux);
    fs::copy_file(std::string(PLCDESK_BIN_DIR) + "/zorvik", work / "zorvik");
    // An old time stamp, so that even a rewrite of the same bytes within the second shows.
    fs::last_write_time(aux, fs::file_time_type::clock::now() - std::chrono::hours(24 * 400));
    const fs::file_time_type stamp = fs::last_write_time(aux);  // as the file system keeps it
    const std::vector<uint8_t> before = aux_test::ReadBytes(aux);

    // zorvik takes the first Space, the title the second; 'e' enters the editor, Esc leaves it
    // for the menu, whose end of work is 'k' in the last column.
    std::ofstream(dir / "keys.txt")
        << "wait 500 Space wait 3000 Space wait 2000 e wait 500 Esc wait 500 Left k";
    const std::string command = "cd '" + work.string() +
                                "' && env PLCDESK_HOST=headless PLCDESK_KEYS='" +
                                (dir / "keys.txt") + "' PLCDESK_LOG='" + (dir / "log.txt") +
                                "' XDG_CONFIG_HOME='" + (dir / "config") + "' PATH=/nonexistent '" +
                                PLCDESK_BIN_DIR + "/plcdesk' >'" + (dir / "out.txt") + "' 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    std::vector<std::string> log;
    std::ifstream in(dir / "log.txt");
    for (std::string l; std::getline(in, l);) log.push_back(l);
    auto count = [&log](const std::string& line) {
        return std::count(log.begin(), log.end(), line);
    };
    EXPECT_EQ(count("text 175 180 1 \"Velmar Co\""), 1) << "the title screen";
    EXPECT_EQ(count("text 12 423 15 \"x:\""), 1) << "the editor's legend";
    EXPECT_EQ(count("text 93 308 11 \"PROGRAMI\""), 2) << "the menu, before and after the editor";
    EXPECT_EQ(count("exit 0"), 2) << "zorvik's end, then plcdesk's";
    EXPECT_TRUE(std::none_of(log.begin(), log.end(),
                             [](const std::string& l) { return l.rfind("message", 0) == 0; }));

    EXPECT_EQ(aux_test::ReadBytes(aux), before);
    EXPECT_EQ(fs::last_write_time(aux), stamp) << "not written at all, not even with its own bytes";
    EXPECT_TRUE(fs::is_empty(dir.path() / "config")) << "no user copy was made";
}

}  // namespace
}  // namespace core_test
