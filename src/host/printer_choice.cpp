#include "host/printer_choice.h"

#include <cstdlib>
#include <optional>

namespace host {

std::string PrinterVariableValue() {
    const char* v = std::getenv(kPrinterVariable);
    return v ? v : "";
}

pc::PrinterSetting PrinterFromEnvironment() {
    const std::optional<pc::PrinterSetting> setting =
        pc::ParsePrinterSetting(PrinterVariableValue());
    if (setting) return *setting;
    pc::PrinterSetting none;
    none.kind = pc::PrinterKind::kNone;
    return none;
}

}  // namespace host
