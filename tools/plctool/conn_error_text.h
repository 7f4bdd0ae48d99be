// The compiler's message for connections that do not fit, and the colours and the rest of the
// settings, come from the auxiliary data file plc.h51, found where plcdesk finds it.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/aux_data_file.h"

namespace plctool {

// ConnErrorText of plc.h51: the user's copy, else the current directory, the folders of PATH
// and the folder of this executable. Nothing when no readable file is found; problem then says
// why.
std::optional<std::string> ReadConnErrorText(std::string& problem);
// The whole of that plc.h51 (settings, colours, printer pictures, texts), or nothing.
std::unique_ptr<core::AuxData> ReadAuxData(std::string& problem);

}  // namespace plctool
