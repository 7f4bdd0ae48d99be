// The kernel may end a sleep up to the thread's timer slack late, 50 us by default: a third of a
// character at 57600 bit/s. Sleeps that must end on time ask for 1 us while they last.
#pragma once
#include <chrono>

namespace host {

class FineTimerSlack {
public:
    FineTimerSlack();
    ~FineTimerSlack();  // back to the thread's default
    FineTimerSlack(const FineTimerSlack&) = delete;
    FineTimerSlack& operator=(const FineTimerSlack&) = delete;
};

// Sleeps to t on the monotonic clock, absolute (the time taken to get here is not added), with
// fine slack.
void SleepUntil(std::chrono::steady_clock::time_point t);

}  // namespace host
