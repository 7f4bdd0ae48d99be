// A diagram name as the editor takes it from the user, for the subcommands that are given one.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace plctool {

// 1 to 8 characters that DOS allows in a name, made upper case; a ".sav" typed after it is
// dropped. nullopt for anything else.
std::optional<std::string> DiagramName(std::string_view word);

}  // namespace plctool
