// The printer the user names in PLCDESK_PRINTER: the hosts hand it to the PC they build, and
// plctool prints to it.
#pragma once
#include <string>

#include "platform/printer.h"

namespace host {

inline constexpr char kPrinterVariable[] = "PLCDESK_PRINTER";

// The variable's value ("" when unset).
std::string PrinterVariableValue();
// The printer the variable names; a value that names no sink (which start-up refuses before
// any PC is built) is a printer that is never ready.
pc::PrinterSetting PrinterFromEnvironment();

}  // namespace host
