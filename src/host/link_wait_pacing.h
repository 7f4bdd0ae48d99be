// How a real-time host lets a program wait on a serial line. The program polls the UART far
// faster than the machine it was written for, where each look took about a microsecond; the
// pacer counts the looks and, once per batch, has the host sleep until the looks have cost
// their time. The sleep ends early for a byte, and the host's events are taken at least every
// frame meanwhile. While the transmitter is busy the pacer sleeps to just before it is done
// and lets the looks find the moment, so that characters follow each other at the wire's pace.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/serial_line.h"

namespace host {

struct RealTimeWait {
    std::function<uint64_t()> now_us;        // the host's program time (real time)
    std::function<void()> pump;              // take events, show a frame, drop keys
    std::function<void(uint64_t us)> sleep;  // sleep, for a line without a device
};

class LinkWaitPacer {
public:
    static constexpr uint32_t kBatchPolls = 1000;
    static constexpr uint64_t kPumpUs = 16000;
    // A sleep (with 1 us of timer slack) may end this much late on a loaded machine: the looks
    // take over for the last of a transmitter wait.
    static constexpr uint64_t kWakeUs = 50;

    // One empty look at the UART. Every kBatchPolls looks, waits through what they cost, or
    // until the transmitter is done (tx_empty_us, while it is busy).
    void poll(pc::SerialLine& line, bool wait_starts, const RealTimeWait& host,
              std::optional<uint64_t> tx_empty_us = std::nullopt);

private:
    void wait_until(pc::SerialLine& line, uint64_t target_us, const RealTimeWait& host);

    uint64_t mark_us_ = 0;  // when the current batch of looks began
    uint32_t polls_ = 0;
    uint64_t last_pump_us_ = 0;
};

}  // namespace host
