/*
 * Sleeps to an absolute monotonic time while a scope object holds the calling thread's timer slack
 * at 1000 ns.
 */
#include "host/timer_slack.h"

#include <sys/prctl.h>
#include <time.h>

#include <cerrno>

namespace host {

FineTimerSlack::FineTimerSlack() { ::prctl(PR_SET_TIMERSLACK, 1000UL); }

FineTimerSlack::~FineTimerSlack() { ::prctl(PR_SET_TIMERSLACK, 0UL); }

// steady_clock is CLOCK_MONOTONIC.
void SleepUntil(std::chrono::steady_clock::time_point t) {
    const auto ns =
        std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
    if (ns <= 0) return;
    const timespec at{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
    const FineTimerSlack slack;
    // The deadline is absolute, so a sleep interrupted by a signal starts again with the same
    // value and does not drift.
    while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
}

}  // namespace host
