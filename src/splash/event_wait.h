// The BIOS event wait (INT 15h function 83h) that paces zorvik's animation.
#pragma once
#include <cstdint>

#include "platform/event_timer.h"

namespace splash {

// The three calls zorvik makes of the event wait, so that a refusing BIOS can stand in.
class EventWait {
public:
    virtual ~EventWait() = default;
    virtual bool start(uint32_t microseconds, uint8_t& flag) = 0;  // AX=8300h; false: refused
    virtual bool cancel() = 0;                                     // AX=8301h; false: refused
    virtual uint8_t poll(uint8_t& flag) = 0;                       // reads the flag byte
};

class BiosEventWait final : public EventWait {
public:
    explicit BiosEventWait(pc::EventTimer& timer) : timer_(timer) {}
    bool start(uint32_t microseconds, uint8_t& flag) override {
        return timer_.start(microseconds, flag);
    }
    bool cancel() override { return timer_.cancel(); }
    uint8_t poll(uint8_t& flag) override { return timer_.poll(flag); }

private:
    pc::EventTimer& timer_;
};

// Waits ms milliseconds on flag. A refused start cancels the wait still pending and tries once
// more. Returns false when the cancel or the second start is refused.
bool Delay(EventWait& wait, uint8_t& flag, uint32_t ms);

}  // namespace splash
