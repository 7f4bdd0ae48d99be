// The PC speaker: on at a frequency, off. Sound goes to the host's sink with program time.
// Left out: the timer-2 divisor (the frequency is given in Hz) and the gate port.
#pragma once
#include "host_ports.h"

namespace pc {

class Speaker {
public:
    Speaker(Clock& clock, SoundSink& sink) : clock_(clock), sink_(sink) {}
    void on(unsigned hz);
    void off();

private:
    Clock& clock_;
    SoundSink& sink_;
    unsigned hz_ = 0;
};

}  // namespace pc
