// The entry of plcdesk on the stand-in PC.
#pragma once
#include <string>
#include <vector>

#include "platform/pc.h"

namespace desk {

// Builds the program object and runs the program to its end (pc::ProgramEnd).
void PlcdeskMain(pc::Pc& pc, const std::vector<std::string>& args);

}  // namespace desk
