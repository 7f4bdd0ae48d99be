// ncd under the headless host with a key script: Enter makes the chosen folder current, Esc
// changes nothing, parameters are refused; and the built program, started from a headless
// parent, hands the folder it chose back to the parent's one current directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "host/headless_host.h"
#include "ncd/ncd.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

class NcdRunTest : public ::testing::Test {
protected:
    // The tree starts from the process's current directory, so the old one is saved before the
    // move into the temporary folder.
    NcdRunTest() {
        fs::create_directories(tmp_.path() / "start/alpha/inner");
        fs::create_directories(tmp_.path() / "start/beta");
        before_ = fs::current_path();
        fs::current_path(tmp_.path() / "start");
    }
    // The body runs before tmp_ is destroyed, so the process has already left the folder by then.
    ~NcdRunTest() override { fs::current_path(before_); }

    // Runs fn under a headless host playing script; returns the exit code.
    int Run(const std::string& script,
            const std::function<void(pc::Pc&, const std::vector<std::string>&)>& fn,
            const std::vector<std::string>& args = {}) {
        // The host stays in the member after the run, which lets a test look at its screen and
        // keyboard; the next Run replaces it.
        host_ = std::make_unique<host::HeadlessHost>(
            host::HeadlessOptions{.script = script, .log_path = tmp_ / "log.txt"});
        return host_->run({"ncd", fn}, args);
    }
    int RunNcd(const std::string& script, const std::vector<std::string>& args = {}) {
        return Run(script, ncd::NcdMain, args);
    }
    // Gives an empty string when the log cannot be opened, so a search in it then finds nothing.
    std::string Log() const {
        std::ifstream in(tmp_ / "log.txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Declared before host_ and therefore destroyed after it: the host, whose log lies in this
    // folder, goes first.
    plc_test::TempDir tmp_;
    fs::path before_;
    std::unique_ptr<host::HeadlessHost> host_;
};

TEST_F(NcdRunTest, EnterChoosesEscCancelsAndParametersAreRefused) {
    const fs::path start = tmp_.path() / "start";
    // In the second case "al" selects alpha, the first Right opens it, the second steps into
    // inner, and Enter takes that folder. The directories are compared after ncd has ended.
    const struct {
        const char* keys;
        fs::path dir;
    } cases[] = {
        {"\"al\" Enter", start / "alpha"},
        {"\"al\" Right Right Enter", start / "alpha/inner"},
        {"\"be\" Left Left Left Enter", start.parent_path()},  // up, closed, up
        {"\"b\" Esc", start},
        {"Enter", start},
        {"Home Enter", "/"},
        {"\"q\" Enter", start},  // no such name: the selection stays
    };
    for (const auto& c : cases) {
        // The case before may have moved the whole process, so each one sets its own starting
        // point.
        fs::current_path(start);
        EXPECT_EQ(RunNcd(c.keys), ncd::kExitDone) << c.keys;
        EXPECT_EQ(fs::current_path(), c.dir) << c.keys;
    }
    EXPECT_NE(Log().find("sound"), std::string::npos);  // the refused "q"
    fs::current_path(start);
    EXPECT_EQ(RunNcd("Enter", {"x"}), ncd::kExitUsage);
    // Mode 3 is the 80 by 25 colour text mode; a refused start must leave the screen in it.
    EXPECT_EQ(host_->pc().vga.mode(), 3);
}

TEST_F(NcdRunTest, AHostAskingToQuitEndsItWithoutAChange) {
    const fs::path start = fs::current_path();
    EXPECT_EQ(Run("\"al\" Enter",
                  [](pc::Pc& pc, const std::vector<std::string>& args) {
                      // Set before ncd reads its first key. The script would otherwise choose
                      // alpha, so an unchanged directory shows that the request came before the
                      // keys.
                      pc.keyboard.quit_requested = true;
                      ncd::NcdMain(pc, args);
                  }),
              ncd::kExitDone);
    EXPECT_EQ(fs::current_path(), start);
}

TEST_F(NcdRunTest, TheScreenShowsTheTreeAndThePathOfTheSelection) {
    // No Enter in the script, so the typed letters and the selection are still on the screen when
    // it is read.
    RunNcd("\"al\"");
    const uint8_t* text = host_->pc().vga.text_buffer();
    auto row = [&](int r) {
        std::string s;
        // A cell takes two bytes, the character and then its attribute: row 1, column 0 has its
        // character at byte 160 and its attribute at 161.
        for (int c = 0; c < 80; ++c) s += static_cast<char>(text[(r * 80 + c) * 2]);
        return s;
    };
    bool selected_shown = false;
    for (int r = 1; r <= 22; ++r) {
        if (row(r).find("+ alpha") != std::string::npos) {
            // The attribute of column 0 stands for the whole row; 0x1F marks the selected one.
            selected_shown = text[(r * 80) * 2 + 1] == 0x1F;
        }
    }
    EXPECT_TRUE(selected_shown);
    EXPECT_NE(row(23).find((tmp_.path() / "start/alpha").string()), std::string::npos);
    EXPECT_NE(row(23).find("trazi: al"), std::string::npos);
    EXPECT_NE(Log().find("text 0 0 112 \" NCD"), std::string::npos);
}

TEST_F(NcdRunTest, TheBuiltProgramHandsItsFolderBackToAHeadlessParent) {
    const std::string ncd_path = std::string(PLCDESK_BIN_DIR) + "/ncd";
    std::string parent_dir;
    pc::ExecResult result;
    // Parent and child play one script: the child uses up "be" and Enter, and x is left for the
    // parent's read_key.
    Run("\"be\" Enter x", [&](pc::Pc& pc, const std::vector<std::string>&) {
        result = pc.dos.exec(ncd_path, "");
        // A child process cannot change the current directory of its parent, so beta shows up here
        // only if the folder was handed over and taken on by the time exec returned.
        parent_dir = pc.dos.get_dir();
        pc.keyboard.read_key();  // the parent goes on with the rest of the script
        throw pc::ProgramEnd{0};
    });
    EXPECT_EQ(result.dos_error, 0);
    EXPECT_EQ(fs::path(parent_dir), tmp_.path() / "start/beta");
}

}  // namespace
