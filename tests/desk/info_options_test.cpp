// plcdesk --help: every variable a user may set, and which device each port has now.
#include "desk/info_options.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/scoped_env.h"

namespace {

// Sets one port variable to a device path and the other to an empty string, then checks that the
// help text names the variables and works out each port's device at the time of the call.
TEST(InfoOptions, HelpNamesTheVariablesAndThePortsDevicesNow) {
    plc_test::ScopedEnv com1("PLCDESK_COM1", "/dev/ttyUSB9");
    plc_test::ScopedEnv com2("PLCDESK_COM2", "");
    std::ostringstream out;
    EXPECT_EQ(desk::AnswerInfoOption("--help", out), 0);
    const std::string help = out.str();
    for (const char* word : {"PLCDESK_COM1", "PLCDESK_COM2", "PLCDESK_SERIAL_TRACE",
                             "PLCDESK_PRINTER", "1 when plcdesk ends on an error message"}) {
        EXPECT_NE(help.find(word), std::string::npos) << word;
    }
    // The newlines on both sides pin a whole line, so extra words after the device would fail.
    EXPECT_NE(help.find("\n  COM1  /dev/ttyUSB9\n"), std::string::npos) << help;
    EXPECT_NE(help.find("\n  COM2  nothing plugged in (PLCDESK_COM2 is not set)\n"),
              std::string::npos)
        << help;
    // A word that merely begins with --help is not taken for it.
    EXPECT_FALSE(desk::AnswerInfoOption("--helpx", out));
}

}  // namespace
