// A monitor snapshot as the simulator's relay image, so that the running PLC's state is drawn
// exactly as a simulated one: relays, holding relays, timer and counter bits, and the timers'
// and counters' current values.
#pragma once
#include "link/monitor_snapshot.h"
#include "plc/sim_state.h"

namespace plclink {

// Every bit index of the image from the snapshot (bits the PLC has not, relays 2000..2377,
// are 0), and the timer and counter values. The rest of s is left alone.
void SnapshotToImage(const MonitorSnapshot& shot, plc::SimState& s);

}  // namespace plclink
