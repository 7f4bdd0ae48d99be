#include "platform/event_timer.h"

#include <gtest/gtest.h>

#include "platform/fakes.h"

namespace {

class EventTimerTest : public ::testing::Test {
protected:
    pc_test::FakeClock clock;
    pc::EventTimer timer{clock};
    uint8_t flag = 0;
};

TEST_F(EventTimerTest, PollIdlesToTheDueTimeAndSetsBit7) {
    clock.now = 1000;
    ASSERT_TRUE(timer.start(5000, flag));
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(timer.poll(flag), 0x80);
    EXPECT_EQ(clock.now, 6000u);
    EXPECT_FALSE(timer.pending());
    EXPECT_EQ(timer.poll(flag), 0x80);  // finished: no more time passes
    EXPECT_EQ(clock.now, 6000u);
}

TEST_F(EventTimerTest, OneWaitAtATimeUntilCancelledOrRunOut) {
    ASSERT_TRUE(timer.start(5000, flag));
    uint8_t other = 0;
    EXPECT_FALSE(timer.start(100, other));
    EXPECT_TRUE(timer.cancel());
    EXPECT_TRUE(timer.start(100, other));
    clock.now = 100;  // time passed elsewhere: the wait is over without a poll
    EXPECT_TRUE(timer.start(100, flag));
    EXPECT_EQ(other, 0x80);
    EXPECT_EQ(flag, 0);  // the cancelled wait never set its flag
}

TEST_F(EventTimerTest, TimeOfDayStartsAtTheHostsTimeAndRunsWithProgramTime) {
    EXPECT_EQ(timer.hundredths_of_day(), 12u * 3600 * 100);  // the fake's default start: noon
    EXPECT_EQ(timer.seconds(), 0);
    clock.now = 61'990'000;
    EXPECT_EQ(timer.seconds(), 1);
    EXPECT_EQ(timer.hundredths_of_day(), 12u * 3600 * 100 + 6199);
    clock.now = 12ull * 3600 * 1000000 + 5'000'000;  // past midnight
    EXPECT_EQ(timer.hundredths_of_day(), 500u);
}

}  // namespace
