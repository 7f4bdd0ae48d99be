// The scan engine as first written: one record at a time straight from the loaded program, its
// kind looked up, its operand's index worked out and checked on every use. Kept beside the
// tests as the reference that the product's engine must match bit for bit, and as the plain
// switch loop its speed is measured against.
#pragma once
#include "plc/sim_state.h"

namespace plc_test {

// One scan over s.program: PassCount + 1, then every record from the first to END.
void ReferenceRunScan(plc::SimState& s);

}  // namespace plc_test
