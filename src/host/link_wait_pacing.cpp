/*
 * Turns a program's busy polling of a serial line into real sleeps. poll() picks the moment to
 * wait for, and wait_until() sleeps towards it in short steps, pumping host events in between and
 * returning early for a byte.
 */
#include "host/link_wait_pacing.h"

#include <algorithm>
#include <optional>

#include "host/timer_slack.h"
#include "platform/uart.h"

namespace host {

void LinkWaitPacer::poll(pc::SerialLine& line, bool wait_starts, const RealTimeWait& host,
                         std::optional<uint64_t> tx_empty_us) {
    if (wait_starts) {
        mark_us_ = host.now_us();
        polls_ = 0;
    }
    if (tx_empty_us) {
        const uint64_t now = host.now_us();
        // With now at 1000 and the transmitter done at 5000, the sleep aims at 4950; within the
        // last 50 us there is none.
        wait_until(line, *tx_empty_us > now + kWakeUs ? *tx_empty_us - kWakeUs : now, host);
        mark_us_ = host.now_us();
        polls_ = 0;
        return;
    }
    if (++polls_ < kBatchPolls) return;
    // Counted from the batch's start, so time the program has already spent shortens the sleep.
    const uint64_t target = mark_us_ + polls_ * pc::uart::kEmptyPollUs;
    polls_ = 0;
    wait_until(line, target, host);
    mark_us_ = host.now_us();
}

void LinkWaitPacer::wait_until(pc::SerialLine& line, uint64_t target_us, const RealTimeWait& host) {
    for (;;) {
        const uint64_t now = host.now_us();
        if (now >= last_pump_us_ + kPumpUs) {
            host.pump();
            last_pump_us_ = now;
        }
        if (now >= target_us) return;
        const std::optional<uint64_t> arrival = line.next_arrival_us();
        if (arrival && *arrival <= now) return;
        // No step is longer than kPumpUs, so the pump above gets its turn during a long wait.
        uint64_t step = std::min(target_us - now, kPumpUs);
        const FineTimerSlack slack;
        if (line.wall_paced()) {
            if (line.wait_readable(step)) return;
        } else {
            if (arrival) step = std::min(step, *arrival - now);
            host.sleep(step);
        }
    }
}

}  // namespace host
