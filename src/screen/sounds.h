// The program's sound signals on the PC speaker, timed by BiosDelay.
#pragma once
#include <cstdint>

#include "screen/screen.h"

namespace screen {

class Sounds {
public:
    explicit Sounds(Screen& screen) : scr_(screen) {}

    // Longer than 50 ms empties the type-ahead buffer first.
    void Beep(unsigned hz, uint32_t ms);
    void ErrorBeep();    // a refused action or a failed operation
    void ClickBeep();    // a short acknowledgement
    void SuccessTune();  // a completed transfer or save
    void ErrorSiren();   // fatal messages and serious errors: 800 Hz falling to 100 Hz

private:
    Screen& scr_;
};

}  // namespace screen
