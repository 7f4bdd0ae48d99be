// The serial line on a real device, here a pty whose master side plays the PLC: the settings
// as read back from the device, bytes both ways, the failures' messages, and the headless
// host's wall-clock rule while the program waits on the device.
#include "serialdev/tty_serial_line.h"

#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "host/headless_host.h"
#include "link/link_protocol.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

using serialdev::TtySerialLine;
using Clock = std::chrono::steady_clock;

// Holds only the master side open and keeps the slave as a path, so the slave is opened by the
// line under test. Close may be called early to play a hang-up; it sets master to -1, so the
// destructor's second call does nothing.
struct Pty {
    Pty() {
        // O_NOCTTY keeps the pty from becoming the controlling terminal of the test process, where
        // closing the master would bring a hangup signal.
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        EXPECT_GE(master, 0);
        ::grantpt(master);
        ::unlockpt(master);
        // ptsname returns a pointer into a buffer that the next call may overwrite. The string
        // copy lets two Ptys live side by side, as the reopening tests need. The slave can be
        // opened only after the unlock above.
        slave = ::ptsname(master);
    }
    ~Pty() { Close(); }
    void Close() {
        if (master >= 0) ::close(master);
        master = -1;
    }
    // What the far end has received within timeout_ms.
    std::string Read(int timeout_ms = 200) {
        std::string got;
        pollfd p{master, POLLIN, 0};
        // The first poll waits the full timeout_ms. Once something has come, 20 ms of quiet ends
        // the read, so a test pays the long wait only when nothing arrives.
        while (::poll(&p, 1, timeout_ms) > 0) {
            char buf[256];
            const ssize_t n = ::read(master, buf, sizeof buf);
            // poll also returns above zero for a hang-up or an error, where read gives nothing;
            // without this break the loop would spin.
            if (n <= 0) break;
            got.append(buf, static_cast<size_t>(n));
            timeout_ms = 20;
        }
        return got;
    }
    void Write(const std::string& s) {
        ASSERT_EQ(::write(master, s.data(), s.size()), ssize_t(s.size()));
    }
    int master = -1;
    std::string slave;
};

// Reads the settings through a second descriptor, which works because they belong to the terminal
// and not to the descriptor that set them. It is called while the line holds the device, so a
// plain open must still succeed then. TCGETS2 reports the speeds as plain numbers, which lets the
// caller compare them with the baud directly.
termios2 SettingsOf(const std::string& device) {
    termios2 t{};
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::ioctl(fd, TCGETS2, &t), 0);
    ::close(fd);
    return t;
}

TEST(TtySerialLine, EveryRateAndRaw8N1AsReadBack) {
    Pty pty;
    TtySerialLine line("COM1", pty.slave);
    for (uint32_t baud : {1200u, 2400u, 4800u, 9600u, 19200u, 28800u, 57600u}) {
        SCOPED_TRACE(baud);
        line.configure(baud, 0x83);  // while the divisor is set nothing happens
        line.configure(baud, 0x03);
        ASSERT_TRUE(line.is_open());
        // Read back after each rate, so a setting left over from the rate before would show as a
        // mismatch.
        const termios2 t = SettingsOf(pty.slave);
        EXPECT_EQ(t.c_ospeed, baud);
        EXPECT_EQ(t.c_ispeed, baud);
        EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
        // The flags are tested as a group: a single one left set makes the masked value nonzero
        // and fails the check.
        EXPECT_FALSE(t.c_cflag & (PARENB | CSTOPB | CRTSCTS));
        EXPECT_FALSE(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN));
        EXPECT_FALSE(t.c_oflag & OPOST);
        EXPECT_FALSE(t.c_iflag & (ICRNL | INLCR | IGNCR | IXON | IXOFF));
    }
    // Bytes pass untranslated both ways: no CR added, none taken away, no echo.
    for (char c : std::string("#A\r\n")) line.transmit(static_cast<uint8_t>(c), 0);
    EXPECT_EQ(pty.Read(), "#A\r\n");
    pty.Write("x\r\n");
    // The argument is in microseconds, here half a second at most.
    ASSERT_TRUE(line.wait_readable(500000));
    std::string got;
    // receive hands over one byte at a time and may find none yet. Fifty tries with waits of 10 ms
    // bound the loop to about half a second, so a lost byte fails the comparison instead of
    // hanging the test.
    for (int i = 0; i < 50 && got.size() < 3; ++i) {
        if (auto b = line.receive(0))
            got.push_back(static_cast<char>(*b));
        else
            line.wait_readable(10000);
    }
    EXPECT_EQ(got, "x\r\n");
    EXPECT_EQ(pty.Read(50), "") << "nothing echoed";
}

TEST(TtySerialLine, WhatWaitsAtInitPortIsDropped) {
    Pty pty;
    TtySerialLine line("COM1", pty.slave);
    line.configure(19200, 0x03);
    pty.Write("#A\n");  // a late answer
    // Makes sure the late answer has reached the line before the second configure; otherwise it
    // could arrive afterwards and the test would prove nothing about dropping.
    ASSERT_TRUE(line.wait_readable(500000));
    // Same rate and format as before: even a configure that changes no setting has to discard the
    // waiting input.
    line.configure(19200, 0x03);
    EXPECT_FALSE(line.receive(0).has_value());
    EXPECT_FALSE(line.wait_readable(50000));
}

TEST(TtySerialLine, EachFailureSaysWhyAndWhatToDo) {
    plc_test::TempDir dir;
    const std::string plain = (dir.path() / "plain").string();
    std::FILE* f = std::fopen(plain.c_str(), "w");
    std::fclose(f);
    Pty pty;
    // Stays open to the end of the test, which is what makes the third case, on the same slave
    // path, find the device busy.
    TtySerialLine first("COM2", pty.slave);
    first.configure(9600, 0x03);
    ASSERT_TRUE(first.is_open());

    // An empty open leaves the line to its own way of opening. Only the permission case replaces
    // it, since a refused device can't be arranged reliably on every machine.
    struct Case {
        std::string device;
        serialdev::OpenDevice open;
        const char* says;
    } cases[] = {
        {"/dev/ttyUSB7",
         [](const char*, int) {
             // The replacement fails as ::open does, with -1 and the reason in errno, from which
             // the line picks its message.
             errno = EACCES;
             return -1;
         },
         "dialout group"},
        {(dir.path() / "none").string(), {}, "no such device"},
        {pty.slave, {}, "busy: another program has it open"},
        {plain, {}, "not a serial device (not a tty)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        TtySerialLine line("COM2", c.device, nullptr, c.open);
        testing::internal::CaptureStderr();
        line.configure(9600, 0x03);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(line.is_open());
        EXPECT_NE(err.find("plcdesk: COM2 (" + c.device + "): "), std::string::npos) << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        // One newline means the whole message is a single line, however long the advice in it.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        // The port then behaves as unconnected.
        line.transmit('#', 0);
        EXPECT_FALSE(line.receive(0).has_value());
    }
}

TEST(TtySerialLine, ItsStateInAFewWordsWhileAProblemLastsAndItsReportInsteadOfStderr) {
    Pty pty;
    bool missing = true;
    // Captures missing by reference, so clearing it further down makes the device appear for the
    // same line object.
    TtySerialLine line("COM1", pty.slave, nullptr, [&missing](const char* path, int flags) {
        if (!missing) return ::open(path, flags);
        errno = ENOENT;
        return -1;
    });
    std::vector<std::string> states;
    line.set_state_watch([&states](const std::string& s) { states.push_back(s); });
    std::vector<serialdev::DeviceProblem> problems;
    std::string why;
    line.set_problem_report(
        [&](serialdev::DeviceProblem p, const std::string& w) {
            problems.push_back(p);
            why = w;
        },
        "--port");
    testing::internal::CaptureStderr();
    line.configure(9600, 0x03);
    // The repeated failure shows how the two listeners differ: the report is called for each
    // failed configure, while the state watch hears only a change.
    line.configure(9600, 0x03);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "told to the report alone";
    EXPECT_EQ(problems,
              (std::vector<serialdev::DeviceProblem>{serialdev::DeviceProblem::kMissing,
                                                     serialdev::DeviceProblem::kMissing}));
    // rfind with position 0 matches only at the start, so further advice may follow the reason.
    EXPECT_EQ(why.rfind("no such device", 0), 0u) << why;
    missing = false;
    line.configure(9600, 0x03);
    EXPECT_TRUE(line.is_open());
    // Two failures and one success give two entries: the problem once, then an empty string when
    // the device opens.
    EXPECT_EQ(states, (std::vector<std::string>{pty.slave + " not found", ""}));
}

TEST(TtySerialLine, AWriteErrorIsReportedOnceAndTheLineOpensAgainAtTheNextInitPort) {
    auto pty = std::make_unique<Pty>();
    Pty spare;
    int opens = 0;
    // The path asked for is ignored, so /dev/ttyUSB0 need not exist. The first open gets the pty
    // that will be closed and later ones get the spare, as if an adapter had been plugged in again
    // under the same name.
    TtySerialLine line("COM1", "/dev/ttyUSB0", nullptr, [&](const char*, int flags) {
        return ::open(++opens == 1 ? pty->slave.c_str() : spare.slave.c_str(), flags);
    });
    line.configure(19200, 0x03);
    ASSERT_TRUE(line.is_open());
    pty->Close();  // the adapter is pulled out
    testing::internal::CaptureStderr();
    line.transmit('#', 0);
    // The first failed write has already closed the line, so this byte must vanish without a
    // second message.
    line.transmit('A', 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("write failed"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_FALSE(line.is_open());
    line.configure(19200, 0x03);
    EXPECT_TRUE(line.is_open());
    // Exactly two opens: the transmits after the failure did not try to reopen the device by
    // themselves.
    EXPECT_EQ(opens, 2);
    // Arrival at the spare shows that the line writes to the newly opened device and not to the
    // old descriptor.
    line.transmit('#', 0);
    EXPECT_EQ(spare.Read(), "#");
}

// A far end that ends while the program waits for an answer (a pty's master closed, an adapter
// pulled out) is not a quiet line: the wait ends at once, the device is closed and told once,
// the waits after it sleep instead of spinning, and the next InitPort opens it again.
TEST(TtySerialLine, AHungUpLineIsToldOnceClosedAndOpenedAgainAtTheNextInitPort) {
    auto pty = std::make_unique<Pty>();
    Pty spare;
    int opens = 0;
    TtySerialLine line("COM1", "/dev/ttyUSB0", nullptr, [&](const char*, int flags) {
        return ::open(++opens == 1 ? pty->slave.c_str() : spare.slave.c_str(), flags);
    });
    std::vector<serialdev::DeviceProblem> problems;
    line.set_problem_report(
        [&problems](serialdev::DeviceProblem p, const std::string&) { problems.push_back(p); },
        "--port");
    line.configure(9600, 0x03);
    ASSERT_TRUE(line.is_open());
    pty->Close();
    // Without the hang-up this wait could last two seconds; false here means no byte, and the next
    // check tells it apart from a quiet line.
    EXPECT_FALSE(line.wait_readable(2000000));
    EXPECT_FALSE(line.is_open());
    const Clock::time_point before = Clock::now();
    EXPECT_FALSE(line.wait_readable(50000));
    // The wait asked for is 50 ms; the bound of 40 leaves some room for timer inaccuracy while
    // still catching a wait that returns at once.
    EXPECT_GE(Clock::now() - before, std::chrono::milliseconds(40)) << "a closed line sleeps";
    // Two waits have run on the dead line by now, yet only one problem is recorded.
    EXPECT_EQ(problems, std::vector<serialdev::DeviceProblem>{serialdev::DeviceProblem::kGone});
    line.configure(9600, 0x03);
    ASSERT_TRUE(line.is_open());
    spare.Write("k");
    EXPECT_TRUE(line.wait_readable(2000000));
    EXPECT_EQ(line.receive(0), std::optional<uint8_t>('k'));
}

TEST(TtySerialLine, TraceHasTimeDirectionAndByte) {
    Pty pty;
    std::FILE* trace = std::tmpfile();
    TtySerialLine line("COM1", pty.slave, trace);
    line.configure(9600, 0x03);
    // The second argument is program time in microseconds, so 1500000 appears in the trace as
    // 1.500000, and the 2000001 given to receive below as 2.000001.
    line.transmit(0x23, 1500000);
    pty.Write("\xF4");
    line.wait_readable(500000);
    ASSERT_TRUE(line.receive(2000001).has_value());
    // The line wrote through this same stream. Going back to the start flushes the output and is
    // required before switching from writing to reading.
    std::rewind(trace);
    char buf[256] = {};
    const size_t n = std::fread(buf, 1, sizeof buf - 1, trace);
    EXPECT_EQ(std::string(buf, n), "1.500000 COM1 > 23\n2.000001 COM1 < F4\n");
    std::fclose(trace);
}

// Runs a select of the PLC at address 'A' on COM1 under the headless host; the pty's master
// side is the PLC, played by peer. Returns the result and the wall time the run took.
std::pair<plclink::LinkResult, double> PingUnderHeadlessHost(Pty& pty,
                                                             const std::function<void()>& peer) {
    // Must be set before the host is built, because the host attaches its serial devices during
    // construction.
    plc_test::ScopedEnv com1("PLCDESK_COM1", pty.slave);
    host::HeadlessHost h(host::HeadlessOptions{});
    plclink::LinkResult result = plclink::LinkResult::kSuccess;
    std::thread plc(peer);
    const auto start = Clock::now();
    h.run({"plcdesk",
           [&](pc::Pc& machine, const std::vector<std::string>&) {
               plclink::LinkState state;
               plclink::SerialLink line(machine, state);
               line.InitPort({4, 1, 'A'});
               result = plclink::PingPlc(line);
           }},
          {});
    // Taken before the join, so time the peer thread still needs to finish does not count towards
    // the run.
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // The peer works on the caller's pty by reference and must have ended before that pty can go
    // away.
    plc.join();
    return {result, seconds};
}

TEST(TtySerialLineUnderHeadlessHost, AnAnswerAfter300msIsInTime) {
    Pty pty;
    const auto [result, seconds] = PingUnderHeadlessHost(pty, [&pty] {
        // Collects pieces until the whole select has come, since one Read may return only part of
        // it.
        std::string got;
        while (got.find("#A\n") == std::string::npos) got += pty.Read(3000);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        pty.Write("#A\n");
    });
    EXPECT_EQ(result, plclink::LinkResult::kSuccess);
    // The lower bound shows that the program really waited for the delayed answer, the upper one
    // that it went on soon after it came instead of sitting out the full timeout.
    EXPECT_GE(seconds, 0.3);
    EXPECT_LT(seconds, 1.0);
}

TEST(TtySerialLineUnderHeadlessHost, ASilentPeerGivesNoAnswerAfterOneToTwoSeconds) {
    Pty pty;
    // The peer takes the request in and leaves, but the master stays open in pty, so the line sees
    // silence and not a hang-up.
    const auto [result, seconds] = PingUnderHeadlessHost(pty, [&pty] { pty.Read(500); });
    EXPECT_EQ(result, plclink::LinkResult::kNoAnswer);
    EXPECT_EQ(plclink::LinkResultMessage(result, plclink::PlcCommand::kStop),
              "gre{ka u komunikaciji: PLC NE ODGOVARA");
    EXPECT_GE(seconds, 1.0);
    // Two seconds of program time from noon sharp; the rest is a loaded machine's lag.
    EXPECT_LE(seconds, 3.0);
}

}  // namespace

namespace {

TEST(SerialDevicesFromEnvironment, OnlyThePortsNamedGetADevice) {
    plc_test::TempDir dir;
    const std::string trace = (dir.path() / "trace.txt").string();
    Pty pty;
    plc_test::ScopedEnv com2("PLCDESK_COM2", pty.slave);
    // Overrides whatever the surrounding environment sets for COM1, so the result does not depend
    // on the machine running the test.
    plc_test::ScopedEnv no_com1("PLCDESK_COM1", "");
    plc_test::ScopedEnv tracing("PLCDESK_SERIAL_TRACE", trace);
    host::HeadlessHost h(host::HeadlessOptions{});
    // Checked before run, which shows that devices are attached when the host is built. Only a
    // port with a real device is paced by the wall clock.
    EXPECT_FALSE(h.pc().com1.line().wall_paced());
    EXPECT_TRUE(h.pc().com2.line().wall_paced());
    h.run({"plcdesk",
           [](pc::Pc& machine, const std::vector<std::string>&) {
               plclink::LinkState state;
               plclink::SerialLink line(machine, state);
               line.InitPort({6, 2, '$'});
               plclink::SendRelease(line);
           }},
          {});
    EXPECT_EQ(pty.Read(), "#\xF4\n");
    std::ifstream in(trace);
    std::string first;
    std::getline(in, first);
    // Looks for a part of the line because the time in front of it varies; 23 is the hex code of
    // '#', the first byte sent.
    EXPECT_NE(first.find(" COM2 > 23"), std::string::npos) << first;
}

}  // namespace
