/*
 * Builds a Desk on one machine: the units over their shared state, then the callbacks that need
 * the object.
 */
#include "desk/desk.h"

#include "desk/editor_entry.h"
#include "desk/fatal_exit.h"

namespace desk {

Desk::Desk(pc::Pc& machine)
    : pc(machine), screen(machine, screen_state), keys(machine, screen_state), sounds(screen) {
    // Holds this, so a Desk must stay where it was made.
    screen_state.fatal_exit = [this](const std::string& message) { FatalExit(*this, message); };
    startup.program_folder = machine.dos.program_folder();
    editor_hooks = MakeEditorHooks(*this);
}

std::unique_ptr<Desk> MakeDesk(pc::Pc& machine) { return std::make_unique<Desk>(machine); }

}  // namespace desk
