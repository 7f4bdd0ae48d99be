// When the window host shows frames and how it waits between them.
#include "host/frame_pacing.h"

#include <gtest/gtest.h>

#include <vector>

namespace host {
namespace {

constexpr uint64_t kSecond = 1000000;

// Looks every `step` microseconds for a second, the picture changing at every look; the
// times at which frames were shown.
std::vector<uint64_t> ShownWhileChanging(uint64_t step) {
    FramePacer pacer;
    std::vector<uint64_t> shown;
    for (uint64_t t = 0; t < kSecond; t += step) {
        if (pacer.due(t, true)) {
            pacer.shown(t);
            shown.push_back(t);
        }
    }
    return shown;
}

TEST(FramePacer, SixtyFramesASecondPacedFromThePreviousDeadline) {
    for (uint64_t step : {1u, 1000u, 1700u, 5000u}) {
        SCOPED_TRACE(step);
        const std::vector<uint64_t> shown = ShownWhileChanging(step);
        // Looks 1.7 ms apart show a frame up to 1.7 ms late, yet the late one does not push
        // the next one back.
        EXPECT_NEAR(static_cast<double>(shown.size()), 60.0, step > 4000 ? 7.0 : 1.0);
    }
}

TEST(FramePacer, AnUnchangedPictureIsNotShownAgainUnlessTheWindowNeedsIt) {
    FramePacer pacer;
    EXPECT_TRUE(pacer.due(0, false)) << "the first frame";
    pacer.shown(0);
    EXPECT_FALSE(pacer.due(kSecond, false));
    EXPECT_FALSE(pacer.wanted(false));
    pacer.redraw();
    EXPECT_TRUE(pacer.due(kSecond, false));
    pacer.shown(kSecond);
    // After a long pause the next frame is a whole frame away, not due at once.
    EXPECT_FALSE(pacer.due(kSecond + 1000, true));
    EXPECT_TRUE(pacer.due(kSecond + kSecond / 60, true));
}

TEST(NextWaitStep, SleepsInTheEventWaitAndSpinsOnlyTheLastFractionOfAMillisecond) {
    struct Case {
        uint64_t left;
        bool exact;
        WaitStep::Kind kind;
        uint64_t amount;
    };
    const Case cases[] = {
        {0, true, WaitStep::kDone, 0},      {16000, true, WaitStep::kEvents, 14},
        {2300, true, WaitStep::kEvents, 1}, {2299, true, WaitStep::kSleep, 1999},
        {301, true, WaitStep::kSleep, 1},   {300, true, WaitStep::kSpin, 0},
        {1, true, WaitStep::kSpin, 0},      {16000, false, WaitStep::kEvents, 16},
        {200, false, WaitStep::kEvents, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << (c.exact ? " exact" : ""));
        const WaitStep s =
            NextWaitStep(5000, 5000 + c.left, c.exact ? WaitEnd::kEdge : WaitEnd::kAbout);
        EXPECT_EQ(s.kind, c.kind);
        if (s.kind == WaitStep::kEvents || s.kind == WaitStep::kSleep) {
            EXPECT_EQ(s.amount, c.amount);
        }
        // An event wait that wakes a millisecond late still leaves the spin its time.
        if (c.exact && s.kind == WaitStep::kEvents) {
            EXPECT_GE(c.left, s.amount * 1000 + 1000 + kSpinUs);
        }
    }
}

// A timer's wait sleeps to its deadline at the end, spinning through none of it.
TEST(NextWaitStep, ATimerWaitSleepsToItsDeadline) {
    struct Case {
        uint64_t left;
        WaitStep::Kind kind;
        uint64_t amount;
    };
    const Case cases[] = {
        {16000, WaitStep::kEvents, 15}, {2000, WaitStep::kEvents, 1},
        {1999, WaitStep::kSleep, 1999}, {300, WaitStep::kSleep, 300},
        {1, WaitStep::kSleep, 1},       {0, WaitStep::kDone, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        const WaitStep s = NextWaitStep(5000, 5000 + c.left, WaitEnd::kDeadline);
        EXPECT_EQ(s.kind, c.kind);
        if (s.kind != WaitStep::kDone) {
            EXPECT_EQ(s.amount, c.amount);
        }
        // An event wait that wakes a millisecond late still ends before the deadline.
        if (s.kind == WaitStep::kEvents) {
            EXPECT_GE(c.left, s.amount * 1000 + 1000);
        }
    }
}

}  // namespace
}  // namespace host
