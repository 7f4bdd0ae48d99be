// The title screen on its own, on a fresh program with graphics open: its pace, its sweeps and
// the keys that end it.
#include "desk/title_screen.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "host/headless_host.h"
#include "support/aux_test_dir.h"

namespace desk {
namespace {

// One "sound" line of the log: the time in milliseconds and the new frequency, where 0 is silence.
struct Sound {
    uint64_t ms;
    unsigned hz;
};

class TitleScreenTest : public ::testing::Test {
protected:
    // Runs the title screen; true when it returned to its caller, false when it ended the
    // program (exit_code_ then tells how).
    bool Show(const std::string& script) {
        host_ = std::make_unique<host::HeadlessHost>(
            host::HeadlessOptions{.script = script, .log_path = log_});
        desk_ = MakeDesk(host_->pc());
        desk_->screen.OpenGraphics();
        desk_->aux.notice_line = std::string(44, 'n');
        host_->pc().graphics.set_text_justify(pc::bgi::kCenterText, pc::bgi::kTopText);
        // Set only after ShowTitleScreen comes back. When the screen ends the program instead,
        // control never reaches that line and the flag stays false.
        bool returned = false;
        exit_code_ = host_->run({"title",
                                 [&](pc::Pc&, const std::vector<std::string>&) {
                                     ShowTitleScreen(*desk_);
                                     returned = true;
                                 }},
                                {});
        return returned;
    }
    std::vector<Sound> Sounds() {
        std::vector<Sound> out;
        std::ifstream in(log_);
        for (std::string l; std::getline(in, l);) {
            std::istringstream words(l);
            std::string kind;
            Sound s;
            // A line of another kind, or one whose numbers do not parse, is skipped.
            if (words >> kind && kind == "sound" && words >> s.ms >> s.hz) out.push_back(s);
        }
        return out;
    }
    uint16_t Word(int offset) {
        const auto& b = desk_->screen_state.work_buffer;
        // The low byte comes first: bytes 0x2C and 0x01 give 300.
        return static_cast<uint16_t>(b[offset] | b[offset + 1] << 8);
    }

    plc_test::TempDir dir_;
    std::string log_ = dir_ / "log.txt";
    std::unique_ptr<host::HeadlessHost> host_;
    // Declared after host_ so that it is destroyed first, as it is built on that host's pc.
    std::unique_ptr<Desk> desk_;
    int exit_code_ = -1;
};

std::vector<unsigned> Sweep(bool rising) {
    std::vector<unsigned> hz;
    // Rising runs from 0 to 2976 Hz and falling from 3008 down to 32 Hz, each in 94 steps. With
    // the closing silence and the dropped first 0, a rising sweep has 94 entries and a falling one
    // 95.
    for (unsigned i = 0; i < 94; ++i) hz.push_back(rising ? 32 * i : 3008 - 32 * i);
    hz.push_back(0);
    if (rising) hz.erase(hz.begin());  // the speaker is silent already: 0 Hz is no change
    return hz;
}

TEST_F(TitleScreenTest, StarsTakeNineteenMillisecondsEachThenTheFiguresSweep) {
    // The wait has to outlast roughly 22 seconds of stars and then all four sweeps with their
    // pauses.
    EXPECT_TRUE(Show("wait 31000 x")) << "an ordinary key returns to the caller";
    const std::vector<Sound> sounds = Sounds();

    std::vector<unsigned> want;
    for (bool rising : {true, true, false, false}) {
        const std::vector<unsigned> s = Sweep(rising);
        want.insert(want.end(), s.begin(), s.end());
    }
    std::vector<unsigned> got;
    for (const Sound& s : sounds) got.push_back(s.hz);
    // Stops the test on a mismatch, because the timing checks below index into sounds by position.
    ASSERT_EQ(got, want);

    EXPECT_GE(sounds.front().ms, uint64_t{kStarCount} * 19) << "1152 star steps of 19 ms";
    EXPECT_LT(sounds.front().ms, uint64_t{kStarCount} * 21);
    // Entry 0 is step 1 at 32 Hz and entry 92 is step 93 at 2976 Hz, hence 92 steps between them.
    EXPECT_EQ(sounds[92].ms - sounds[0].ms, 92u) << "1 ms per sweep step";
    // Entry 93 is the silence that closes the first sweep, so entry 94 is the first tone of the
    // second.
    const uint64_t first_end = sounds[92].ms + 1, second_start = sounds[94].ms;
    EXPECT_GE(second_start - first_end, 1500u) << "the pause between figures";
    EXPECT_LT(second_start - first_end, 1510u);
    EXPECT_TRUE(host_->pc().keyboard.empty()) << "the key that ended it is read";
}

TEST_F(TitleScreenTest, AKeyAmongTheStarsEndsItAtOnceWithTheStarsInTheTable) {
    EXPECT_TRUE(Show("wait 1000 Space"));
    EXPECT_TRUE(Sounds().empty());
    auto& vga = host_->pc().vga;
    // At 19 to 21 ms a star, about 47 to 52 are placed in the 1000 ms, so the first 40 must be in
    // the table. Each takes four bytes, x and then y.
    for (int k = 0; k < 40; ++k) {
        const int x = Word(4 * k), y = Word(4 * k + 2);
        // Stops before pixel() is asked for a point outside the 640 by 480 screen.
        ASSERT_LT(x, 640);
        ASSERT_LT(y, 480);
        EXPECT_GE(vga.pixel(x, y), 2) << "star " << k;
    }
}

TEST_F(TitleScreenTest, EscEndsTheProgramQuietly) {
    EXPECT_FALSE(Show("wait 1000 Esc"));
    EXPECT_EQ(exit_code_, 0);
    EXPECT_EQ(host_->pc().video.get_mode(), 3);
}

}  // namespace
}  // namespace desk
