/*
 * Exercises the ways the program ends itself: with a message, quietly, or through CheckIO on a
 * failed file. The end arrives as a thrown pc::ProgramEnd, which the fixture turns into an exit
 * code, so that the same host's screen, log and clock can be examined afterwards. The fixture also
 * moves the process's current directory and puts it back when it is destroyed.
 */
#include "desk/fatal_exit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "host/headless_host.h"
#include "support/aux_test_dir.h"

namespace desk {
namespace {

namespace fs = std::filesystem;

// "C:\" keeps its separator because "C:" alone means the current directory of that drive, and "/"
// without its separator would be empty.
TEST(StartDirForChangeDir, RootsKeepTheirSeparatorOthersLoseIt) {
    const struct {
        const char *start_dir, *want;
    } cases[] = {
        {"C:\\", "C:\\"}, {"C:\\WORK\\", "C:\\WORK"}, {"/", "/"}, {"/home/u/work/", "/home/u/work"},
        {"/a/", "/a"},
    };
    for (const auto& c : cases) EXPECT_EQ(StartDirForChangeDir(c.start_dir), c.want) << c.start_dir;
}

class FatalExitTest : public ::testing::Test {
protected:
    FatalExitTest() {
        fs::create_directories(start_ / "elsewhere");
        before_ = fs::current_path();
        // The start directory is given with a trailing separator, and the process then stands in
        // another folder, so only the tested call can bring it back to the start.
        desk_->startup.start_dir = start_.string() + "/";
        fs::current_path(start_ / "elsewhere");
    }
    ~FatalExitTest() override { fs::current_path(before_); }

    // The exit code the call ends the program with, or -1 when it returns.
    int ExitCodeOf(const std::function<void()>& call) {
        // Taken anew for each call, because the host's clock runs on from one call to the next.
        start_us_ = host_.now_us();
        try {
            call();
        } catch (const pc::ProgramEnd& end) {
            return end.code;
        }
        // Tells a plain return apart from an end with code 0.
        return -1;
    }
    int End(const std::string& message) {
        return ExitCodeOf([&] { FatalExit(*desk_, message); });
    }
    uint64_t ElapsedMs() { return (host_.now_us() - start_us_) / 1000; }
    std::vector<std::string> LogLines(const std::string& prefix) {
        host_.flush_log();  // the host is still running: what it logged may be in its buffer
        std::ifstream in(log_);
        std::vector<std::string> out;
        for (std::string l; std::getline(in, l);) {
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        }
        return out;
    }
    // Text memory has two bytes per cell, the character first and then its attribute, with 80
    // cells to a row. Row 1 therefore begins at byte 160.
    std::string TextRow(int row, int n) {
        const uint8_t* text = host_.pc().vga.text_buffer();
        std::string s;
        for (int i = 0; i < n; ++i) s += static_cast<char>(text[(row * 80 + i) * 2]);
        return s;
    }

    plc_test::TempDir dir_;
    fs::path start_ = dir_.path() / "start";
    std::string log_ = dir_ / "log.txt";
    fs::path before_;
    // The order of these members matters: the log path must exist before the host, and the host
    // before the desk built on its pc. Destruction runs the other way, so the desk goes first.
    host::HeadlessHost host_{host::HeadlessOptions{.log_path = log_}};
    std::unique_ptr<Desk> desk_ = MakeDesk(host_.pc());
    uint64_t start_us_ = 0;
};

TEST_F(FatalExitTest, MessageEndLeavesGraphicsShowsTheMessageAndTidiesUp) {
    desk_->screen.OpenGraphics();
    std::ofstream(start_ / kTempImageFileName) << "parked buffer";
    // A key left waiting, which the end of the program must clear from the buffer.
    host_.pc().keyboard.push(0x1E, 'a');

    EXPECT_EQ(End("GRESKA NA DISKU ILI DISK PUN"), 1);

    EXPECT_EQ(fs::current_path(), start_) << "back in the start directory";
    EXPECT_EQ(host_.pc().video.get_mode(), 3);
    EXPECT_EQ(TextRow(0, 28), "GRESKA NA DISKU ILI DISK PUN");
    EXPECT_EQ(host_.pc().video.cursor_row(), 1) << "a line end follows";
    EXPECT_EQ(host_.pc().vga.cursor_shape, 0x0607);
    EXPECT_EQ(LogLines("message"),
              std::vector<std::string>{"message \"GRESKA NA DISKU ILI DISK PUN\""});
    const auto sounds = LogLines("sound");
    ASSERT_GE(sounds.size(), 2u);
    EXPECT_EQ(sounds.front().substr(sounds.front().rfind(' ')), " 800") << "the siren";
    // The last sound logged has frequency 0, so the siren does not go on after the end.
    EXPECT_EQ(sounds.back().substr(sounds.back().rfind(' ')), " 0");
    EXPECT_TRUE(host_.pc().keyboard.empty());
    EXPECT_FALSE(fs::exists(start_ / kTempImageFileName));
}

TEST_F(FatalExitTest, QuietEndFadesOutUnlessAFadeIsPending) {
    for (uint8_t pending : {0, 1}) {
        // Each pass needs a fresh desk with graphics open, since the end of the pass before has
        // gone back to text mode. The log is shared, so the checks below cover both passes.
        desk_ = MakeDesk(host_.pc());
        desk_->screen.OpenGraphics();
        desk_->screen_state.fade_pending = pending;
        EXPECT_EQ(End(""), 0);
        if (pending) {
            EXPECT_EQ(ElapsedMs(), 0u) << "Esc and Ctrl+Q end at once";
        } else {
            // 63 steps of 2 ms make 126 ms, and with the final 100 ms the end takes at least 226
            // ms.
            EXPECT_GE(ElapsedMs(), 100u + 63 * 2) << "63 fade steps, then 100 ms";
        }
        EXPECT_EQ(host_.pc().video.get_mode(), 3);
        EXPECT_TRUE(LogLines("message").empty());
        EXPECT_TRUE(LogLines("sound").empty());
    }
}

TEST_F(FatalExitTest, CheckIOPassesAGoodFileAndEndsOnAFailedOne) {
    pc::DosFile file;
    file.assign((start_ / "present").string());
    file.rewrite();
    EXPECT_EQ(ExitCodeOf([&] { CheckIO(*desk_, file); }), -1);
    // A file closed after good use still counts as good, so CheckIO returns.
    file.close();
    EXPECT_EQ(ExitCodeOf([&] { CheckIO(*desk_, file); }), -1);
    EXPECT_TRUE(LogLines("message").empty());

    file.assign((start_ / "absent").string());
    // Opening a file that does not exist fails without ending the program; the error waits in the
    // file until CheckIO looks at it.
    file.reset();
    EXPECT_EQ(ExitCodeOf([&] { CheckIO(*desk_, file); }), 1);
    EXPECT_EQ(LogLines("message"),
              std::vector<std::string>{"message \"GRESKA NA DISKU ILI DISK PUN\""});
}

}  // namespace
}  // namespace desk
