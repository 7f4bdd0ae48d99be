// Loading the simulator's program from an open code file, record by record as the scan engine
// takes them.
#pragma once

#include "plc/sim_state.h"

namespace pc {
class DosFile;
}

namespace sim {

// Reads from the file's start. Returns 0, or the DOS result code of a failed seek or read for
// the caller's I/O check; the records read before the failure stay loaded.
int LoadCodeFile(plc::SimState& s, pc::DosFile& file);

}  // namespace sim
