// The plcemu program on its pseudo-terminal, its command line, console and state file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "plcemu/console_commands.h"
#include "plcemu/plc_state_file.h"
#include "plcemu/plcemu_options.h"
#include "plcemu/tty_custom_rate.h"
#include "support/temp_dir.h"

// Runs plcemu as a real child process and checks it from outside: console commands and replies go
// through pipes, link traffic through the terminal whose path is given with --link. A test starts
// a Child, reads its "ready" line, then opens the link with OpenLine and exchanges lines through
// Ask. Both channels share the reader Child::ReadLine, which marks a line that never completed so
// that comparisons fail instead of hanging. The state file, command line and console parsers are
// also called directly in the test process, without a child.
extern char** environ;

namespace {

const std::string kPlcemu = std::string(PLCDESK_BIN_DIR) + "/plcemu";

// plcemu as a child with its standard input, output and error on pipes.
class Child {
public:
    // The argument strings are taken by value because argv points into them. The program path is
    // inserted before the pointers are collected, since inserting can move the strings.
    explicit Child(std::vector<std::string> args) {
        int in[2], out[2], err[2];
        EXPECT_EQ(pipe(in), 0);
        EXPECT_EQ(pipe(out), 0);
        EXPECT_EQ(pipe(err), 0);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, in[0], 0);
        posix_spawn_file_actions_adddup2(&fa, out[1], 1);
        posix_spawn_file_actions_adddup2(&fa, err[1], 2);
        args.insert(args.begin(), kPlcemu);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        EXPECT_EQ(posix_spawn(&pid_, kPlcemu.c_str(), &fa, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&fa);
        // The parent gives up the child's ends of the pipes. If it kept the write ends of out and
        // err, reading them would never reach end of file after plcemu exits, and ReadAll would
        // block.
        close(in[0]);
        close(out[1]);
        close(err[1]);
        in_ = in[1];
        out_ = out[0];
        err_ = err[0];
    }
    // Ends and reaps plcemu when a test leaves early, for instance on a failed ASSERT. After an
    // explicit wait(), pid_ is -1 and no signal is sent.
    ~Child() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            wait();
        }
        close(in_);
        close(out_);
        close(err_);
    }
    void say(const std::string& line) {
        const std::string text = line + "\n";
        EXPECT_EQ(write(in_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    // A negative fd stands for the child's standard output. The newline is not part of the result.
    std::string read_line(int fd = -1, int timeout_ms = 5000) {
        return ReadLine(fd < 0 ? out_ : fd, timeout_ms);
    }
    std::string read_error() { return ReadAll(err_); }
    // Blocks until the child ends and gives its exit code, or -1 if a signal ended it. Clearing
    // pid_ keeps the destructor from signalling a process number that has already been reaped.
    int wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Reads one byte at a time so that nothing beyond the newline is consumed; following lines
    // stay in the descriptor for the next call. On a timeout, and equally on end of file or a read
    // error, the partial text comes back with "<timeout>" appended.
    static std::string ReadLine(int fd, int timeout_ms) {
        std::string line;
        char c = 0;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        while (std::chrono::steady_clock::now() < end) {
            // Waits in slices of 100 ms so that the deadline is checked again even while nothing
            // arrives.
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            if (read(fd, &c, 1) != 1) break;
            if (c == '\n') return line;
            line += c;
        }
        return line + "<timeout>";
    }
    // Returns only at end of file or on an error, so it is meant for a child that has exited or is
    // about to.
    static std::string ReadAll(int fd) {
        std::string text;
        char buf[256];
        ssize_t n;
        while ((n = read(fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
        return text;
    }

private:
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1, err_ = -1;
};

// Raw mode keeps the terminal from echoing, buffering by line or translating bytes, so that a byte
// such as F4h passes unchanged. O_NOCTTY keeps the line from becoming the test's controlling
// terminal.
int OpenLine(const std::string& path, speed_t speed) {
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY);
    EXPECT_GE(fd, 0) << path;
    termios t{};
    tcgetattr(fd, &t);
    cfmakeraw(&t);
    cfsetispeed(&t, speed);
    cfsetospeed(&t, speed);
    tcsetattr(fd, TCSANOW, &t);
    return fd;
}

// Sends one line and returns the first line that comes back, without its newline. A request that
// gets no answer costs 3 seconds and yields "<timeout>".
std::string Ask(int fd, const std::string& line) {
    const std::string text = line + "\n";
    EXPECT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    return Child::ReadLine(fd, 3000);
}

TEST(PlcemuProgram, TheOtherSideMayCloseAndOpenTheLineAgain) {
    plc_test::TempDir dir;
    const std::string link = dir / "plc";
    const std::string trace = dir / "trace.txt";
    // Declared after dir and so destroyed before it: plcemu has ended by the time the directory
    // object goes away.
    Child plc({"--link", link, "--stats", "--trace", trace});
    // Waiting for this line ensures that the link can be opened, and takes it out of the pipe
    // before later output is read.
    ASSERT_EQ(plc.read_line(), "ready " + link);
    for (speed_t speed : {B57600, B9600, B57600}) {
        const int fd = OpenLine(link, speed);
        EXPECT_EQ(Ask(fd, "#A"), "#A");
        EXPECT_EQ(Ask(fd, "m"), "#Am");
        // Six status bytes and a checksum in hex make 14 characters; the newline is already
        // removed.
        EXPECT_EQ(Ask(fd, "M").size(), 14u);
        close(fd);
    }
    plc.say("on 0002");
    plc.say("status");
    // Transaction lines share standard output with the console's answer, so those ahead of the
    // status line are set aside for the checks below.
    std::vector<std::string> stats;
    std::string status;
    while ((status = plc.read_line()).rfind("transaction", 0) == 0) stats.push_back(status);
    EXPECT_NE(status.find("inputs 0000..0003 0010"), std::string::npos) << status;
    EXPECT_NE(status.find("run"), std::string::npos) << status;
    plc.say("quit");
    EXPECT_EQ(plc.wait(), 0);
    // symlink_status looks at the link itself; following it would also report a dangling link as
    // missing.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link)));

    // Each select begins a transaction: 7 characters in, 22 out, at the rate of that opening.
    while (stats.size() < 3) {
        // Lines written before plcemu exited are still in the pipe. When there are no more, the
        // "<timeout>" text lacks the prefix and ends the loop.
        const std::string line = plc.read_line(-1, 1000);
        if (line.rfind("transaction", 0) != 0) break;
        stats.push_back(line);
    }
    ASSERT_EQ(stats.size(), 3u);
    // In: "#A", "m" and "M" with newlines, 3 + 2 + 2 = 7. Out: 3 + 4 + 15 = 22. At 10 bits a
    // character, 290 bits take 5.0 ms at 57600 and 30.2 ms at 9600.
    EXPECT_NE(stats[0].find("transaction 1: 7 chars in, 22 chars out, wire 5.0 ms at 57600"),
              std::string::npos)
        << stats[0];
    EXPECT_NE(stats[1].find("wire 30.2 ms at 9600 bit/s"), std::string::npos) << stats[1];
    std::ifstream in(trace);
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_EQ(first.substr(first.size() - 4), "> #A") << first;
    EXPECT_EQ(second.substr(second.size() - 4), "< #A") << second;
}

TEST(PlcemuProgram, FollowsARateOutsideTheStandardSpeeds) {
    plc_test::TempDir dir;
    const std::string link = dir / "plc";
    Child plc({"--link", link, "--stats"});
    ASSERT_EQ(plc.read_line(), "ready " + link);
    const int fd = OpenLine(link, B9600);
    ASSERT_TRUE(plcemu::SetCustomRate(fd, 28800));
    EXPECT_EQ(Ask(fd, "#A"), "#A");
    EXPECT_EQ(write(fd, "#\xF4\n", 3), 3);  // the release ends the transaction
    const std::string stats = plc.read_line();
    // Select and release are 3 characters each and the echo is 3 more: 90 bits at 28800 bit/s are
    // 3.1 ms.
    EXPECT_NE(stats.find("6 chars in, 3 chars out, wire 3.1 ms at 28800 bit/s"), std::string::npos)
        << stats;
    close(fd);
}

TEST(PlcemuProgram, WhatThePlcSentWhileTheLineWasClosedIsLost) {
    plc_test::TempDir dir;
    const std::string link = dir / "plc";
    Child plc({"--link", link, "--fault", "delay200@select"});
    ASSERT_EQ(plc.read_line(), "ready " + link);
    int fd = OpenLine(link, B57600);
    (void)!write(fd, "#A\n", 3);
    close(fd);
    usleep(400000);  // the late answer has gone out to nobody
    fd = OpenLine(link, B57600);
    // No new select is sent, so "#Am" shows that the PLC stayed selected across the close. A
    // leftover "#A" would have been read first.
    EXPECT_EQ(Ask(fd, "m"), "#Am");
    close(fd);
}

TEST(PlcemuProgram, ABadFaultIsRefusedWithItsReason) {
    Child plc({"--fault", "digit@nowhere"});
    // The message is read after the exit; the pipe keeps it until then.
    EXPECT_EQ(plc.wait(), 2);
    const std::string err = plc.read_error();
    EXPECT_NE(err.find("--fault digit@nowhere: unknown step 'nowhere'"), std::string::npos) << err;
}

TEST(PlcemuProgram, StateFileKeepsTheProgramAndHoldingRelays) {
    plc_test::TempDir dir;
    plcemu::PlcMemory m;
    plcemu::Presets p;
    p.timers[5] = 0x0102;
    plcemu::StoreProgram(m, {0x1000, 0x6005, 0x0000}, p);
    plcemu::SetHoldingRelay(m, 7, true);
    plcemu::SetRunning(m, false);
    const std::string path = dir / "plc.state";
    ASSERT_EQ(plcemu::SavePlcState(path, m), "");
    EXPECT_FALSE(std::filesystem::exists(path + "#new#.$$$"));

    plcemu::PlcMemory back;
    ASSERT_EQ(plcemu::LoadPlcState(path, back), "");
    EXPECT_EQ(back.program, m.program);
    EXPECT_EQ(back.presets.timers[5], 0x0102);
    // Holding relay 7 is PLC relay 607h.
    EXPECT_TRUE(plcemu::RelayState(back, 0x607));
    EXPECT_FALSE(back.running);

    Child plc({"--state", path, "--link", dir / "plc"});
    ASSERT_EQ(plc.read_line().substr(0, 6), "ready ");
    plc.say("status");
    EXPECT_EQ(plc.read_line().substr(0, 26), "stop, program of 3 words i");
    plc.say("quit");
    EXPECT_EQ(plc.wait(), 0);

    // The temporary stream is destroyed at the end of this statement, which writes the file out
    // before it is loaded.
    std::ofstream(dir / "bad.state") << "plcemu state 1\nprogram 1000 zz\n";
    plcemu::PlcMemory bad;
    EXPECT_NE(plcemu::LoadPlcState(dir / "bad.state", bad).find("line 2"), std::string::npos);
    EXPECT_EQ(plcemu::LoadPlcState(dir / "none.state", bad), "");  // a first run
}

TEST(PlcemuProgram, CommandLineAndConsoleRefuseWhatTheyCannotDo) {
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    const Case cases[] = {
        {{"--baud"}, "--baud needs a value"},
        {{"--baud", "fast"}, "50 to 460800"},
        {{"--address", "#"}, "other than '#'"},
        {{"--address", "23h"}, "24h..80h"},
        {{"--eeprom", "4K"}, "256, 512, 1K or 2K"},
        {{"--write-ms", "3000"}, "0 to 2999"},
        {{"--on", "2000"}, "0000..1777"},
        {{"--frobnicate", "1"}, "unknown option"},
        {{"stray"}, "unknown argument"},
    };
    // Each reason is only searched for within the error, so the rest of the wording may change.
    for (const Case& c : cases) {
        const auto parsed = plcemu::ParseCommandLine(c.args);
        EXPECT_NE(parsed.error.find(c.reason), std::string::npos)
            << c.args[0] << ": " << parsed.error;
    }
    EXPECT_TRUE(plcemu::ParseCommandLine({"--version"}).line.version);
    EXPECT_EQ(plcemu::ParseCommandLine({"--version"}).error, "");
    const auto good = plcemu::ParseCommandLine({"--address", "B", "--address", "80h", "--eeprom",
                                                "512", "--baud", "9600", "--on", "0017"});
    ASSERT_EQ(good.error, "");
    EXPECT_EQ(good.line.plc.addresses, (std::vector<uint8_t>{'B', 0x80}));
    EXPECT_EQ(good.line.plc.size_class, 1);
    EXPECT_EQ(good.line.plc.fixed_rate, 9600u);
    // Relay numbers are octal: "0017" is 15, written 017 here.
    EXPECT_EQ(good.line.inputs_on, std::vector<uint16_t>{017});

    plcemu::PlcMemory m;
    EXPECT_TRUE(plcemu::RunConsoleCommand(m, "on 0100").text.empty());
    EXPECT_TRUE(plcemu::RelayState(m, 0100));
    EXPECT_TRUE(plcemu::RunConsoleCommand(m, "stop").text.empty());
    EXPECT_FALSE(m.running);
    EXPECT_TRUE(plcemu::RunConsoleCommand(m, "quit").quit);
    // 8 is not an octal digit.
    EXPECT_TRUE(plcemu::RunConsoleCommand(m, "on 8").error);
    EXPECT_TRUE(plcemu::RunConsoleCommand(m, "run now").error);
    EXPECT_TRUE(plcemu::RunConsoleCommand(m, "jump").error);
    EXPECT_FALSE(plcemu::RunConsoleCommand(m, "   ").error);
}

}  // namespace

namespace {

// plcdesk and plcemu work together out of the box: plcemu answers to the address and starts at
// the rate that the shipped plc.h51 is made with.
TEST(PlcemuProgram, DefaultsMatchTheShippedSettings) {
    std::ifstream in(std::string(PLCDESK_SOURCE_DIR) + "/data/aux/settings.txt");
    std::string line, address, baud_index;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "plc_address") words >> address;
        if (key == "baud_index") words >> baud_index;
    }
    const auto parsed = plcemu::ParseCommandLine({});
    // Stops the test if the setting was not found, before address[0] is used.
    ASSERT_EQ(address.size(), 1u);
    EXPECT_EQ(parsed.line.plc.addresses, std::vector<uint8_t>{static_cast<uint8_t>(address[0])});
    EXPECT_EQ(plcemu::PlcOptions{}.addresses, parsed.line.plc.addresses);
    // The order matters, since baud_index is a position in this table: index 3 selects 9600.
    const uint32_t rates[] = {1200, 2400, 4800, 9600, 19200, 28800, 57600};
    EXPECT_EQ(parsed.line.plc.initial_rate, rates[std::stoi(baud_index)]);
}

}  // namespace
