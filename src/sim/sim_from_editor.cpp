/*
 * Runs the simulator on the editor's own screen, keys, sounds and diagram, and rebuilds the
 * editor's screen only when Simulate returns true; after false nothing is redrawn.
 */
#include "sim/sim_from_editor.h"

#include "ladder/editor_screen.h"
#include "ladder/view_render.h"
#include "sim/sim_control.h"

namespace sim {

void SimulateFromEditor(ladder::Editor& ed, plc::SimState& state, compiler::CompilerState& compiler,
                        std::string_view conn_error_text) {
    const SimContext ctx{ed.scr, ed.keys, ed.sounds, ed.diagram, state, compiler, conn_error_text};
    if (!Simulate(ctx)) return;
    ladder::SetUpEditorScreen(ed);
    ladder::RedrawView(ed);
    ed.scr.ShowPalette();
}

}  // namespace sim
