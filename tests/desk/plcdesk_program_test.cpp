// The built plcdesk and zorvik programs run as a user starts them, in an empty folder, under the
// headless host: a key script walks the stages and each stage leaves its shot.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/aux_test_dir.h"

namespace core_test {
namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary folder. The program starts in work_, while keys, log, output,
// configuration and shots lie beside it, so whatever turns up in work_ was put there by the
// program.
class PlcdeskProgramTest : public ::testing::Test {
protected:
    PlcdeskProgramTest() {
        fs::create_directories(work_);
        fs::create_directories(shots_);
    }

    // Runs plcdesk with the parameters in the empty folder; returns its exit status.
    int Run(const std::string& params, const std::string& script) {
        // The temporary stream closes at the end of this statement, so the whole script is on disk
        // before the shell starts the program.
        std::ofstream(dir_ / "keys.txt") << script;
        // The parameters go in unquoted, so the shell splits them: "one two" reaches plcdesk as
        // two arguments. PATH names no real folder, so zorvik has to be found without it.
        const std::string command =
            "cd '" + work_.string() + "' && env PLCDESK_HOST=headless PLCDESK_KEYS='" +
            (dir_ / "keys.txt") + "' PLCDESK_SHOTS='" + shots_.string() + "' PLCDESK_LOG='" + log_ +
            "' XDG_CONFIG_HOME='" + (dir_ / "config") + "' PATH=/nonexistent '" + PLCDESK_BIN_DIR +
            "/plcdesk' " + params + " >'" + (dir_ / "out.txt") + "' 2>&1";
        const int status = std::system(command.c_str());
        // system() returns a wait status, not an exit code. Anything but a normal exit of the
        // shell becomes -1, which no test expects.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Sound lines are dropped so that front() and back() fall on the lines the tests judge. A log
    // that does not exist reads as an empty list.
    std::vector<std::string> Log() const {
        std::ifstream in(log_);
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) {
            if (l.rfind("sound", 0) != 0) lines.push_back(l);
        }
        return lines;
    }
    bool Logged(const std::string& line) const {
        const auto lines = Log();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // file_size throws when the shot does not exist, so a missing picture fails the test through
    // the exception and an empty one through the false result.
    bool ShotTaken(const std::string& name) const {
        return fs::file_size(shots_ / (name + ".png")) > 0;
    }

    // Must stay the first member: the three paths below are built from it in order of declaration.
    plc_test::TempDir dir_;
    fs::path work_ = dir_.path() / "work";
    fs::path shots_ = dir_.path() / "shots";
    std::string log_ = dir_ / "log.txt";
};

TEST_F(PlcdeskProgramTest, PlainStartInAnEmptyFolderWalksEveryStageToTheMenu) {
    const int status = Run("",
                           "wait 500 shot splash Space "
                           "wait 3000 shot title Space "
                           "wait 2000 shot menu Right wait 500 shot menu_link "
                           "Left Left wait 500 shot menu_other k");
    EXPECT_EQ(status, 0);
    const auto log = Log();
    // An assertion that stops the test, because front() and back() on an empty vector are
    // undefined.
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "exit 0") << "zorvik, ended by its key";
    EXPECT_TRUE(Logged("text 175 180 1 \"Velmar Co\"")) << "the title screen";
    EXPECT_TRUE(Logged("text 93 308 11 \"PROGRAMI\"")) << "the menu";
    EXPECT_TRUE(Logged("text 285 308 11 \"KOMUNIKACIJA\""));
    EXPECT_TRUE(Logged("text 500 308 11 \"OSTALO\""));
    EXPECT_EQ(log.back(), "exit 0");
    for (const char* shot : {"splash", "title", "menu", "menu_link", "menu_other"}) {
        EXPECT_TRUE(ShotTaken(shot)) << shot;
    }
    EXPECT_TRUE(fs::is_empty(work_)) << "nothing is left in the user's folder";
}

TEST_F(PlcdeskProgramTest, FastStartShowsTheMenuFirst) {
    EXPECT_EQ(Run("/fast", "shot menu Esc"), 0);
    const auto log = Log();
    EXPECT_FALSE(Logged("text 175 180 1 \"Velmar Co\""));
    EXPECT_TRUE(Logged("text 93 308 11 \"PROGRAMI\""));
    EXPECT_EQ(log.back(), "exit 0");
    // A plain start logs two such lines, zorvik's and then plcdesk's; a single one shows that
    // zorvik did not run.
    EXPECT_EQ(std::count(log.begin(), log.end(), "exit 0"), 1) << "no splash";
    EXPECT_TRUE(ShotTaken("menu"));
}

// A session ends with a changed diagram; plcdesk --recover lists and copies it back, and every
// start in between says that it is kept.
TEST_F(PlcdeskProgramTest, RecoverListsAndCopiesTheKeptDiagram) {
    const fs::path state = dir_.path() / "state";
    // Unlike Run, this sets XDG_STATE_HOME, so kept diagrams stay in the test's folder from one
    // call to the next, and it sends stderr to a file of its own so that notices can be compared
    // apart from the output.
    const auto run = [&](const std::string& params, const std::string& script) {
        std::ofstream(dir_ / "keys.txt") << script;
        const std::string command =
            "cd '" + work_.string() + "' && env PLCDESK_HOST=headless PLCDESK_KEYS='" +
            (dir_ / "keys.txt") + "' PLCDESK_LOG='" + log_ + "' XDG_CONFIG_HOME='" +
            (dir_ / "config") + "' XDG_STATE_HOME='" + state.string() + "' PATH=/nonexistent '" +
            PLCDESK_BIN_DIR + "/plcdesk' " + params + " >'" + (dir_ / "out.txt") + "' 2>'" +
            (dir_ / "err.txt") + "'";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    // Reads the file whole, line ends included, so the exact comparisons below cover the final
    // newline too.
    const auto text = [&](const char* name) {
        std::ifstream in(dir_ / name);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string notice = "plcdesk: 1 unsaved diagram is kept; `plcdesk --recover` lists it\n";

    EXPECT_EQ(run("--recover", ""), 0);
    EXPECT_EQ(text("out.txt"),
              "No unsaved diagrams are kept in " + (state / "plcdesk/unsaved").string() + ".\n");
    // The diagram is changed and left with Ctrl+Q without a save. Only the start of the message is
    // compared, up to the slash after the folder, because the kept file's own name is not fixed
    // here.
    EXPECT_EQ(run("/EDIT", R"("1" "1" Enter Right "0" "100" Enter Ctrl+Q)"), 0);
    EXPECT_EQ(text("err.txt").rfind("plcdesk: the unsaved diagram is kept in " +
                                        (state / "plcdesk/unsaved").string() + "/",
                                    0),
              0u)
        << text("err.txt");
    EXPECT_TRUE(fs::is_empty(work_));

    // These three must not print the notice that an ordinary start gives. --recover has to stay
    // last: out.txt is overwritten by each run, and the checks after the loop read its listing.
    for (const char* quiet : {"--help", "--version", "--recover"}) {
        EXPECT_EQ(run(quiet, ""), 0) << quiet;
        EXPECT_EQ(text("err.txt"), "") << quiet;
    }
    EXPECT_NE(text("out.txt").find("   1  "), std::string::npos) << text("out.txt");
    EXPECT_NE(text("out.txt").find("  NONAME##  "), std::string::npos) << text("out.txt");
    // One diagram is kept, so number 2 is outside the list and gives status 2, while number 1
    // succeeds.
    EXPECT_EQ(run("--recover 2", ""), 2);
    EXPECT_EQ(run("--recover 1", ""), 0);
    EXPECT_NE(text("out.txt").find(" is copied to NONAME##.sav;"), std::string::npos)
        << text("out.txt");
    EXPECT_TRUE(fs::exists(work_ / "NONAME##.sav"));

    // The copy loads by its name; the start says the diagram is still kept.
    fs::remove(log_);
    // The log was removed just before, so the two log checks below speak of this run alone. The
    // notice still appears because --recover 1 copies the diagram and leaves the kept one in
    // place.
    EXPECT_EQ(run("NONAME##", "Ctrl+Q"), 0);
    EXPECT_EQ(text("err.txt"), notice);
    EXPECT_TRUE(Logged("exit 0"));
    EXPECT_FALSE(Logged("message \"greska u fajlu\""));
}

TEST_F(PlcdeskProgramTest, ARefusedCommandLineEndsWithItsMessage) {
    EXPECT_EQ(Run("one two", ""), 1);
    // The whole log is compared: the refusal comes before zorvik runs, which would add an exit
    // line, and before any screen text is logged.
    EXPECT_EQ(Log(), (std::vector<std::string>{"message \"SAMO JEDAN PARAMETAR JE DOZVOLJEN\"",
                                               "exit 1"}));
}

TEST_F(PlcdeskProgramTest, AWindowWithoutADisplayEndsWithTheProgramsVgaMessage) {
    // Run always asks for the headless host, so this test builds its own command. Both display
    // variables are unset, and stderr is discarded because the message is expected on standard
    // output.
    const std::string command =
        "cd '" + work_.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY PLCDESK_HOST=window '" +
        PLCDESK_BIN_DIR + "/plcdesk' >'" + (dir_ / "out.txt") + "' 2>/dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::ifstream out(dir_ / "out.txt");
    std::string first_line;
    std::getline(out, first_line);
    EXPECT_EQ(first_line, "VGA kartica ne postoji, neispravna, ili nestandardna !");
}

}  // namespace
}  // namespace core_test
