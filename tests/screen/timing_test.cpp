/*
 * Checks the screen layer's BIOS timer calls against the simulated clock of the test ports, which
 * counts microseconds while the calls take milliseconds. A test starts a timer, moves the clock to
 * stand for work, and then waits for what is left of the period. A timer still pending makes a
 * second start end the program, while a delay replaces it.
 */
#include <string>

#include "screen_machine.h"

namespace screen_test {
namespace {

class TimingTest : public ScreenTest {};

TEST_F(TimingTest, WaitBeforeAnyTimerReturnsAtOnce) {
    scr.WaitBiosTimer();
    EXPECT_EQ(ports.now, 0u);
}

TEST_F(TimingTest, TimerGivesALoopAMinimumPeriod) {
    scr.StartBiosTimer(5);
    ports.now += 2000;  // the loop's own work
    scr.WaitBiosTimer();
    EXPECT_EQ(ports.now, 5000u);
    // The second period runs from 5000 to 10000, but the work moves the clock to 14000, so the
    // wait adds nothing.
    scr.StartBiosTimer(5);
    ports.now += 9000;  // longer than the period: no extra wait
    scr.WaitBiosTimer();
    EXPECT_EQ(ports.now, 14000u);
}

TEST_F(TimingTest, DelayTakesThePlaceOfAPendingTimer) {
    scr.StartBiosTimer(50);
    scr.BiosDelay(3);
    EXPECT_EQ(ports.now, 3000u);
    scr.WaitBiosTimer();  // the delay's completion also ends the wait
    EXPECT_EQ(ports.now, 3000u);
}

TEST_F(TimingTest, RefusedTimerEndsTheProgramThroughTheFatalHandler) {
    std::string fatal;
    st.fatal_exit = [&](const std::string& m) {
        fatal = m;
        throw pc::ProgramEnd{0};
    };
    scr.StartBiosTimer(50);
    EXPECT_THROW(scr.StartBiosTimer(5), pc::ProgramEnd);
    EXPECT_EQ(fatal, "\"EVENT WAIT SERVICE\" GRESKA");
}

TEST_F(TimingTest, WithoutAHandlerTheFatalEndLogsAndExitsWithZero) {
    scr.StartBiosTimer(50);
    try {
        scr.StartBiosTimer(5);
        FAIL() << "did not end";
    } catch (const pc::ProgramEnd& end) {
        EXPECT_EQ(end.code, 0);
    }
    ASSERT_EQ(ports.messages.size(), 1u);
    EXPECT_EQ(ports.messages[0], screen::kEventWaitMessage);
}

}  // namespace
}  // namespace screen_test
