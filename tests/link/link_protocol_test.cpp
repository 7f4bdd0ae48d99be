/*
 * Drives the serial link against a scripted far end in virtual time and checks how lines, hex
 * blocks, pings and command starts come out. The table test turns each case into expectations and
 * answers on the line, programs the port, runs one operation, then compares its result and the
 * bytes sent. The fixture tests below it cover what a script can't show: how long silence is
 * tolerated, how long sending takes, and what the port setup leaves in the UART. All of them read
 * the same virtual clock, so timing is checked without real waiting.
 */
#include "link/link_protocol.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link_fixture.h"

namespace {

using link_test::LinkFixture;
using plclink::LinkResult;
using plclink::RxStatus;

constexpr uint64_t kMs = 1000;
constexpr uint64_t kSecond = 1000000;

// One step of a script: bytes the link has to send (expect), or bytes the far end sends back.
struct Step {
    bool expect;
    // A std::string because answers may hold NUL bytes; such literals need an explicit length, or
    // the string would end at the first NUL.
    std::string bytes;
    // Counted from the step before, not from the start of the test, and used for answers only.
    uint64_t delay_ms = 0;
};
Step Expect(std::string b) { return {true, std::move(b), 0}; }
Step Answer(std::string b, uint64_t delay_ms = 10) { return {false, std::move(b), delay_ms}; }

enum class Op { kReceiveLine, kReceiveHexLine, kPing, kStartS };

// Entries are filled by position, so a new field belongs at the end. Ping and start cases pass {}
// for the status, which those operations don't look at.
struct Case {
    // Becomes the test's name, so it must be unique and made of letters, digits or underscores.
    const char* name;
    Op op;
    std::vector<Step> script;
    // What comes out: the status and text of a line, the bytes and verdict of a hex line, or
    // the LinkResult of a ping or command start.
    RxStatus status = RxStatus::kOk;
    std::string text;
    bool good = false;
    LinkResult result = LinkResult::kSuccess;
    uint8_t timeout = 2;
    bool late_init = false;  // InitPort only after the answers of the start have arrived
};

// These two must stay above kCases, which copies them: objects at namespace scope in one file are
// initialized in order.
const std::string k256(256, 'x');
const std::string k255(255, 'x');

// The ping cases pin down three rules. One leading NUL is dropped, and from the first line only;
// at most two lines are read; the line must then equal the select message exactly. So "\0\0#A"
// loses one NUL, still differs, and the ping succeeds only if the second line is "#A".
const Case kCases[] = {
    {"EmptyLine", Op::kReceiveLine, {Answer("\n")}, RxStatus::kOk, ""},
    {"CarriageReturnStaysInTheText", Op::kReceiveLine, {Answer("#A\r\n")}, RxStatus::kOk, "#A\r"},
    {"SilentLineTimesOut", Op::kReceiveLine, {}, RxStatus::kTimedOut, ""},
    {"PartLineThenSilence", Op::kReceiveLine, {Answer("#A", 0)}, RxStatus::kTimedOut, "#A"},
    {"LongestLine", Op::kReceiveLine, {Answer(k255 + "\n")}, RxStatus::kOk, k255},
    // A device streaming without line feeds ends the receive at the 256th byte.
    {"OverlongLineIsMalformed",
     Op::kReceiveLine,
     {Answer(k256 + "yyyy")},
     RxStatus::kMalformed,
     k255},
    {"HexPairs", Op::kReceiveHexLine, {Answer("214338\n")}, RxStatus::kOk, "\x12\x34\x83", true},
    {"HexWithoutItsChecksum",
     Op::kReceiveHexLine,
     {Answer("2143\n")},
     RxStatus::kOk,
     "\x12\x34",
     false},
    {"HexChecksumAlone", Op::kReceiveHexLine, {Answer("5A\n")}, RxStatus::kOk, "\xA5", true},
    {"HexOddDigitCount", Op::kReceiveHexLine, {Answer("214\n")}, RxStatus::kMalformed, "\x12"},
    {"HexInvalidDigitLeftOutOfTheSum",
     Op::kReceiveHexLine,
     {Answer("214z38\n")},
     RxStatus::kOk,
     std::string("\x12\x04\x83", 3),
     false},
    {"HexLowerCaseIsNoDigit",
     Op::kReceiveHexLine,
     {Answer("5a\n")},
     RxStatus::kOk,
     std::string("\x05", 1),
     false},
    {"HexFirstByte74IsOrdinary",
     Op::kReceiveHexLine,
     {Answer("47D1\n")},
     RxStatus::kOk,
     "\x74\x1D",
     false},
    {"HexSilence", Op::kReceiveHexLine, {}, RxStatus::kTimedOut, ""},
    {"HexOverlong", Op::kReceiveHexLine, {Answer(std::string(300, '0'))}, RxStatus::kMalformed, ""},
    {"PingAnswered", Op::kPing, {Expect("#A\n"), Answer("#A\n", 300)}, {}, ""},
    {"PingSilent", Op::kPing, {Expect("#A\n")}, {}, "", false, LinkResult::kNoAnswer},
    {"PingNulPrefixed", Op::kPing, {Expect("#A\n"), Answer(std::string("\0#A\n", 4))}, {}, ""},
    {"PingTwoNulsThenSilence",
     Op::kPing,
     {Expect("#A\n"), Answer(std::string("\0\0#A\n", 5))},
     {},
     "",
     false,
     LinkResult::kNoAnswer},
    {"PingTwoNulsThenTheSelect",
     Op::kPing,
     {Expect("#A\n"), Answer(std::string("\0\0#A\n", 5)), Answer("#A\n")},
     {},
     ""},
    {"PingStaleLineThenTheSelect",
     Op::kPing,
     {Expect("#A\n"), Answer("#B\n"), Answer("#A\n")},
     {},
     ""},
    {"PingTwoStaleLines",
     Op::kPing,
     {Expect("#A\n"), Answer("#B\n"), Answer("xx\n"), Answer("#A\n")},
     {},
     "",
     false,
     LinkResult::kNoAnswer},
    {"PingSecondLineNulNotDropped",
     Op::kPing,
     {Expect("#A\n"), Answer("#B\n"), Answer(std::string("\0#A\n", 4))},
     {},
     "",
     false,
     LinkResult::kNoAnswer},
    {"PingCrLfIsNoSelect",
     Op::kPing,
     {Expect("#A\n"), Answer("#A\r\n")},
     {},
     "",
     false,
     LinkResult::kNoAnswer},
    // A late answer to an earlier request waits in the line: InitPort drops it.
    {"PingLateAnswerBeforeInitPortIsDropped",
     Op::kPing,
     {Answer("#A\n", 0), Expect("#A\n")},
     {},
     "",
     false,
     LinkResult::kNoAnswer,
     2,
     true},
    {"StartEchoed",
     Op::kStartS,
     {Expect("#A\n"), Answer("#A\n"), Expect("s\n"), Answer("#As\n")},
     {},
     ""},
    {"StartWrongEcho",
     Op::kStartS,
     {Expect("#A\n"), Answer("#A\n"), Expect("s\n"), Answer("#Au\n")},
     {},
     "",
     false,
     LinkResult::kWrongFormat},
    {"StartEchoTimedOut",
     Op::kStartS,
     {Expect("#A\n"), Answer("#A\n"), Expect("s\n")},
     {},
     "",
     false,
     LinkResult::kWrongFormat},
    {"StartNobodySelected", Op::kStartS, {Expect("#A\n")}, {}, "", false, LinkResult::kNoAnswer},
};

class LinkProtocolTable : public LinkFixture, public ::testing::WithParamInterface<Case> {};

// Expected bytes are gathered in script order and compared whole at the end, so a repeated or
// extra request fails the case even when the result is right.
TEST_P(LinkProtocolTable, Exchange) {
    const Case& c = GetParam();
    std::string expected_sent;
    for (const Step& s : c.script) {
        if (s.expect) {
            line.expect(s.bytes);
            expected_sent += s.bytes;
        } else {
            line.answer(s.bytes, s.delay_ms * kMs);
        }
    }
    // Moves the clock past the arrival of the scripted answer, so that it already waits in the
    // line when InitPort runs. At time 0 it would still be on its way and could pass for a reply
    // to the ping.
    if (c.late_init) ports.now = 500 * kMs;
    serial.InitPort(link_test::kSettings);
    serial.set_rx_timeout(c.timeout);
    switch (c.op) {
        case Op::kReceiveLine: {
            const plclink::TextLine got = serial.ReceiveLine();
            EXPECT_EQ(got.status, c.status);
            EXPECT_EQ(got.text, c.text);
            break;
        }
        case Op::kReceiveHexLine: {
            const plclink::HexLine got = plclink::ReceiveHexLine(serial);
            EXPECT_EQ(got.status, c.status);
            // The bytes are compared only for a line that came whole; for other hex cases the text
            // has no effect.
            if (c.status == RxStatus::kOk) {
                const auto bytes = got.decoded();
                EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.text);
            }
            EXPECT_EQ(got.checksum_good, c.good);
            break;
        }
        case Op::kPing:
            EXPECT_EQ(plclink::PingPlc(serial), c.result);
            break;
        case Op::kStartS:
            // Two exchanges: the select message as in a ping, then the command, whose echo is the
            // select message plus the letter, "#As". Silence at the first gives kNoAnswer, silence
            // at the second kWrongFormat.
            EXPECT_EQ(plclink::StartCommand(serial, 's'), c.result);
            break;
    }
    EXPECT_EQ(line.sent, expected_sent);
    EXPECT_EQ(line.mismatches, 0);
    // A receive ends within the time-out after the last byte, never much later.
    EXPECT_LT(ports.now, 500 * kMs + 10 * kSecond);
}

INSTANTIATE_TEST_SUITE_P(Cases, LinkProtocolTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

class SerialLinkTest : public LinkFixture {};

// The time-out counts changes of the seconds field, so its length depends on where in a second the
// silence starts. With 2 s from .300 the second is noted after the first empty pass and the wait
// ends about 1.7 s after the start. From .940 that pass already ends in the next second, so the
// wait is about 2.06 s; the upper bound leaves room for this.
TEST_F(SerialLinkTest, SilenceToleratedLiesBetweenTimeoutLessOneAndTimeout) {
    for (uint8_t timeout : {2, 4}) {
        for (uint64_t fraction_ms : {0, 300, 940, 999}) {
            SCOPED_TRACE(testing::Message() << int(timeout) << " s from ." << fraction_ms);
            ports.now = 0;
            ports.day_start_us = (12 * 3600 + 30) * kSecond + fraction_ms * kMs;
            serial.set_rx_timeout(timeout);
            const uint64_t t0 = ports.now;
            EXPECT_EQ(serial.ReceiveLine().status, RxStatus::kTimedOut);
            const uint64_t silence = ports.now - t0;
            EXPECT_GE(silence, (timeout - 1) * kSecond);
            EXPECT_LE(silence, timeout * kSecond + 2 * plclink::kPollsPerPass);
        }
    }
}

TEST_F(SerialLinkTest, StartSecond58WithTimeout4ExpiresAt2) {
    // The first empty pass (65.5 ms) ends in second 58.
    ports.day_start_us = (12 * 3600 + 57) * kSecond + 950 * kMs;
    // 58 + 4 is 62, which wraps to second 2 of the next minute. Comparing without the wrap would
    // find 58 already past 2 and give up at once.
    serial.set_rx_timeout(4);
    EXPECT_EQ(serial.ReceiveLine().status, RxStatus::kTimedOut);
    EXPECT_EQ(Second(), 2u);
}

// A host whose polling runs slow: each pass takes 1.5 s, so the seconds field jumps over the
// exact second of the time-out. It still ends at the first second at or past it.
class SlowPollPorts : public link_test::DayClockPorts {
public:
    // Every wait ends 22 us late, which over the many polls of one pass adds up to the 1.5 s.
    void serial_idle_until(uint64_t t_us, pc::SerialLine&, bool) override { idle_until(t_us + 22); }
};

TEST(SerialLinkSlowPolls, PassOverrunningTheSecondStillTimesOut) {
    SlowPollPorts ports;
    pc::Pc machine{ports.host()};
    plclink::LinkState state;
    plclink::SerialLink serial{machine, state};
    serial.set_rx_timeout(2);
    EXPECT_EQ(serial.ReceiveLine().status, RxStatus::kTimedOut);
    // A check for the exact second alone could miss it and wait until the field comes round a
    // minute later.
    EXPECT_LT(ports.now, 5 * kSecond);
}

TEST_F(SerialLinkTest, EveryByteRestartsTheTimeout) {
    // The last byte arrives 3 s in, beyond a single 2 s time-out, so "abc" is complete only if
    // each byte starts the wait afresh. At least one more second of silence must follow.
    line.answer("a", 0).answer("b", 1500 * kMs).answer("c", 1500 * kMs);
    serial.set_rx_timeout(2);
    const plclink::TextLine got = serial.ReceiveLine();
    EXPECT_EQ(got.status, RxStatus::kTimedOut);
    EXPECT_EQ(got.text, "abc");
    EXPECT_GE(ports.now, 3000 * kMs + 1 * kSecond);
}

TEST_F(SerialLinkTest, SendLineTakesOneCharacterTimeMoreThanItsBytes) {
    serial.InitPort(link_test::kSettings);
    for (const std::string& s : {std::string(), std::string("#A"), std::string(255, 'q')}) {
        const uint64_t t0 = ports.now;
        serial.SendLine(s);
        // Ten bits per character at 19200 bit/s, in microseconds: about 520.8 each. "#A" counts as
        // three characters, so it takes at least 1562.5 us and at most 7 us more.
        const double expected = (s.size() + 1) * 1e7 / 19200;
        // Each byte's look at the status register costs up to 2 us of whole-microsecond polls.
        EXPECT_GE(static_cast<double>(ports.now - t0), expected);
        EXPECT_LE(static_cast<double>(ports.now - t0), expected + 2.0 * (s.size() + 1) + 1);
    }
}

// Each byte goes out low digit first, 0x12 as "21". The check byte is 0xA5 XORed with all data
// bytes: 0xA5 ^ 0x12 ^ 0x34 = 0x83, sent as "38". An empty block is therefore just "5A", and 0x3A
// gives 0x9F, sent as "F9". SendHexBlock returns only the check digits, while the line carries
// data, check and line feed.
TEST_F(SerialLinkTest, HexBlocksAsSent) {
    serial.InitPort(link_test::kSettings);
    EXPECT_EQ(plclink::SendHexBlock(serial, {}), "5A");
    const uint8_t pair[] = {0x12, 0x34};
    EXPECT_EQ(plclink::SendHexBlock(serial, pair), "38");
    const uint8_t colon[] = {0x3A};
    plclink::SendHexBlock(serial, colon);
    EXPECT_EQ(line.sent, "5A\n214338\nA3F9\n");
}

TEST_F(SerialLinkTest, InitPortProgramsTheChosenUartAndAddress) {
    serial.InitPort({6, 2, '$'});
    // 115200 / 57600 = 2. The line control value 0x03 below means 8 data bits, no parity and one
    // stop bit.
    EXPECT_EQ(machine.com2.divisor(), 2);
    EXPECT_EQ(machine.com2.lcr(), 0x03);
    EXPECT_EQ(line2.baud(), 57600u);
    EXPECT_EQ(state.port.uart_base, 0x2F8);
    EXPECT_EQ(serial.select_message(), "#$");
    plclink::SendRelease(serial);
    EXPECT_EQ(line2.sent, "#\xF4\n");
    EXPECT_TRUE(line.sent.empty());
    // Out of range: the address is taken, the UART left alone.
    serial.InitPort({7, 1, 'B'});
    EXPECT_EQ(serial.select_message(), "#B");
    EXPECT_EQ(state.port.uart_base, 0x2F8);
    // The refused settings name COM1, so a count of 0 shows that they never reached its UART.
    EXPECT_EQ(line.configure_count, 0);
}

TEST_F(SerialLinkTest, UnconnectedPortNeverAnswers) {
    // With no line attached nothing can be received, and the start has to end with a result
    // instead of waiting forever.
    machine.com1.attach(nullptr);
    serial.InitPort(link_test::kSettings);
    EXPECT_EQ(plclink::StartCommand(serial, 'u'), LinkResult::kNoAnswer);
    EXPECT_EQ(plclink::LinkResultMessage(LinkResult::kNoAnswer, plclink::PlcCommand::kUpload),
              "gre{ka u komunikaciji: PLC NE ODGOVARA");
}

}  // namespace
