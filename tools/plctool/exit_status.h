// The exit status of every plctool subcommand, one per cause, and the one way a subcommand
// tells what went wrong.
#pragma once
#include <ostream>
#include <string_view>

#include "link/link_result.h"

namespace plctool {

enum ExitStatus : int {
    kExitDone = 0,
    // The work was refused or failed: a diagram error, an expectation not met, nothing to draw,
    // an existing file not replaced without --force, the printer failed; for a PLC command, no
    // answer.
    kExitFailed = 1,
    // A usage error (unknown command or option, a bad value), a file missing, unreadable or of
    // a bad format, or files not created (one could not be written or take its place: the old
    // files stay); for a download, a code file that the PLC cannot take.
    kExitUsageOrFile = 2,
    // 3..10: the other answers of the PLC link, as LinkResult numbers them.
    // The serial device cannot be used: missing, busy, no permission, not a serial device.
    kExitDevice = 11,
};

// The exit status of a link command's result: its own number, which keeps 1 (no answer) and
// 2 (a code file of a bad format) in line with the causes above.
constexpr int ExitOf(plclink::LinkResult r) { return static_cast<int>(r); }

// The table above as `plctool --help` and the manual page give it.
inline constexpr char kExitStatusText[] =
    "Exit status, the same for every command:\n"
    "  0  done\n"
    "  1  the work failed: a diagram error, an expectation not met, nothing to draw, an\n"
    "     existing file not replaced without --force, the printer failed, the PLC did not\n"
    "     answer\n"
    "  2  a usage error, a file missing, unreadable or of a bad format, or files not created\n"
    "     (one could not be written or take its place; the old files stay)\n"
    "  3..10  the PLC link's other results: 3 does not fit the EEPROM, 4 communication\n"
    "     error, 5 EEPROM write, 6 program too large, 7 wrong answer format, 8 disk error,\n"
    "     10 bad instruction or index\n"
    "  11 the serial device cannot be used (missing, busy, no permission, not a tty)\n";

// "plctool COMMAND: message" on err; returns status, so that a subcommand ends with
// `return Fail(err, "compile", "...", kExitUsageOrFile);`.
inline int Fail(std::ostream& err, std::string_view command, std::string_view message, int status) {
    err << "plctool " << command << ": " << message << '\n';
    return status;
}

}  // namespace plctool
