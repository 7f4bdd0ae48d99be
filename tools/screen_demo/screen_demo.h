// The demo program on the stand-in PC. Keys: Esc at the first screen ends at once; any other
// key opens the name input (Esc cancels it), whose result is shown until the next key, after
// which the screen fades out and the program ends with exit code 0.
#pragma once
#include <string>
#include <vector>

#include "platform/pc.h"

namespace screen_demo {

void ScreenDemoMain(pc::Pc& pc, const std::vector<std::string>& args);

}  // namespace screen_demo
