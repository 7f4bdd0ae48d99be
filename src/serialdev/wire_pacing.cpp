#include "serialdev/wire_pacing.h"

#include <algorithm>
#include <chrono>

namespace serialdev {

namespace {

// Blocking a whole millisecond at least keeps the sleeps few; a byte ends the block.
constexpr uint64_t kMinDeviceBlockUs = 1000;
// How far the program may trail the wall clock and catch up: a late wake-up's worth or two.
constexpr int64_t kWireCreditUs = 2000;

}  // namespace

void WirePacing::wait(pc::SerialLine& line, const pc::SerialWait& wait, uint64_t before_us,
                      uint64_t now_us) {
    const auto wall = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                                std::chrono::steady_clock::now().time_since_epoch())
                                                .count());
    auto ahead_us = [&](uint64_t program_us, uint64_t wall_us) {
        return static_cast<int64_t>(program_us - mark_us_) -
               static_cast<int64_t>(wall_us - mark_wall_us_);
    };
    // Time the program spent between waits is not made up for later, beyond the credit.
    if (!marked_) {
        marked_ = true;
        mark_us_ = before_us;
        mark_wall_us_ = wall;
    } else if (wait.starts && ahead_us(before_us, wall) < -kWireCreditUs) {
        mark_us_ = before_us;
        mark_wall_us_ = wall - kWireCreditUs;
    }
    const int64_t ahead = ahead_us(now_us, wall);
    if (ahead <= 0) return;
    if (wait.tx_empty_us) {
        // Straight to the wall time the transmitter is done at; the looks until then are behind.
        const uint64_t done_us = std::max(*wait.tx_empty_us, now_us);
        line.wait_readable(static_cast<uint64_t>(ahead_us(done_us, wall)));
    } else {
        line.wait_readable(std::max<uint64_t>(static_cast<uint64_t>(ahead), kMinDeviceBlockUs));
    }
}

}  // namespace serialdev
