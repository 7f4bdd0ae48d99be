// plcemu's script: the timed lines as they are read, and the feeder handing the commands on in
// their order, each no earlier than its time.
#include "plcemu/script_lines.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>

#include "support/temp_dir.h"

namespace {

using plcemu::ParseScriptLine;

TEST(ScriptLines, TimesCommandsCommentsAndRefusals) {
    struct Case {
        const char* line;
        bool command, relative;
        uint64_t at_ms;
        const char* text;
        bool error;
    };
    const Case cases[] = {
        {"1500 on 0001", true, false, 1500, "on 0001", false},
        {"  0\toff 0001 \r", true, false, 0, "off 0001", false},
        {"+250 status", true, true, 250, "status", false},
        {"", false, false, 0, "", false},
        {"   ", false, false, 0, "", false},
        {"# the start button", false, false, 0, "", false},
        {"  # indented comment", false, false, 0, "", false},
        {"on 0001", false, false, 0, "", true},          // no time
        {"1500on 0001", false, false, 1500, "", true},   // no blank after the time
        {"1500", false, false, 1500, "", true},          // no command
        {"-5 on 0001", false, false, 0, "", true},       // no negative times
        {"99999999999 run", false, false, 0, "", true},  // past a day
        {"++5 run", false, true, 0, "", true},
    };
    for (const Case& c : cases) {
        const plcemu::ScriptLine l = ParseScriptLine(c.line);
        EXPECT_EQ(l.command, c.command) << c.line;
        EXPECT_EQ(l.error.empty(), !c.error) << c.line;
        if (c.command) {
            EXPECT_EQ(l.relative, c.relative) << c.line;
            EXPECT_EQ(l.at_ms, c.at_ms) << c.line;
            EXPECT_EQ(l.text, c.text) << c.line;
        }
    }
}

// Everything the pipe gives until it closes, with the time the first byte of each line came.
std::vector<std::pair<std::string, double>> ReadAll(int fd) {
    std::vector<std::pair<std::string, double>> lines;
    const auto t0 = std::chrono::steady_clock::now();
    const auto give_up = t0 + std::chrono::seconds(20);
    std::string partial;
    double first_at = -1;
    while (std::chrono::steady_clock::now() < give_up) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char c = 0;
        if (read(fd, &c, 1) != 1) break;
        if (first_at < 0) {
            first_at =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                    .count();
        }
        if (c != '\n') {
            partial += c;
            continue;
        }
        lines.emplace_back(partial, first_at);
        partial.clear();
        first_at = -1;
    }
    close(fd);
    return lines;
}

TEST(ScriptFeeder, HandsOnEachCommandAtItsTimeInOrder) {
    plc_test::TempDir dir;
    const std::string path = dir / "plc.script";
    std::ofstream(path) << "# a push button\n100 on 0001\n+200 off 0001\nnonsense\n50 status\n";
    plcemu::ScriptFeeder feeder;
    std::string why;
    const int fd = feeder.start(path, why);
    ASSERT_GE(fd, 0) << why;
    const auto lines = ReadAll(fd);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].first, "on 0001");
    EXPECT_EQ(lines[1].first, "off 0001");
    EXPECT_EQ(lines[2].first, "status");  // already due: at once after the line before
    EXPECT_GE(lines[0].second, 100 - 1);  // never early (a millisecond for the clocks' grain)
    EXPECT_GE(lines[1].second, 300 - 1);
    EXPECT_GE(lines[2].second, lines[1].second);
}

}  // namespace
