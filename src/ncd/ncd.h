// ncd, the folder chooser plcdesk runs for its directory change: the folder tree in the 80 x 25
// text mode. Enter makes the selected folder the current directory and ends; Esc ends without a
// change. The exit code is 0 either way (the caller looks only at whether the program ran).
#pragma once
#include <string>
#include <vector>

#include "platform/pc.h"

namespace ncd {

constexpr int kExitDone = 0;
constexpr int kExitUsage = 2;  // parameters given: ncd takes none

int RunNcd(pc::Pc& pc, const std::vector<std::string>& args);

// The entry on the stand-in PC (ends by throwing pc::ProgramEnd).
void NcdMain(pc::Pc& pc, const std::vector<std::string>& args);

}  // namespace ncd
