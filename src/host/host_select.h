// Picks the host named by PLCDESK_HOST ("window", the default, or "headless") and runs the
// program under it. Returns the process exit code.
#pragma once
#include "host/program_entry.h"

namespace host {

int RunUnderChosenHost(const ProgramInfo& program, int argc, char** argv);

// Provided by the window host library: runs the program in an SDL2 window. When no display can
// be opened the PC answers "no VGA" so the program ends with its own VGA message.
int RunInWindow(const ProgramInfo& program, const std::vector<std::string>& args);

}  // namespace host
