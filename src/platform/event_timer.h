// INT 15h function 83h, the BIOS event wait: one wait at a time; bit 7 of the caller's flag
// byte is set when the time is up. The program reads its flag only through poll(), which is
// where program time is allowed to pass. Also the time-of-day clock with a seconds field.
// Left out: the 976 us granularity of the real-time clock interrupt (waits end on time).
#pragma once
#include <cstdint>
#include <optional>

#include "host_ports.h"

namespace pc {

class EventTimer {
public:
    explicit EventTimer(Clock& clock) : clock_(clock) {}
    // AX=8300h: false (carry set) when a wait is already pending.
    bool start(uint32_t microseconds, uint8_t& flag);
    // AX=8301h: cancels a pending wait; true on success.
    bool cancel();
    // The program reads its flag: if the wait has run out the BIOS sets bit 7 first. When it
    // has not, the clock idles until it does, so a poll loop costs no processor time.
    uint8_t poll(uint8_t& flag);
    bool pending();  // a wait is running (one that has run out is finished first)
    // When the running wait is due, or nothing when none runs; looks only.
    std::optional<uint64_t> due_us() const {
        return flag_ ? std::optional<uint64_t>(due_us_) : std::nullopt;
    }

    // Seconds field of the time of day (0..59), and whole time of day in hundredths.
    int seconds() const;
    uint32_t hundredths_of_day() const;

private:
    void finish_if_due();
    Clock& clock_;
    uint8_t* flag_ = nullptr;
    uint64_t due_us_ = 0;
};

}  // namespace pc
