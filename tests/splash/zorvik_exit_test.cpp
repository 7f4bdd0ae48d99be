// zorvik's exit codes: the parameter check, the keys that end the splash, and a BIOS that
// refuses the event wait.
#include <gtest/gtest.h>

#include "host/headless_host.h"
#include "splash/zorvik_main.h"
#include "splash_bench.h"

namespace splash_test {
namespace {

// Each way out of zorvik has its own exit code: 2 for wrong parameters, 1 for Esc, 0 for another
// key, 3 when the event wait cannot be started. The parameter, buffer and wait tests run on
// SplashBench, where keys arrive at a numbered look; the script test goes through the headless
// host. For the refusals, RefusingWait is passed in through run_with and counts the starts and
// cancels asked of it.
TEST(ZorvikParameters, AnythingButTheTokenSetsTextModeAndEndsWithTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {},         {"QODRANE"},  {"Qodrane"}, {"qodrane", "qodrane"}, {"qodrane", "x"},
        {"qodran"}, {"qodranex"}, {""}};
    for (const auto& args : cases) {
        SplashBench bench;
        // Graphics mode is set first, so that text mode 03h afterwards can only come from the run.
        bench.pc.video.set_mode(0x12);
        EXPECT_EQ(bench.run(args), 2) << args.size() << " parameters";
        EXPECT_EQ(bench.pc.video.get_mode(), 0x03);
        EXPECT_TRUE(bench.looks.empty()) << "nothing but the mode set is done";
    }
}

// The whole road under the headless host, keys played by a script as a user types them.
TEST(ZorvikKeys, EscEndsWithOneAnyOtherKeyWithZero) {
    // In the last case Space decides the code, and the Esc behind it has no effect.
    const struct {
        const char* script;
        int code;
    } cases[] = {{"Esc", 1},   {"wait 3000 Esc", 1}, {"F1", 0},    {"\"a\"", 0},
                 {"Enter", 0}, {"Shift+F1", 0},      {"Alt+X", 0}, {"Space Esc", 0}};
    for (const auto& c : cases) {
        host::HeadlessHost host(host::HeadlessOptions{.script = c.script});
        EXPECT_EQ(host.run({"zorvik", splash::ZorvikMain}, {"qodrane"}), c.code) << c.script;
        EXPECT_EQ(host.pc().video.get_mode(), 0x12) << "the graphics screen stays: " << c.script;
    }
}

TEST(ZorvikKeys, TheKeyIsTakenWithScrollLockClearedAndTheBufferEmptied) {
    SplashBench bench;
    bench.pc.keyboard.set_flags(pc::shift::kScrollLock | pc::shift::kNumLock);
    // Both keys arrive at one look: Esc gives the exit code, and B must be gone from the buffer
    // afterwards.
    bench.press_at_look(5, {key::kEsc, key::kB});
    EXPECT_EQ(bench.run(), 1);
    EXPECT_EQ(bench.looks.size(), 6u) << "found at the fifth look, read at the sixth";
    EXPECT_EQ(bench.pc.keyboard.flags(), pc::shift::kNumLock);
    EXPECT_TRUE(bench.pc.keyboard.empty());
}

TEST(ZorvikKeys, KeysTypedBeforeTheAnimationAreDiscarded) {
    SplashBench bench;
    bench.pc.keyboard.push(0x01, 0x1B);  // Esc, typed while zorvik was drawing
    // The two keys lead to different codes, 1 for Esc and 0 for A, so the result tells which one
    // was read.
    bench.press_at_look(2, {key::kA});
    EXPECT_EQ(bench.run(), 0) << "the Esc typed ahead was not read";
}

// Refuses the starts numbered [refuse_from, refuse_from + refusals) and, when told, the
// cancel; otherwise it is the PC's event wait.
class RefusingWait final : public splash::EventWait {
public:
    RefusingWait(pc::EventTimer& timer, int refuse_from, int refusals, bool cancel_ok)
        : real_(timer), from_(refuse_from), refusals_(refusals), cancel_ok_(cancel_ok) {}
    bool start(uint32_t us, uint8_t& flag) override {
        // Refused starts count too, so numbering begins at 1 and a retry takes the next number:
        // with refuse_from 2 and one refusal, start 2 fails and start 3 goes through.
        ++starts;
        if (starts >= from_ && starts < from_ + refusals_) return false;
        return real_.start(us, flag);
    }
    bool cancel() override {
        ++cancels;
        // A refused cancel is counted but does not reach the real timer.
        return cancel_ok_ && real_.cancel();
    }
    uint8_t poll(uint8_t& flag) override { return real_.poll(flag); }
    int starts = 0, cancels = 0;

private:
    splash::BiosEventWait real_;
    int from_, refusals_;
    bool cancel_ok_;
};

TEST(ZorvikEventWait, OneRefusalIsCancelledAndRetriedTheSecondEndsWithThree) {
    // Start 1 is the 400 ms pause, starts 2 to 14 are the thirteen rising steps, and start 15 is
    // the pause before the fall.
    const struct {
        const char* what;
        int refuse_from, refusals;
        bool cancel_ok;
        int code, cancels;
    } cases[] = {
        {"first start refused, retry accepted", 1, 1, true, 0, 1},
        {"a step's start refused, retry accepted", 2, 1, true, 0, 1},
        {"first start refused twice", 1, 2, true, 3, 1},
        {"first start refused, cancel refused", 1, 1, false, 3, 1},
        {"a pulse step's wait refused twice", 2, 2, true, 3, 1},
        {"the pause before the fall refused twice", 15, 2, true, 3, 1},
    };
    for (const auto& c : cases) {
        SplashBench bench;
        // Look 20 comes after all the refusals in the table, so the key ends only the runs whose
        // retry was accepted.
        bench.press_at_look(20, {key::kA});
        RefusingWait wait(bench.pc.timer, c.refuse_from, c.refusals, c.cancel_ok);
        EXPECT_EQ(bench.run_with(wait), c.code) << c.what;
        EXPECT_EQ(wait.cancels, c.cancels) << c.what;
        if (c.code == 3) {
            // A second refusal ends the run one start after the first, while a refused cancel ends
            // it without a retry.
            EXPECT_EQ(wait.starts, c.refuse_from + (c.cancel_ok ? 1 : 0)) << c.what;
            EXPECT_EQ(bench.pc.video.get_mode(), 0x12) << c.what;
        }
    }
}

TEST(ZorvikEventWait, AWaitLeftPendingByAnotherProgramIsCancelled) {
    SplashBench bench;
    uint8_t someone_elses_flag = 0;
    ASSERT_TRUE(bench.pc.timer.start(60'000'000, someone_elses_flag));
    bench.press_at_look(1, {key::kA});
    EXPECT_EQ(bench.run(), 0);
    // The first look follows the 400 ms pause and one 25 ms step; sitting out the pending wait
    // would put it past 60 s.
    EXPECT_EQ(bench.looks.at(0).t_us, 425'000u) << "zorvik's own waits, not the minute left";
}

}  // namespace
}  // namespace splash_test
