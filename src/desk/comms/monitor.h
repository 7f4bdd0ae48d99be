// The monitor: one full screen of the PLC's state read in one snapshot (again on R), with the
// status area and four pages of relays, holding relays, timers and counters to browse. It has
// its own palette and puts the caller's back when it ends.
#pragma once
#include "link/link_result.h"
#include "link/serial_port.h"
#include "screen/keyboard.h"
#include "screen/screen.h"

namespace desk {

// 0 after Escape, else the failure that ended the reading (1, 4 or 7), after its error panel.
plclink::LinkResult Monitor(plclink::SerialLink& line, screen::Screen& scr, screen::Keys& keys);

}  // namespace desk
