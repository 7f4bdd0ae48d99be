/*
 * Makes the desk for this PC and keeps it alive throughout the start-up run.
 */
#include "core/plcdesk_main.h"

#include "core/desk.h"
#include "core/startup.h"

namespace core {

void PlcdeskMain(pc::Pc& pc, const std::vector<std::string>& args) {
    const std::unique_ptr<Desk> desk = MakeDesk(pc);
    RunStartup(*desk, args);
}

}  // namespace core
