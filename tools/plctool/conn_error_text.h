// The compiler's message for connections that do not fit comes from the auxiliary data file
// plc.h51, found where plcdesk finds it.
#pragma once
#include <memory>
#include <optional>
#include <string>

namespace auxfile {
struct AuxData;
}

namespace plctool {

// Everything plcdesk reads from plc.h51 at start-up, from the file found as below; nothing when
// no readable file is found, problem then says why.
std::unique_ptr<auxfile::AuxData> ReadAuxData(std::string& problem);

// ConnErrorText of plc.h51: the user's copy, else the current directory, the folders of PATH
// and the folder of this executable. Nothing when no readable file is found; problem then says
// why.
std::optional<std::string> ReadConnErrorText(std::string& problem);

}  // namespace plctool
