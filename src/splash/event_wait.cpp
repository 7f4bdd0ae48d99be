/*
 * Paces its callers by arming a wait and polling its flag byte for bit 7.
 */
#include "splash/event_wait.h"

namespace splash {

namespace {
constexpr uint8_t kTimeUp = 0x80;
}

bool Delay(EventWait& wait, uint8_t& flag, uint32_t ms) {
    const uint32_t us = ms * 1000;
    // Bit 7 left from an earlier wait would end this one at once.
    flag = 0;
    if (!wait.start(us, flag)) {
        if (!wait.cancel()) return false;
        flag = 0;
        if (!wait.start(us, flag)) return false;
    }
    while (!(wait.poll(flag) & kTimeUp)) {
    }
    return true;
}

}  // namespace splash
