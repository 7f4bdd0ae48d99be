// The diagram a plctool subcommand is given: NAME.sav of the current directory, read with the
// editor's own loader.
#pragma once
#include <iosfwd>
#include <string>
#include <string_view>

#include "diagram/diagram_name.h"

namespace diagram {
struct Diagram;
}

namespace plctool {

// Loads NAME.sav of the current directory into diagram; false, with the reason on err
// ("plctool COMMAND: ..."), for a file that is missing, unreadable or bad.
bool LoadToolDiagram(const std::string& name, std::string_view command, diagram::Diagram& diagram,
                     std::ostream& err);

}  // namespace plctool
