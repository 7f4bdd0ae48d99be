// plctool merge: joins the compiled diagrams of the current directory into multipl#.cod and,
// with --listing, MULTIPL#.LST, exactly as the editor's merge screen does on F1.
//   plctool merge NAME1 NAME2 [...] [--listing]
// 2 to 12 different names, in the order of the program. A refusal is reported with its message
// (in UTF-8) naming the file, and leaves the merged files of an earlier merge as they were.
// Exit status: 0 merged, 1 refused, 2 a usage error.
#pragma once
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

namespace plctool {

inline constexpr char kMergeUsage[] = "usage: plctool merge NAME1 NAME2 [...] [--listing]";

// args are the words after "merge"; the compiler message is not needed and is ignored.
int MergeCommand(std::span<const std::string> args, std::string_view conn_error_text,
                 std::ostream& out, std::ostream& err);

}  // namespace plctool
