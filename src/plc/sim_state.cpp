/*
 * Resets a SimState and copies the user's initial relay states into its image; ClearSimState
 * builds on ClearRunState.
 */
#include "plc/sim_state.h"

namespace plc {

void ClearRunState(SimState& s) {
    s.relay_image.fill(0);
    s.program = kNoProgram;
    // Every decoded record becomes kEnd, so a scan without a program ends at once.
    s.decoded = kNoDecoded;
    s.timer_values.fill(0);
    s.counter_values.fill(0);
    s.counter_last_input.fill(0);
    s.bit_stack.fill(0);
    s.program_length = 0;
    s.stack_pos = kBitStackSize;
}

void ClearSimState(SimState& s) {
    ClearRunState(s);
    s.initial_states.fill(0);
}

void ApplyInitialStates(SimState& s) {
    for (int n = 0; n < plc::kRelayCount; ++n) {
        if (s.initial_states[n] == 1) s.relay_image[n] = 1;
    }
}

}  // namespace plc
