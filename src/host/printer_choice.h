// The printer the user names in PLCDESK_PRINTER, and the paper of its rendered pages
// (PLCDESK_PAPER, else the locale's): the hosts hand it to the PC they build, and plctool
// prints to it.
#pragma once
#include <optional>
#include <string>

#include "platform/printer.h"

namespace host {

inline constexpr char kPrinterVariable[] = "PLCDESK_PRINTER";
inline constexpr char kPaperVariable[] = "PLCDESK_PAPER";

// The variable's value ("" when unset).
std::string PrinterVariableValue();
// The printer the variable names, with its paper when it renders pages; a value that names no
// sink (which start-up refuses before any PC is built) is a printer that is never ready.
pc::PrinterSetting PrinterFromEnvironment();

// PLCDESK_PAPER's paper, else the paper of the locale's LC_PAPER, else letter.
pc::Paper PaperFromEnvironment();
// The paper of the locale that LC_ALL, LC_PAPER or LANG name; the program's locale is as it
// was afterwards. Nothing when they name none (or C, POSIX), when it is not installed, or when
// it gives no paper a printer takes.
std::optional<pc::Paper> LocalePaper();
// What to warn about a PLCDESK_PAPER that names no paper; empty when it is unset or fine.
std::string PaperVariableProblem();

}  // namespace host
