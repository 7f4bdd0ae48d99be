// Sound signals: the speaker on for a while at a frequency.
#include "screen/sounds.h"

namespace screen {

void Sounds::Beep(unsigned hz, uint32_t ms) {
    auto& pc = scr_.pc();
    if (ms > 50) pc.keyboard.flush();
    pc.speaker.on(hz);
    scr_.BiosDelay(ms);
    pc.speaker.off();
}

void Sounds::ErrorBeep() { Beep(250, 250); }

void Sounds::ClickBeep() {
    Beep(700, 55);
    scr_.BiosDelay(11);
}

void Sounds::SuccessTune() {
    Beep(294, 65);
    Beep(588, 65);
    Beep(294, 70);
    Beep(588, 73);
}

void Sounds::ErrorSiren() {
    auto& pc = scr_.pc();
    for (unsigned k = 400; k >= 50; --k) {
        pc.speaker.on(2 * k);
        scr_.BiosDelay(1);
    }
    pc.speaker.off();
}

}  // namespace screen
