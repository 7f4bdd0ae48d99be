// plcgate's command line: the link defaults from plc.h51 as the tools take them, what the
// options override, and the refusals; and its manual page.
#include "gateway/gateway_options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/current_dir.h"
#include "support/scoped_env.h"

namespace {

using gateway::ParseGatewayOptions;

// A copy of the shipped plc.h51 in the current folder, its rate, port and address changed.
void WriteAuxFile(uint8_t baud, uint8_t port, char address) {
    // The helper returns nothing because ASSERT_GE can only be used in a void function.
    std::ifstream in(std::string(PLCDESK_BIN_DIR) + "/plc.h51", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // Without this check a missing file would leave an empty string, and the writes to bytes 9 and
    // 10 and to the last byte would fall outside it.
    ASSERT_GE(bytes.size(), 12000u);
    bytes[9] = static_cast<char>(baud);
    bytes[10] = static_cast<char>(port);
    bytes.back() = address;
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the options are parsed.
    std::ofstream("plc.h51", std::ios::binary) << bytes;
}

TEST(GatewayOptions, LinkDefaultsComeFromPlcH51AndTheComPortsDevice) {
    plc_test::CurrentDirIn here;
    // A configuration folder inside the temporary one keeps the settings of whoever runs the test
    // out of the result.
    plc_test::ScopedEnv config("XDG_CONFIG_HOME", (here.dir().path() / "config").string());
    // The port byte 2 written below selects COM2, so the device must come from this variable.
    plc_test::ScopedEnv com2("PLCDESK_COM2", "/dev/ttyUSB1");
    WriteAuxFile(6, 2, 'Q');
    auto p = ParseGatewayOptions({});
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.options.link.baud_index, 6);
    EXPECT_EQ(p.options.link.plc_address, 'Q');
    EXPECT_EQ(p.options.device, "/dev/ttyUSB1");
    EXPECT_EQ(p.options.server.host, "127.0.0.1");
    EXPECT_EQ(p.options.server.port, "1502");
    EXPECT_EQ(p.options.server.unit, 1);
    EXPECT_FALSE(p.options.server.allow_run_stop);

    // Out-of-range bytes are corrected as at start-up: rate 19200, COM1.
    WriteAuxFile(9, 0, 'B');
    // The device given here wins over the one of the COM port, yet com_port still shows the
    // corrected 1.
    p = ParseGatewayOptions({"--port", "/dev/ttyS0"});
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.options.link.baud_index, 4);
    EXPECT_EQ(p.options.link.com_port, 1);
    EXPECT_EQ(p.options.device, "/dev/ttyS0");

    // The rate is kept as an index into the list 1200, 2400, 4800 and so on, so 2400 becomes 1, as
    // 19200 was 4 and 57600 was 6. The brackets around the IPv6 host are gone after parsing.
    p = ParseGatewayOptions({"--port", "d", "--baud", "2400", "--address", "$", "--listen",
                             "[::1]:5020", "--unit", "255", "--max-age", "0", "--allow-run-stop",
                             "--quiet", "--stats"});
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.options.link.baud_index, 1);
    EXPECT_EQ(p.options.link.plc_address, '$');
    EXPECT_EQ(p.options.server.host, "::1");
    EXPECT_EQ(p.options.server.port, "5020");
    EXPECT_EQ(p.options.server.unit, 255);
    EXPECT_EQ(p.options.server.max_age_ms, 0);
    EXPECT_TRUE(p.options.server.allow_run_stop && p.options.quiet && p.options.stats);
}

TEST(GatewayOptions, Refusals) {
    plc_test::CurrentDirIn here;
    plc_test::ScopedEnv config("XDG_CONFIG_HOME", (here.dir().path() / "config").string());
    plc_test::ScopedEnv com1("PLCDESK_COM1", "");
    WriteAuxFile(4, 1, 'A');
    // The rows about a bad value also give --port d, so that a missing device cannot be the reason
    // for the refusal. The last row leaves it out and gets as far as the search for COM1's device.
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--baud", "1500", "--port", "d"},
         "--baud takes 1200, 2400, 4800, 9600, 19200, 28800 or 57600: 1500"},
        {{"--address", "#", "--port", "d"},
         "--address takes one character from $ to ` (24h..80h): #"},
        {{"--listen", "1502", "--port", "d"},
         "--listen takes HOST:PORT, such as 127.0.0.1:1502: 1502"},
        {{"--unit", "248", "--port", "d"}, "--unit takes 0 to 247, or 255: 248"},
        {{"--max-age", "-1", "--port", "d"}, "--max-age takes 0 to 3600000 ms: -1"},
        {{"--port"}, "--port needs a value"},
        {{"extra"}, "unknown argument extra"},
        {{}, "no serial device for COM1: give --port DEVICE or set PLCDESK_COM1"},
    };
    // The texts are compared whole, so a changed wording in the parser has to be changed here too.
    for (const auto& c : cases) EXPECT_EQ(ParseGatewayOptions(c.args).error, c.error);
    EXPECT_TRUE(ParseGatewayOptions({"--port", "d", "--help"}).options.help);
}

TEST(GatewayManualPage, IsWellFormed) {
    if (std::system("command -v man >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "man-db (installed by run.sh) is missing";
    }
    const std::string page = std::string(PLCDESK_SOURCE_DIR) + "/docs/man/plcgate.1";
    plc_test::TempDir dir;
    const std::string err = dir / "err.txt";
    // The fixed width keeps the terminal's size from changing the line breaks and with them the
    // warnings. Standard error goes to a file because man can warn and still exit with 0; the page
    // passes only if that file is empty too.
    EXPECT_EQ(
        std::system(
            ("MANWIDTH=80 man --warnings -l '" + page + "' >/dev/null 2>'" + err + "'").c_str()),
        0);
    std::ifstream in(err);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "");
}

}  // namespace
