// The editor's F2: the simulator on the diagram being edited, and the editor screen set up
// again afterwards with the cursor and the view as they were.
#pragma once
#include <string_view>

#include "compiler/compile_diagram.h"
#include "ladder/editor_context.h"
#include "plc/sim_state.h"

namespace sim {

void SimulateFromEditor(ladder::Editor& ed, plc::SimState& state, compiler::CompilerState& compiler,
                        std::string_view conn_error_text);

}  // namespace sim
