// The diagram a plctool subcommand names: NAME as the editor takes it, loaded from NAME.sav of
// the current directory with the editor's own loader.
#pragma once
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "ladder/ladder_grid.h"

namespace plctool {

// 1 to 8 characters that DOS allows in a name, upper case; a ".sav" typed after it is dropped.
std::optional<std::string> DiagramName(std::string_view word);

// Loads NAME.sav; on failure says why on err (prefixed with "plctool COMMAND: ") and gives
// nothing.
std::unique_ptr<ladder::Diagram> LoadDiagramArg(const std::string& name, std::string_view command,
                                                std::ostream& err);

}  // namespace plctool
