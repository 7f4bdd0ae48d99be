// Program time that jumps over waits, held to the wall clock while the program waits on a
// wall-paced serial device (a tty): the hosts that run the program in virtual time call this
// after each empty look at the UART, and it sleeps on the device until the wall clock has
// caught up with the program, so that the characters follow each other at the wire's pace.
#pragma once
#include <cstdint>

#include "platform/host_ports.h"
#include "platform/serial_line.h"

namespace serialdev {

class WirePacing {
public:
    // One empty look that moved program time from before_us to now_us.
    void wait(pc::SerialLine& line, const pc::SerialWait& wait, uint64_t before_us,
              uint64_t now_us);

private:
    // Program time and wall time that belong together while the program talks to a device.
    // Kept from one wait to the next, so that late wake-ups are made up.
    bool marked_ = false;
    uint64_t mark_us_ = 0;
    uint64_t mark_wall_us_ = 0;
};

}  // namespace serialdev
