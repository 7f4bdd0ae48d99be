#include "host/printer_choice.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdint>
#include <cstdlib>
#include <optional>

namespace host {

namespace {

std::string EnvValue(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// C and POSIX are no country's locale: their paper is nobody's choice.
bool NamesNoCountry(const std::string& locale) {
    return locale.empty() || locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0;
}

}  // namespace

std::string PrinterVariableValue() { return EnvValue(kPrinterVariable); }

pc::PrinterSetting PrinterFromEnvironment() {
    const std::optional<pc::PrinterSetting> setting =
        pc::ParsePrinterSetting(PrinterVariableValue());
    if (!setting) {
        pc::PrinterSetting none;
        none.kind = pc::PrinterKind::kNone;
        return none;
    }
    pc::PrinterSetting s = *setting;
    if (pc::RendersPages(s.kind)) s.paper = PaperFromEnvironment();
    return s;
}

std::optional<pc::Paper> LocalePaper() {
    // Only LC_PAPER is switched, for the two questions, and put back at once: the program's
    // other categories (numbers are formatted in LC_NUMERIC) are never touched.
    const char* current = ::setlocale(LC_PAPER, nullptr);
    const std::string before = current ? current : "C";
    const char* chosen = ::setlocale(LC_PAPER, "");
    std::optional<pc::Paper> paper;
    if (chosen && !NamesNoCountry(chosen)) {
        // glibc answers these two with the number itself in place of a string.
        const auto number = [](nl_item item) {
            return static_cast<int>(reinterpret_cast<intptr_t>(::nl_langinfo(item)));
        };
        paper = pc::PaperForMillimetres(number(_NL_PAPER_WIDTH), number(_NL_PAPER_HEIGHT));
    }
    ::setlocale(LC_PAPER, before.c_str());
    return paper;
}

pc::Paper PaperFromEnvironment() {
    if (const std::optional<pc::Paper> named = pc::PaperNamed(EnvValue(kPaperVariable))) {
        return *named;
    }
    return LocalePaper().value_or(pc::kLetterPaper);
}

std::string PaperVariableProblem() {
    const std::string value = EnvValue(kPaperVariable);
    if (value.empty() || pc::PaperNamed(value)) return "";
    return std::string(kPaperVariable) + " is '" + value +
           "', not a4 or letter; the pages are printed on the locale's paper, else letter";
}

}  // namespace host
