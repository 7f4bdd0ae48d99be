#include "desk/plcdesk_main.h"

#include "desk/desk.h"
#include "desk/startup.h"
#include "desk/unsaved_diagram.h"

namespace desk {

void PlcdeskMain(pc::Pc& pc, const std::vector<std::string>& args) {
    const std::unique_ptr<Desk> desk = MakeDesk(pc);
    try {
        RunStartup(*desk, args);
    } catch (const pc::ProgramEnd& end) {
        // An end forced past FatalExit loses nothing either.
        if (end.forced) KeepUnsavedDiagram(desk->diagram);
        throw;
    }
}

}  // namespace desk
