// plctool create: turns NAME.cod of the current directory into ladder diagrams and the listing
// NAME.L$T, as 'k' in the menu's PROGRAMI column does, with the questions answered in advance.
//   plctool create NAME [--names N2,N3,...] [--blank-rows K] [--force]
// --names gives the names of the second and later diagrams of a program of more than 400
// rows; --blank-rows the blank rows (0..17, 3 if not given) that stand for every block too
// complicated to draw.
// An existing diagram or listing is replaced only with --force. Exit status: 0 all written, 1
// the run stopped (its message in UTF-8 on stderr; the diagrams written before stay, except
// when a diagram lacks a name: then none stays), or an existing file without --force; 2 a
// usage error.
#pragma once
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

namespace plctool {

inline constexpr char kCreateUsage[] =
    "usage: plctool create NAME [--names N2,N3,...] [--blank-rows K] [--force]";

int CreateCommand(std::span<const std::string> args, std::string_view conn_error_text,
                  std::ostream& out, std::ostream& err);

}  // namespace plctool
