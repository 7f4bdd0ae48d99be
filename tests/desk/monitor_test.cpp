// The monitor's screen against a scripted PLC: the status area, the pages as they scroll and
// switch, the blinking alarm colour, the error panel, and the caller's palette put back.
#include "desk/comms/monitor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "link/link_fixture.h"
#include "link/link_protocol.h"
#include "link/monitor_snapshot.h"
#include "screen/screen.h"
#include "support/scripted_line.h"

namespace {

using plclink::LinkResult;

// Runs the monitor on an emulated machine whose serial line follows a script of expected requests
// and prepared answers. PlcState holds what the PLC would report, ScriptSnapshot turns it into one
// complete read, and MonitorPorts delivers keys by a simulated clock while recording each text
// drawn. Line and keys are set up before Run, which returns only when the monitor ends. The tests
// then search the recorded texts by wording and colour, and check that the palette is the caller's
// again.
struct Drawn {
    int x, y, colour;
    std::string text;
};

// Only the front of the queue is looked at, so keys must be listed in order of time; one with an
// earlier time waits behind those before it.
struct TimedKey {
    uint64_t at_us;
    uint8_t scan, ch;
    uint8_t shift = 0;
};

// Keys typed at their times, and every text drawn.
class MonitorPorts : public link_test::DayClockPorts {
public:
    // Each empty look costs a millisecond, as under the hosts.
    void on_keyboard_look(bool buffer_empty) override {
        // Gives the clock a way forward while the monitor merely waits for a key; without it a
        // timed key would never fall due.
        if (buffer_empty) now += 1000;
        sample();
        // A key goes in only when the buffer is empty, so several keys of the same second arrive
        // one by one in their order.
        if (!buffer_empty || keys.empty() || keys.front().at_us > now || !kb) return;
        // Replaces the two shift bits and keeps the other flags. The state lasts until the next
        // key, which brings its own.
        kb->set_flags(static_cast<uint8_t>((kb->flags() & ~3) | keys.front().shift));
        kb->push(keys.front().scan, keys.front().ch);
        keys.pop_front();
    }
    void sample() {
        if (!sample_dac12) return;
        // Counts changes of the red part as seen at keyboard looks. It starts from 12, the value
        // the fixture gives colour 12, so the monitor's switch to its own palette can count as a
        // change too.
        if ((*sample_dac12)[0] != last_red) ++red_changes;
        last_red = (*sample_dac12)[0];
    }
    void text(int x, int y, int colour, std::string_view bytes) override {
        drawn.push_back({x, y, colour, std::string(bytes)});
    }
    std::deque<TimedKey> keys;
    std::vector<Drawn> drawn;
    const std::array<uint8_t, 3>* sample_dac12 = nullptr;
    int red_changes = 0;
    uint8_t last_red = 12;  // the caller's colour 12
    pc::BiosKeyboard* kb = nullptr;
};

constexpr uint64_t kSecond = 1000000;
constexpr TimedKey Key(uint64_t at_s, uint8_t scan, uint8_t ch = 0, uint8_t shift = 0) {
    return {at_s * kSecond, scan, ch, shift};
}
constexpr uint8_t kEsc = 0x01, kLeft = 0x4B, kRight = 0x4D, kUp = 0x48, kDown = 0x50, kPgUp = 0x49,
                  kPgDn = 0x51, kEnd = 0x4F, kR = 0x13, kA = 0x1E;

// Writes two hex digits a byte, two more for the checksum and a newline, so the six status bytes
// make a line of 15 characters.
std::string HexLineOf(const std::vector<uint8_t>& data) {
    std::string s;
    for (uint8_t b : data) s.append(plclink::HexDigits(b).data(), 2);
    return s.append(plclink::HexDigits(plclink::LinkChecksum(data)).data(), 2) + "\n";
}

// What the PLC reports: status bytes, relays on, data memory.
struct PlcState {
    std::vector<uint8_t> status = {0, 0, 0x40, 0, 0, 0};
    std::vector<uint16_t> relays_on;
    std::vector<uint8_t> data = std::vector<uint8_t>(2048, 0);

    void SetTimer(int n, uint16_t preset, uint16_t value) {
        // Preset and value are split into high and low bytes kept in four tables 256 bytes apart,
        // with the timer number as index. A preset of 12345, or 0x3039, puts 0x30 at 0x400 + n and
        // 0x39 at 0x500 + n.
        data[0x400 + n] = preset >> 8;
        data[0x500 + n] = preset & 0xFF;
        data[0x600 + n] = value >> 8;
        data[0x700 + n] = value & 0xFF;
    }
    std::vector<uint8_t> Block(int b) const {
        // Blocks 0 to 6 are relay bits and the rest are data memory in pieces of 64 bytes. The 32
        // blocks from 7 to 38 cover the 2048 bytes exactly; block 23 starts at 64 * 16 = 0x400,
        // the timer presets.
        if (b >= 7) return {data.begin() + 64 * (b - 7), data.begin() + 64 * (b - 6)};
        std::vector<uint8_t> bytes(32, 0);
        for (uint16_t r : relays_on) {
            // Relay 1023 falls in block 3, byte 31, bit 7. Relays of other blocks are passed over,
            // so each block carries its own 256.
            if (r / 256 == b) bytes[r % 256 / 8] |= static_cast<uint8_t>(1 << (r % 8));
        }
        return bytes;
    }
};

class MonitorTest : public ::testing::Test {
protected:
    MonitorTest() {
        ports.kb = &machine.keyboard;
        machine.com1.attach(&line);
        // Gives each colour a value of its own, so a palette entry that is not put back, or is put
        // back in the wrong place, shows up.
        for (int i = 0; i < 64; ++i) machine.vga.dac[i] = {uint8_t(i), uint8_t(i), uint8_t(i)};
    }
    // The select, the echo and the status line; blocks as far as given.
    void ScriptSnapshot(const PlcState& plc, int blocks = 39) {
        line.expect("#A\n").answer("#A\n", 1000).expect("m\n").answer("#Am\n", 1000);
        line.expect("M\n").answer(HexLineOf(plc.status), 1000);
        // Each block is asked for separately. With fewer than 39 the script stops there, and the
        // next request stays without an answer.
        for (int b = 0; b < blocks; ++b) line.expect(".\n").answer(HexLineOf(plc.Block(b)), 1000);
        // After the last block the monitor sends two closing lines, for which no answer is
        // scripted.
        if (blocks == 39) line.expect("-\n").expect("#\xF4\n");
    }
    LinkResult Run() {
        serial.InitPort(link_test::kSettings);
        return desk::Monitor(serial, scr, keys);
    }
    bool Has(const std::string& text, int colour = -1) const {
        return std::any_of(ports.drawn.begin(), ports.drawn.end(), [&](const Drawn& d) {
            // A negative colour matches any.
            return d.text == text && (colour < 0 || d.colour == colour);
        });
    }
    int Count(const std::string& text) const {
        return static_cast<int>(std::count_if(ports.drawn.begin(), ports.drawn.end(),
                                              [&](const Drawn& d) { return d.text == text; }));
    }

    // The order of these members matters: the machine is built from the ports, the link from the
    // machine and its state, and the screen and keys from the machine and the screen state.
    MonitorPorts ports;
    pc::Pc machine{ports.host()};
    plc_test::ScriptedLine line;
    plclink::LinkState state;
    plclink::SerialLink serial{machine, state};
    screen::ScreenState screen_state;
    screen::Screen scr{machine, screen_state};
    screen::Keys keys{machine, screen_state};
};

TEST_F(MonitorTest, StatusWithEveryAlarm) {
    PlcState plc;
    // 0x05 has bits 0 and 2 set, so 0100 and 0102 are on and 0101 is off; 0x02 does the same for
    // 0001. The last three bytes are a number with its low byte first: 0x003039 is the cycle count
    // 12345.
    plc.status = {0x05, 0x02, 0x8F, 0x39, 0x30, 0x00};
    ScriptSnapshot(plc);
    ports.keys = {Key(4, kEsc, 0x1B)};
    EXPECT_EQ(Run(), LinkResult::kSuccess);
    // Also proves that the monitor sent just what the script expected.
    EXPECT_EQ(line.mismatches, 0);
    EXPECT_TRUE(Has("0100 = ON ", 14));
    EXPECT_TRUE(Has("0101 = OFF", 6));
    EXPECT_TRUE(Has("0102 = ON ", 14));
    EXPECT_TRUE(Has("0001 = ON ", 14));
    EXPECT_TRUE(Has("0000 = OFF", 6));
    EXPECT_TRUE(Has("NE", 12));
    EXPECT_TRUE(Has("od zadnjeg poziva monitora bar", 7));
    EXPECT_TRUE(Has("po jednom su se desile gre{ke", 7));
    EXPECT_TRUE(Has("u komunikaciji", 9));
    EXPECT_TRUE(Has("ciklus du`i od 0.1s", 9));
    EXPECT_TRUE(Has("ciklus 00012345", 9));
    EXPECT_TRUE(Has("eeprom: 2 K", 12));
    EXPECT_TRUE(Has("- prenos stanja releja u toku -", 14));
    // The caller's palette is back.
    for (int i = 0; i < 64; ++i) EXPECT_EQ(machine.vga.dac[i][0], i) << i;
}

TEST_F(MonitorTest, AlarmColourBlinksOncePerSecond) {
    ScriptSnapshot(PlcState{});
    ports.keys = {Key(10, kEsc, 0x1B)};
    ports.sample_dac12 = &machine.vga.dac[12];
    EXPECT_EQ(Run(), LinkResult::kSuccess);
    // One toggle each second between the snapshot and Esc.
    EXPECT_GE(ports.red_changes, 7);
    EXPECT_LE(ports.red_changes, 10);
    EXPECT_EQ(machine.vga.dac[12][0], 12) << "restored";
}

TEST_F(MonitorTest, RelayPageScrolls) {
    PlcState plc;
    // Relay names are octal, so 1023 is shown as 1777 and 1020 as 1774. Relays that are on appear
    // in colour 11 and the others in 6.
    plc.relays_on = {2, 4, 5, 6, 1023};
    ScriptSnapshot(plc);
    // End (980), PgDn and End again (nothing), Home... then Up ten times from 40 and PgUp.
    ports.keys = {Key(3, kEnd), Key(3, kPgDn), Key(3, kEnd), Key(4, kEsc, 0x1B)};
    EXPECT_EQ(Run(), LinkResult::kSuccess);
    for (const char* r : {"1774", "1775", "1776"}) EXPECT_TRUE(Has(r, 6)) << r;
    EXPECT_TRUE(Has("1777", 11));
    EXPECT_EQ(Count("1777"), 1) << "PgDn and End at 980 redraw nothing";
    EXPECT_TRUE(Has("0002", 11));
    EXPECT_TRUE(Has("0003", 6));
    EXPECT_TRUE(Has("0006", 11));
}

TEST_F(MonitorTest, PgUpFromFortyGivesZero) {
    ScriptSnapshot(PlcState{});
    std::deque<TimedKey> k;
    // Ten Downs bring the first relay shown to 40, four a step. The first PgUp would pass the
    // start and stops at 0, and the second has nothing left to move.
    for (int i = 0; i < 10; ++i) k.push_back(Key(3, kDown));
    k.push_back(Key(3, kPgUp));
    k.push_back(Key(3, kPgUp));
    k.push_back(Key(4, kEsc, 0x1B));
    ports.keys = k;
    EXPECT_EQ(Run(), LinkResult::kSuccess);
    EXPECT_EQ(Count("0000"), 2) << "drawn first and after the PgUp from 40, not after the second";
    // Searches backwards for the latest four-character text, the last relay name drawn. Octal 0053
    // is 43, so the page shows relays 0 to 43.
    const auto last = std::find_if(ports.drawn.rbegin(), ports.drawn.rend(),
                                   [](const Drawn& d) { return d.text.size() == 4; });
    ASSERT_NE(last, ports.drawn.rend());
    EXPECT_EQ(last->text, "0053") << "the page ends at relay 43 again";
}

TEST_F(MonitorTest, TimerPageTexts) {
    PlcState plc;
    plc.SetTimer(0, 100, 30);
    plc.SetTimer(1, 100, 0);
    plc.SetTimer(2, 100, 100);
    // Relay 0x502 belongs to timer 2, and being on it turns that timer's text into the form with
    // brackets.
    plc.relays_on = {0x502};
    plc.SetTimer(3, 12345, 0);
    ScriptSnapshot(plc);
    ports.keys = {Key(3, kRight), Key(3, kRight), Key(4, kEsc, 0x1B)};
    EXPECT_EQ(Run(), LinkResult::kSuccess);
    // Timer 0 shows preset less value, 100 - 30 = 70. Timer 1 has the value 0 and shows 0000 in
    // colour 6, while the preset 12345 does not fit four digits and becomes question marks.
    EXPECT_TRUE(Has("0070 / 0100", 13));
    EXPECT_TRUE(Has("0000 / 0100", 6));
    EXPECT_TRUE(Has("TIM02", 11));
    EXPECT_TRUE(Has("( 0100 )", 9));
    EXPECT_TRUE(Has("0000 / ????", 6));
    EXPECT_TRUE(Has("TIM", 14)) << "the timer page's title, active";
    EXPECT_TRUE(Has("U/I+INTERNI RELEJI", 3)) << "the relay page's title, inactive";
}

TEST_F(MonitorTest, ShiftHeldIgnoresTheKey) {
    ScriptSnapshot(PlcState{});
    // The Esc that follows carries no shift, which clears the flag and lets the monitor end.
    ports.keys = {Key(3, kRight, 0, pc::shift::kLeftShift), Key(4, kEsc, 0x1B)};
    EXPECT_EQ(Run(), LinkResult::kSuccess);
    EXPECT_FALSE(Has("HR", 14)) << "the page did not change";
}

TEST_F(MonitorTest, LeftFromTheRelaysWrapsToTheCounters) {
    ScriptSnapshot(PlcState{});
    // Left from the first page goes round to the last one, the counters.
    ports.keys = {Key(3, kLeft), Key(3, kUp), Key(3, kDown), Key(4, kEsc, 0x1B)};
    EXPECT_EQ(Run(), LinkResult::kSuccess);
    EXPECT_TRUE(Has("CNT", 14));
    EXPECT_EQ(Count("CNT05"), 1) << "Up at 0 redraws nothing, Down shows CNT05";
}

TEST_F(MonitorTest, FailuresEndWithTheirPanel) {
    const struct {
        const char* name;
        std::vector<uint8_t> status;
        LinkResult result;
        const char* reason;
    } cases[] = {
        {"ShortStatus", {0, 0, 0x40, 0, 0}, LinkResult::kWrongFormat, "(pogre{an format odgovora)"},
        {"BlockTimeOut", {0, 0, 0x40, 0, 0, 0}, LinkResult::kNoAnswer, "(PLC ne odgovara)"},
    };
    for (const auto& c : cases) {
        ports.drawn.clear();
        // Assigning a fresh script keeps the object's address, so the serial port stays attached
        // to it.
        line = plc_test::ScriptedLine();
        PlcState plc;
        plc.status = c.status;
        // Three blocks are scripted. The short status line fails before they matter; in the second
        // case the fourth request gets no answer.
        ScriptSnapshot(plc, 3);
        // The clock runs on from case to case, so the key that closes the panel is set relative to
        // the present time.
        ports.keys = {Key(ports.now / kSecond + 20, 0x39, ' ')};
        EXPECT_EQ(Run(), c.result) << c.name;
        EXPECT_TRUE(Has("Gre{ka u komunikaciji", 11)) << c.name;
        EXPECT_TRUE(Has(c.reason, 11)) << c.name;
        EXPECT_EQ(machine.vga.dac[5][1], 5) << c.name;
    }
}

TEST_F(MonitorTest, ReadAgainWhenThePlcIsGone) {
    ScriptSnapshot(PlcState{});
    // Only one snapshot is scripted, so the read started by r meets a silent line. The late Space
    // closes the error panel.
    ports.keys = {Key(3, kR, 'r'), Key(30, 0x39, ' ')};
    EXPECT_EQ(Run(), LinkResult::kNoAnswer);
    EXPECT_TRUE(Has("(PLC ne odgovara)", 11));
    // The waiting text appears once for each read that was started.
    EXPECT_EQ(Count("sa~ekajte..."), 2);
}

TEST_F(MonitorTest, AReadsAgainAndAgainUntilAKey) {
    // Far more reads than fit into the time, so that a count below 40 shows the key stopped them
    // and not the end of the script.
    for (int i = 0; i < 40; ++i) ScriptSnapshot(PlcState{});
    // The first read, then reads one after another (about 3 s each at the line's rate) from a
    // at 1 s to the Space at 12 s; none after it, so Esc finds the monitor still browsing.
    ports.keys = {Key(1, kA, 'a'), Key(12, 0x39, ' '), Key(40, kEsc, 0x1B)};
    EXPECT_EQ(Run(), LinkResult::kSuccess);
    const int reads = Count("sa~ekajte...");
    EXPECT_GE(reads, 4);
    EXPECT_LT(reads, 40);
    // a twice: on and off again, with no read in between but the one it starts.
    ports.drawn.clear();
    for (int i = 0; i < 3; ++i) ScriptSnapshot(PlcState{});
    // The clock is already past 40 seconds here, so these keys are due at once and arrive one at
    // each empty look, in this order.
    ports.keys = {Key(1, kA, 'a'), Key(1, kA, 'a'), Key(5, kEsc, 0x1B)};
    EXPECT_EQ(Run(), LinkResult::kSuccess);
    EXPECT_LE(Count("sa~ekajte..."), 3);
}

}  // namespace
