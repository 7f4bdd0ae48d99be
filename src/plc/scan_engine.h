// The scan engine: loads a compiled program into the simulator's state and runs it one scan
// at a time, the way the PLC does, against the relay image.
//
// Whatever the records hold, the engine stays inside its state: a bit index outside the relay
// image (from a bit operand, or 0500h + n of an HR whose number n is above 191) reads as 0 and
// is never written; a pop from the empty bit stack gives 0 and leaves it empty, and a push
// never leaves the stack's area; a scan ends at the first END or after the last record loaded.
#pragma once
#include <cstdint>
#include <span>

#include "plc/sim_state.h"

namespace plc {

// Copies records from the start of code into the program up to and including the first END,
// as far as the program has room; a trailing partial record is ignored. Each TIM and CNT
// record sets the value of its timer or counter to its preset (a later one for the same unit
// wins); the image, the counter inputs and the other values are left as they are. Returns the
// number of records loaded.
int LoadProgram(SimState& s, std::span<const uint8_t> code);

// Loading record by record, for a reader of a file: StartLoad, then AddRecord for each record
// until it returns false (END copied, or no room left).
void StartLoad(SimState& s);
bool AddRecord(SimState& s, Instruction ins);

// One scan: PassCount + 1, then every record from the first to END against the relay image.
void RunScan(SimState& s);

}  // namespace plc
