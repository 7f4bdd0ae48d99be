// plctool xref: the cross-reference of NAME.sav of the current directory.
//   plctool xref NAME [--json]
// Every operand with each place it is used (rung, row and column, rows counted from 1), then
// the findings: outputs driven in more than one place, operands read but never driven (the
// PLC's inputs, or a coil forgotten), driven but never read, timers and counters without a
// preset. Exit status: 0 the report was made (findings or not), 2 a usage or file error.
#pragma once
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

namespace plctool {

inline constexpr char kXrefUsage[] = "usage: plctool xref NAME [--json]";

int XrefCommand(std::span<const std::string> args, std::string_view conn_error_text,
                std::ostream& out, std::ostream& err);

}  // namespace plctool
