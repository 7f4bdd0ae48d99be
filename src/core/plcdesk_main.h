// The entry of plcdesk on the stand-in PC.
#pragma once
#include <string>
#include <vector>

#include "platform/pc.h"

namespace core {

void PlcdeskMain(pc::Pc& pc, const std::vector<std::string>& args);

}  // namespace core
