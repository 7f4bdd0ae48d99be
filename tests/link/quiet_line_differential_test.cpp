// A line that says when its next byte can come lets the UART skip the looks before then, and
// the link's waits make the looks that must find nothing new in one step. The same exchanges
// through the same far end, once as it is and once behind a line that tells nothing (so the
// UART asks at every look and every look is made, as it always was), must give the same
// results, the same bytes at the same program times, the wait hook called at the same times
// and the same time at the end.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "link/link_protocol.h"
#include "link/monitor_snapshot.h"
#include "link/program_codec.h"
#include "link/program_transfer.h"
#include "link_fixture.h"
#include "platform/pc.h"
#include "plcemu/virtual_plc.h"
#include "support/scripted_line.h"

namespace {

constexpr uint64_t kMs = 1000;

// The far end as it is, every byte it takes kept with its time.
class Recorded : public pc::SerialLine {
public:
    Recorded(pc::SerialLine& far, bool tells) : far_(far), tells_(tells) {}
    void configure(uint32_t baud, uint8_t lcr) override { far_.configure(baud, lcr); }
    void transmit(uint8_t byte, uint64_t now_us) override {
        note('>', byte, now_us);
        far_.transmit(byte, now_us);
    }
    std::optional<uint8_t> receive(uint64_t now_us) override {
        const auto b = far_.receive(now_us);
        if (b) note('<', *b, now_us);
        return b;
    }
    std::optional<uint64_t> next_arrival_us() const override { return far_.next_arrival_us(); }
    uint64_t quiet_until_us(uint64_t now_us) const override {
        return tells_ ? far_.quiet_until_us(now_us) : now_us;
    }
    std::string log;

    void note_hook(uint64_t now_us) {
        log += "h@";
        log += std::to_string(now_us);
        log += ' ';
    }

private:
    void note(char direction, uint8_t byte, uint64_t now_us) {
        log += direction;
        log += std::to_string(byte);
        log += '@';
        log += std::to_string(now_us);
        log += ' ';
    }

    pc::SerialLine& far_;
    bool tells_;
};

enum class Op { kReceiveLine, kReceiveHexLine, kPing, kStartS, kStartM };

// The wait hook of a receive: none, one that only notes its calls, or one that also looks at
// an empty keyboard as the watch mode does, which costs the headless host's millisecond.
enum class Hook { kNone, kNotes, kKeyLook };

// Notes each call of the link's wait hook in the line's log; a key look moves the clock on.
void SetHook(plclink::SerialLink& serial, Hook hook, Recorded& line, plc_test::QuietClock& clock) {
    if (hook == Hook::kNone) return;
    serial.set_wait_hook([hook, &line, &clock] {
        line.note_hook(clock.now);
        if (hook == Hook::kKeyLook) clock.idle_until(clock.now + kMs);
    });
}

struct Script {
    struct Step {
        bool expect;
        std::string bytes;
        uint64_t delay_us;
    };
    std::vector<Step> steps;
    Op op = Op::kReceiveLine;
    uint8_t timeout = 1;
    uint64_t day_start_ms = 0;  // moves the seconds boundaries against the answers
    Hook hook = Hook::kNone;
    bool unplugged = false;  // nothing on the port: no answer, ever
};

// One run: the outcome of the exchange, the bytes both ways with their times, the end time.
std::string RunScript(const Script& s, bool tells) {
    link_test::DayClockPorts ports;
    ports.day_start_us += s.day_start_ms * kMs;
    pc::Pc machine{ports.host()};
    plc_test::ScriptedLine far;
    for (const Script::Step& step : s.steps) {
        if (step.expect) {
            far.expect(step.bytes);
        } else {
            far.answer(step.bytes, step.delay_us);
        }
    }
    pc::UnconnectedLine nothing;
    Recorded line(s.unplugged ? static_cast<pc::SerialLine&>(nothing) : far, tells);
    machine.com1.attach(&line);
    plclink::LinkState state;
    plclink::SerialLink serial{machine, state};
    serial.InitPort(link_test::kSettings);
    serial.set_rx_timeout(s.timeout);
    SetHook(serial, s.hook, line, ports);
    std::string out;
    switch (s.op) {
        case Op::kReceiveLine: {
            const plclink::TextLine got = serial.ReceiveLine();
            out = std::to_string(static_cast<int>(got.status)) + " " + got.text;
            break;
        }
        case Op::kReceiveHexLine: {
            const plclink::HexLine got = plclink::ReceiveHexLine(serial);
            out = std::to_string(static_cast<int>(got.status)) + " " + std::to_string(got.count) +
                  " " + std::to_string(got.checksum_good);
            break;
        }
        case Op::kPing:
            out = std::to_string(static_cast<int>(plclink::PingPlc(serial)));
            break;
        case Op::kStartS:
        case Op::kStartM:
            out = std::to_string(
                static_cast<int>(plclink::StartCommand(serial, s.op == Op::kStartS ? 's' : 'm')));
            break;
    }
    return out + " | " + line.log + "| end " + std::to_string(ports.now);
}

// The kinds of answer the protocol meets: the select, echoes, stale and NUL-prefixed lines,
// hex lines, partial lines, overlong streams, answers just inside and just past a time-out.
Script RandomScript(std::mt19937& rng) {
    static const std::vector<std::string> kPieces = {
        "#A\n", "#B\n",  "#As\n", "#Am\n", "#Au\n", std::string("\0#A\n", 4), "214338\n",
        "5A\n", "214\n", "#A",    "\n",    "xx\n",  std::string(260, 'y'),    "#A\r\n"};
    static const uint64_t kDelaysMs[] = {0, 1, 10, 300, 990, 1000, 1010, 1900, 2100, 3900};
    static const uint8_t kTimeouts[] = {1, 2, 4};
    Script s;
    s.op = static_cast<Op>(rng() % 5);
    s.timeout = kTimeouts[rng() % std::size(kTimeouts)];
    // Now and then the seconds' count wraps at the minute during the receive.
    s.day_start_ms = rng() % 4 == 0 ? 56000 + rng() % 4000 : rng() % 1000;
    s.hook = static_cast<Hook>(rng() % 3);
    s.unplugged = rng() % 8 == 0;
    const bool selects = s.op == Op::kPing || s.op == Op::kStartS || s.op == Op::kStartM;
    if (selects) s.steps.push_back({true, "#A\n", 0});
    const size_t answers = rng() % 4;
    for (size_t i = 0; i < answers; ++i) {
        const uint64_t delay = kDelaysMs[rng() % std::size(kDelaysMs)] * kMs + rng() % 700;
        s.steps.push_back({false, kPieces[rng() % kPieces.size()], delay});
        if (i == 0 && (s.op == Op::kStartS || s.op == Op::kStartM) && rng() % 2) {
            s.steps.push_back({true, s.op == Op::kStartS ? "s\n" : "m\n", 0});
        }
    }
    return s;
}

class QuietLineScript : public ::testing::TestWithParam<int> {};

TEST_P(QuietLineScript, GoesAsWhenEveryLookAsks) {
    std::mt19937 rng(static_cast<uint32_t>(GetParam()));
    const Script s = RandomScript(rng);
    EXPECT_EQ(RunScript(s, true), RunScript(s, false));
}

INSTANTIATE_TEST_SUITE_P(Random, QuietLineScript, ::testing::Range(0, 48));

// Whole commands against the virtual PLC, whose scans run at the looks that find them due.
std::string RunCommand(int command, const std::vector<std::string>& faults, Hook hook, bool tells) {
    link_test::DayClockPorts ports;
    pc::Pc machine{ports.host()};
    plcemu::PlcOptions options;
    options.write_time_us = 200 * kMs;
    for (const std::string& f : faults) options.faults.push_back(*plcemu::ParseFault(f).spec);
    plcemu::VirtualPlc plc(options);
    Recorded line(plc, tells);
    machine.com1.attach(&line);
    plclink::LinkState state;
    plclink::SerialLink serial{machine, state};
    serial.InitPort({6, 1, 'A'});
    SetHook(serial, hook, line, ports);
    std::vector<uint8_t> code;
    for (int i = 0; i < 60; ++i) {
        const uint16_t w = static_cast<uint16_t>(0x8700 + i);
        code.insert(code.end(), {static_cast<uint8_t>(i % 2 ? 4 : 1), static_cast<uint8_t>(w),
                                 static_cast<uint8_t>(w >> 8)});
    }
    code.insert(code.end(), {0, 0, 0});
    const plclink::Compressed c = plclink::CompressCode(code);
    std::string out;
    switch (command) {
        case 0:
            out = std::to_string(
                static_cast<int>(plclink::DownloadProgram(serial, c.words, c.presets)));
            break;
        case 1: {
            plclink::DownloadProgram(serial, c.words, c.presets);
            out = std::to_string(static_cast<int>(plclink::FetchProgram(serial).result));
            break;
        }
        default: {
            plclink::MonitorSnapshot shot;
            plclink::SnapshotHooks hooks;
            hooks.blocks_done = [&ports] { ports.idle_until(ports.now + 50 * kMs); };
            out =
                std::to_string(static_cast<int>(plclink::ReadMonitorSnapshot(serial, shot, hooks)));
            out += " cycles " + std::to_string(shot.cycles());
            break;
        }
    }
    return out + " | " + line.log + "| end " + std::to_string(ports.now);
}

struct CommandCase {
    const char* name;
    int command;  // 0 download, 1 upload, 2 monitor snapshot
    std::vector<std::string> faults;
    Hook hook = Hook::kNone;
};

const CommandCase kCommands[] = {
    {"Download", 0, {}},
    {"DownloadWriteUnanswered", 0, {"none@write"}},
    {"DownloadWriteUnansweredKeyLooks", 0, {"none@write"}, Hook::kKeyLook},
    {"Upload", 1, {}},
    {"UploadLineCut", 1, {"cut@line3"}},
    {"UploadLineCutHookNotes", 1, {"cut@line3"}, Hook::kNotes},
    {"Monitor", 2, {}},
    {"MonitorKeyLooks", 2, {}, Hook::kKeyLook},
    {"MonitorBlockSpoilt", 2, {"digit@mblock5"}},
    {"MonitorBlockUnansweredKeyLooks", 2, {"none@mblock3"}, Hook::kKeyLook},
};

class QuietLineCommand : public ::testing::TestWithParam<CommandCase> {};

TEST_P(QuietLineCommand, GoesAsWhenEveryLookAsks) {
    const CommandCase& c = GetParam();
    EXPECT_EQ(RunCommand(c.command, c.faults, c.hook, true),
              RunCommand(c.command, c.faults, c.hook, false));
}

INSTANTIATE_TEST_SUITE_P(VirtualPlc, QuietLineCommand, ::testing::ValuesIn(kCommands),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
