// plctool sim: runs a code file, or a diagram file compiled first, in the scan engine without a
// screen, with initial ON relays, a number of scans and a scenario of switches and expected
// bits (sim/scan_scenario.h).
//   plctool sim FILE [--scans N] [--on RELAY]... [--scenario SCENARIO]
// FILE is a code file; a name ending in .sav is a diagram file, compiled as the simulator
// does under sim#tmp# in the current directory (the temporary code file is erased again).
// Exit status: 0 every expectation held, 1 some did not (each is reported with its scan and
// bit), 2 a usage, file or compile error.
#pragma once
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

namespace plctool {

// args are the words after "sim"; conn_error_text is the compiler's message for a faulty
// connection (ConnErrorText of the auxiliary data file).
int SimCommand(std::span<const std::string> args, std::string_view conn_error_text,
               std::ostream& out, std::ostream& err);

}  // namespace plctool
