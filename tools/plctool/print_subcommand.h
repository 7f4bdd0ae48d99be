// plctool print: prints NAME.sav of the current directory as the editor's print command does,
// without its screens, to the printer PLCDESK_PRINTER names or to the file given.
//   plctool print NAME [--gap] [--raw FILE | --pdf FILE | --png DIR]
// --gap answers yes to the page-gap question (rungs are kept together on a page).
// Exit status: 0 printed, 1 the printer failed, 2 a usage error or a diagram that cannot be read.
#pragma once
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

namespace plctool {

inline constexpr char kPrintUsage[] = "plctool print NAME [--gap] [--raw F | --pdf F | --png DIR]";

int PrintCommand(std::span<const std::string> args, std::string_view conn_error_text,
                 std::ostream& out, std::ostream& err);

}  // namespace plctool
