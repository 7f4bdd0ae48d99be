// The entry of zorvik on the stand-in PC.
#pragma once
#include <string>
#include <vector>

#include "platform/pc.h"

namespace splash {

void ZorvikMain(pc::Pc& pc, const std::vector<std::string>& args);

}  // namespace splash
