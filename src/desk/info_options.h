// The two options a Linux user tries first: "--help" and "--version" print on stdout and end
// the run before any window opens. A diagram name never starts with "--", so no name is taken.
#pragma once
#include <optional>
#include <ostream>
#include <string_view>

namespace desk {

// The exit code when arg is one of them (after printing), else nothing.
std::optional<int> AnswerInfoOption(std::string_view arg, std::ostream& out);

}  // namespace desk
