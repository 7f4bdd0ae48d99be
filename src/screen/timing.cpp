// Delays and interval timers on the BIOS event wait, so that animations keep their pace on any
// processor. One completion flag serves all of them.
#include "screen/screen.h"

namespace screen {

namespace {

constexpr uint8_t kTimeUp = 0x80;

bool StartEventWait(pc::Pc& pc, ScreenState& st, uint32_t ms) {
    st.event_flag = 0;
    return pc.timer.start(ms * 1000u, st.event_flag);
}

}  // namespace

void Screen::BiosDelay(uint32_t ms) {
    if (!StartEventWait(pc_, st_, ms)) {
        // A timer of the caller's is still running: this delay takes its place.
        if (!pc_.timer.cancel() || !StartEventWait(pc_, st_, ms)) Fatal(kEventWaitMessage);
    }
    while (!(pc_.timer.poll(st_.event_flag) & kTimeUp)) {
    }
}

void Screen::StartBiosTimer(uint32_t ms) {
    if (!StartEventWait(pc_, st_, ms)) Fatal(kEventWaitMessage);
}

void Screen::WaitBiosTimer() {
    while (!(pc_.timer.poll(st_.event_flag) & (kTimeUp | 0x01))) {
    }
}

}  // namespace screen
