// A diagram or program name as the workbench takes it from a command line.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace plctool {

// 1 to 8 characters that DOS allows in a name, upper-cased; `extension` (".sav", ".cod")
// typed after it is dropped.
std::optional<std::string> DiagramName(std::string_view word, std::string_view extension = ".sav");

}  // namespace plctool
