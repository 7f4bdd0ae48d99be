/*
 * Builds the program's state on one machine and wires in the fatal exit and the editor hooks; both
 * refer back to this Desk, which must outlive them.
 */
#include "core/desk.h"

#include "core/editor_entry.h"
#include "core/fatal_exit.h"

namespace core {

Desk::Desk(pc::Pc& machine)
    : pc(machine), screen(machine, screen_state), keys(machine, screen_state), sounds(screen) {
    screen_state.fatal_exit = [this](const std::string& message) { FatalExit(*this, message); };
    startup.program_folder = machine.dos.program_folder();
    editor_hooks = MakeEditorHooks(*this);
}

std::unique_ptr<Desk> MakeDesk(pc::Pc& machine) { return std::make_unique<Desk>(machine); }

}  // namespace core
