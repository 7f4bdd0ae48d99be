// plctool export: a diagram or a compiled program in the exchange forms of IEC 61131-3.
//   plctool export NAME [--plcopen FILE.xml] [--st FILE.st] [--il FILE.il] [--interval-ms MS]
// NAME is NAME.sav (compiled in memory first) or NAME.cod, also a path; FILE "-" is standard
// output. Every file is written whole in one replace, and none when any export fails.
// Exit status: 0 written, 1 the diagram does not compile or the code is refused, 2 usage, a
// file missing, unreadable or not written.
#pragma once
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

namespace plctool {

inline constexpr char kExportUsage[] =
    "plctool export NAME [--plcopen FILE.xml] [--st FILE.st] [--il FILE.il] [--interval-ms MS]";

int ExportCommand(std::span<const std::string> args, std::string_view conn_error_text,
                  std::ostream& out, std::ostream& err);

}  // namespace plctool
