// The compiler's message for connections that do not fit comes from the auxiliary data file
// plc.h51, found where plcdesk finds it.
#pragma once
#include <optional>
#include <string>

namespace plctool {

// ConnErrorText of plc.h51: the user's copy, else the current directory, the folders of PATH
// and the folder of this executable. Nothing when no readable file is found; problem then says
// why.
std::optional<std::string> ReadConnErrorText(std::string& problem);

}  // namespace plctool
