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

// The locale LC_PAPER takes from the environment, as setlocale would choose it.
std::string PaperLocaleName() {
    for (const char* name : {"LC_ALL", "LC_PAPER", "LANG"}) {
        const std::string value = EnvValue(name);
        if (!value.empty()) return value;
    }
    return "";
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
    const std::string name = PaperLocaleName();
    if (NamesNoCountry(name)) return std::nullopt;
    // A locale object of its own: the program's locale, which numbers are formatted in, stays.
    const locale_t locale = ::newlocale(LC_PAPER_MASK, name.c_str(), locale_t{});
    if (!locale) return std::nullopt;
    // glibc answers these two with the number itself in place of a string.
    const int width =
        static_cast<int>(reinterpret_cast<intptr_t>(::nl_langinfo_l(_NL_PAPER_WIDTH, locale)));
    const int height =
        static_cast<int>(reinterpret_cast<intptr_t>(::nl_langinfo_l(_NL_PAPER_HEIGHT, locale)));
    ::freelocale(locale);
    return pc::PaperForMillimetres(width, height);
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
