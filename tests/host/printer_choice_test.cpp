// The paper of the rendered pages as the environment chooses it: PLCDESK_PAPER, else the
// locale's LC_PAPER, else letter; and the printer setting that carries it.
#include "host/printer_choice.h"

#include <gtest/gtest.h>
#include <locale.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// The locales this machine may not have, made from glibc's sources into a folder of their own.
bool MakeLocale(const fs::path& dir, const std::string& name) {
    // The source name is the part before the dot: "de_DE.UTF-8" gives "de_DE". A name without a
    // dot is taken whole, since substr accepts npos as its length.
    const std::string source = name.substr(0, name.find('.'));
    if (!fs::exists("/usr/share/i18n/locales/" + source)) return false;
    // An output name with a slash in it makes localedef write a folder there, so the system's own
    // locale archive stays as it is.
    const std::string command =
        "localedef -i " + source + " -f UTF-8 '" + (dir / name).string() + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0 && fs::exists(dir / name);
}

// Unset for "", else the value; together, as one environment.
class Environment {
public:
    void set(const char* name, const char* value) {
        // An empty value adds nothing, so the variable stays absent, as the fixture's constructor
        // left it, and is not present but empty.
        if (*value) vars_.emplace_back(std::make_unique<plc_test::ScopedEnv>(name, value));
    }

private:
    // Held by pointer so that the vector can grow without moving a ScopedEnv; they end with the
    // Environment, one table row at a time.
    std::vector<std::unique_ptr<plc_test::ScopedEnv>> vars_;
};

class PaperChoiceTest : public ::testing::Test {
protected:
    PaperChoiceTest() {
        // Each case names all it uses; none comes from the test's own environment.
        for (const char* name :
             {"PLCDESK_PAPER", "LC_ALL", "LC_PAPER", "LANG", "PLCDESK_PRINTER"}) {
            // The order matters: unsetenv comes after the ScopedEnv, so the test body starts with
            // the variable absent, whatever value the guard has put there.
            unset_.emplace_back(std::make_unique<plc_test::ScopedEnv>(name, ""));
            ::unsetenv(name);
        }
    }
    // A fixture member, so these guards outlast the ones that a test body makes.
    std::vector<std::unique_ptr<plc_test::ScopedEnv>> unset_;
};

TEST_F(PaperChoiceTest, TheVariableElseTheLocaleElseLetter) {
    plc_test::TempDir locales;
    if (!MakeLocale(locales.path(), "de_DE.UTF-8") || !MakeLocale(locales.path(), "en_US.UTF-8")) {
        GTEST_SKIP() << "glibc's locale sources (de_DE, en_US) or localedef are missing";
    }
    // glibc looks for its locales in LOCPATH, so the two just made are found even where the system
    // has neither installed.
    plc_test::ScopedEnv locpath("LOCPATH", locales.path().string());
    // A null locale only asks for the name. The string copies it, because a later setlocale call
    // may overwrite the buffer.
    const std::string locale_before = ::setlocale(LC_ALL, nullptr);
    // The rows pin the precedence: in the fifth, LC_ALL's de_DE beats LC_PAPER's en_US and gives
    // A4. An unknown paper such as "legal" falls through to the locale and sets the warning.
    const struct {
        const char *paper, *lc_all, *lc_paper, *lang;
        pc::Paper expected;
        bool warned;
    } cases[] = {
        {"", "", "", "", pc::kLetterPaper, false},
        {"", "", "de_DE.UTF-8", "", pc::kA4Paper, false},
        {"", "", "", "de_DE.UTF-8", pc::kA4Paper, false},
        {"", "", "en_US.UTF-8", "de_DE.UTF-8", pc::kLetterPaper, false},
        {"", "de_DE.UTF-8", "en_US.UTF-8", "", pc::kA4Paper, false},
        {"", "", "C.UTF-8", "de_DE.UTF-8", pc::kLetterPaper, false},  // C names no country
        {"", "", "POSIX", "", pc::kLetterPaper, false},
        {"", "", "xx_YY.UTF-8", "", pc::kLetterPaper, false},  // not installed
        {"letter", "", "de_DE.UTF-8", "", pc::kLetterPaper, false},
        {"A4", "", "en_US.UTF-8", "", pc::kA4Paper, false},
        {"Letter", "", "", "", pc::kLetterPaper, false},
        {"legal", "", "de_DE.UTF-8", "", pc::kA4Paper, true},
        {"a5", "", "", "", pc::kLetterPaper, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.paper) + " | " + c.lc_all + " | " + c.lc_paper + " | " + c.lang);
        Environment env;
        env.set("PLCDESK_PAPER", c.paper);
        env.set("LC_ALL", c.lc_all);
        env.set("LC_PAPER", c.lc_paper);
        env.set("LANG", c.lang);
        EXPECT_EQ(PaperFromEnvironment(), c.expected);
        const std::string problem = PaperVariableProblem();
        EXPECT_EQ(!problem.empty(), c.warned) << problem;
        if (c.warned) {
            EXPECT_EQ(problem, std::string("PLCDESK_PAPER is '") + c.paper +
                                   "', not a4 or letter; the pages are printed on the locale's "
                                   "paper, else letter");
        }
    }
    EXPECT_EQ(::setlocale(LC_ALL, nullptr), locale_before) << "the program's locale stays";
}

TEST_F(PaperChoiceTest, OnlyTheSinksThatDrawPagesTakeThePaper) {
    // A4 differs from the letter default, so a row that expects letter shows that the variable was
    // passed over.
    plc_test::ScopedEnv paper("PLCDESK_PAPER", "a4");
    const struct {
        const char* printer;
        pc::Paper expected;
    } cases[] = {{"", pc::kA4Paper},       {"png:pages", pc::kA4Paper},
                 {"lp-pdf", pc::kA4Paper}, {"raw:out.prn", pc::kLetterPaper},
                 {"lp", pc::kLetterPaper}, {"device:/dev/lp0", pc::kLetterPaper}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.printer);
        plc_test::ScopedEnv printer("PLCDESK_PRINTER", c.printer);
        EXPECT_EQ(PrinterFromEnvironment().paper, c.expected);
    }
}

}  // namespace
}  // namespace host
