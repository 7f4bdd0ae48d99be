/*
 * Checks the code each keyboard reader gives for a key and what it does to the shared state:
 * st.last_key, the toggle flags and the key buffer. Keys go in by two routes. Type queues a key
 * that arrives once a reader waits, which suits WaitKey because it throws away what is already
 * buffered; pc.keyboard.push puts a key straight into the buffer, where a poll finds it at once.
 * The closing test covers the way out when the program is asked to quit.
 */
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "screen_machine.h"

namespace screen_test {
namespace {

using namespace screen;

struct NamedKey {
    const char* name;
    Key key;
    // PollKeyRaw gives an extended key's scan code plus 0x7F in eight bits: Home is 0x47 + 0x7F =
    // 0xC6, and Ctrl-PgUp, 0x84 + 0x7F, wraps to 0x03. The other two readers differ only on Home.
    // From F1 to Ctrl-Home they take off 0x3A, so Up is 0x48 - 0x3A = 0x0E; Home would come to
    // 0x0D, Enter's code, and has codes of its own.
    KeyCode wait, poll_lower, poll_raw;
};

// The named keys with their codes for WaitKey, PollKeyLower and PollKeyRaw.
std::vector<NamedKey> NamedKeys() {
    std::vector<NamedKey> keys = {
        {"Home", Extended(0x47), 0x00, 0xF9, 0xC6},
        {"Up", Extended(0x48), 0x0E, 0x0E, 0xC7},
        {"PgUp", Extended(0x49), 0x0F, 0x0F, 0xC8},
        {"Left", Extended(0x4B), 0x11, 0x11, 0xCA},
        {"Right", Extended(0x4D), 0x13, 0x13, 0xCC},
        {"End", Extended(0x4F), 0x15, 0x15, 0xCE},
        {"Down", Extended(0x50), 0x16, 0x16, 0xCF},
        {"PgDn", Extended(0x51), 0x17, 0x17, 0xD0},
        {"Ins", Extended(0x52), 0x18, 0x18, 0xD1},
        {"Del", Extended(0x53), 0x19, 0x19, 0xD2},
        {"Ctrl-Left", Extended(0x73), 0x39, 0x39, 0xF2},
        {"Ctrl-Right", Extended(0x74), 0x3A, 0x3A, 0xF3},
        {"Ctrl-End", Extended(0x75), 0x3B, 0x3B, 0xF4},
        {"Ctrl-PgDn", Extended(0x76), 0x3C, 0x3C, 0xF5},
        {"Ctrl-Home", Extended(0x77), 0x3D, 0x3D, 0xF6},
        {"Ctrl-PgUp", Extended(0x84), 0x0A, 0x0A, 0x03},
        {"F11", Extended(0x85), 0x0B, 0x0B, 0x04},
        {"F12", Extended(0x86), 0x0C, 0x0C, 0x05},
        {"Shift-Tab", Extended(0x0F), 0xD5, 0xD5, 0x8E},
        {"Backspace", kBackspace, 0xD0, 0xD0, 0x08},
        {"Enter", kEnter, 0x0D, 0x0D, 0x0D},
        {"Esc", kEsc, 0x1B, 0x1B, 0x1B},
        {"Tab", kTab, 0x09, 0x09, 0x09},
        {"Ctrl-Q", {0x10, 0x11}, 0x11, 0x11, 0x11},
    };
    // A run of keys with consecutive scan codes. The index is added to all three starts, so F10
    // has scan 0x44, code 0x0A and raw code 0xC3. The wait column also serves PollKeyLower, which
    // agrees with WaitKey here.
    struct Range {
        const char* name;
        uint8_t scan, wait, raw;
        int count;
    };
    for (const Range& r :
         {Range{"F1..F10", 0x3B, 0x01, 0xBA, 10}, Range{"Shift-F1..F10", 0x54, 0x1A, 0xD3, 10},
          Range{"Ctrl-F1..F10", 0x5E, 0x24, 0xDD, 10}, Range{"Alt-F1..F10", 0x68, 0x2E, 0xE7, 10},
          Range{"Alt-letters", 0x10, 0xD6, 0x8F, 0x23}}) {
        for (int i = 0; i < r.count; ++i) {
            const auto k = static_cast<KeyCode>(r.wait + i);
            keys.push_back({r.name, Extended(static_cast<uint8_t>(r.scan + i)), k, k,
                            static_cast<KeyCode>(r.raw + i)});
        }
    }
    return keys;
}

class KeyboardTest : public ScreenTest {};

TEST_F(KeyboardTest, NamedKeysGiveTheirCodesInEachReader) {
    for (const NamedKey& k : NamedKeys()) {
        SCOPED_TRACE(testing::Message() << k.name << " scan " << std::hex << int(k.key.scan));
        Type({k.key});
        EXPECT_EQ(keys.WaitKey(), k.wait);
        EXPECT_EQ(st.last_key, k.wait);
        pc.keyboard.push(k.key.scan, k.key.ch);
        EXPECT_EQ(keys.PollKeyLower(), k.poll_lower);
        pc.keyboard.push(k.key.scan, k.key.ch);
        // PollKeyRaw returns only whether a key came and leaves its code in last_key, while
        // PollKeyLower returns the code itself.
        EXPECT_TRUE(keys.PollKeyRaw());
        EXPECT_EQ(st.last_key, k.poll_raw);
    }
}

TEST_F(KeyboardTest, NamedConstantsMatchTheMapping) {
    EXPECT_EQ(ExtendedKeyCode(0x47), KeyHome);
    EXPECT_EQ(ExtendedKeyCode(0x48), KeyUp);
    EXPECT_EQ(ExtendedKeyCode(0x40), KeyF6);
    EXPECT_EQ(ExtendedKeyCode(0x54), KeyShiftF1);
    EXPECT_EQ(ExtendedKeyCode(0x84), KeyCtrlPgUp);
    // Alt codes follow the scan code, not the letter: x is scan 0x2D, 0x1D past the Q at 0x10, so
    // its code is 0xD6 + 0x1D = 0xF3.
    EXPECT_EQ(KeyAlt('x'), ExtendedKeyCode(0x2D));
    EXPECT_EQ(KeyAlt('Q'), 0xD6);
    EXPECT_EQ(KeyCtrl('q'), KeyLeft);  // the fold is many-to-one
}

TEST_F(KeyboardTest, LettersKeepTheirCaseOnlyInWaitKey) {
    Type({Char('A'), Char('A'), Char('z')});
    EXPECT_EQ(keys.WaitKey(), 'A');
    EXPECT_EQ(keys.WaitKeyLower(), 'a');
    EXPECT_EQ(st.last_key, 'a');
    pc.keyboard.push(0x1E, 'A');
    st.last_key = 0x77;
    EXPECT_EQ(keys.PollKeyLower(), 'a');
    EXPECT_EQ(st.last_key, 0x77);  // the poll leaves LastKey alone
    pc.keyboard.push(0x1E, 'A');
    // PollKeyRaw keeps the capital too, but hands it over in last_key.
    EXPECT_TRUE(keys.PollKeyRaw());
    EXPECT_EQ(st.last_key, 'A');
}

TEST_F(KeyboardTest, PollsReportNoKeyWithoutWaiting) {
    const uint64_t t = ports.now;
    EXPECT_EQ(keys.PollKeyLower(), KeyNone);
    EXPECT_FALSE(keys.PollKeyRaw());
    // After empty polls last_key holds an asterisk, so a caller has to go by the false result to
    // know that no key came.
    EXPECT_EQ(st.last_key, '*');
    EXPECT_LE(ElapsedMs(t), 2u);  // one look each
}

TEST_F(KeyboardTest, WaitKeyDiscardsTypeAheadAndPollsDoNot) {
    pc.keyboard.push(0x1E, 'a');
    pc.keyboard.push(0x30, 'b');
    EXPECT_EQ(keys.PollKeyLower(), 'a');
    // The c is not in the buffer yet, so it survives when WaitKey empties the buffer of the b.
    Type({Char('c')});
    EXPECT_EQ(keys.WaitKey(), 'c');  // 'b' typed while busy is lost
    EXPECT_TRUE(pc.keyboard.empty());
}

TEST_F(KeyboardTest, ReadersSwitchOffTheirToggleBits) {
    const uint8_t all = pc::shift::kScrollLock | pc::shift::kCapsLock | pc::shift::kNumLock;
    pc.keyboard.set_flags(all);
    Type({Char('x')});
    keys.WaitKey();
    EXPECT_EQ(pc.keyboard.flags(), pc::shift::kCapsLock | pc::shift::kNumLock);
    // The flags are set again because WaitKey has already cleared Scroll Lock. PollKeyRaw clears
    // Caps Lock as well, and does so although no key is waiting.
    pc.keyboard.set_flags(all);
    keys.PollKeyRaw();
    EXPECT_EQ(pc.keyboard.flags(), pc::shift::kNumLock);
}

TEST_F(KeyboardTest, AbortPollRestoresNumLockAndLeavesTheKey) {
    pc.keyboard.set_flags(pc::shift::kNumLock);
    keys.SaveKeyboardFlags();
    // None of these three was on when the flags were saved; the poll has to switch them off and
    // bring Num Lock back.
    pc.keyboard.set_flags(pc::shift::kCapsLock | pc::shift::kScrollLock | pc::shift::kInsert);
    EXPECT_FALSE(keys.PollAbortKey());
    EXPECT_EQ(pc.keyboard.flags(), pc::shift::kNumLock);
    pc.keyboard.push(0x1E, 'a');
    EXPECT_TRUE(keys.PollAbortKey());
    EXPECT_FALSE(pc.keyboard.empty());
}

TEST_F(KeyboardTest, NameKeyMapping) {
    struct Case {
        Key key;
        uint8_t flag;
        KeyCode expect;
    };
    // Flag 1 changes what the first three characters give; the other keys are tried with 0 only.
    // Function keys F1 to F10 count from 0x01, Shift-F1 is 0x54 + 0x7F = 0xD3, and the cursor keys
    // keep their bare scan code, so Up gives 0x48, which is also the letter H. Code that reads the
    // result has to allow for such overlaps.
    const Case cases[] = {
        {Char('!'), 0, '!'},
        {Char('!'), 1, '0'},
        {Char('0'), 0, '0'},
        {Char('0'), 1, '<'},
        {Char(')'), 0, ')'},
        {Char(')'), 1, 'D'},
        {kTab, 0, '{'},
        {Char('Q'), 0, 0xFF},
        {kBackspace, 0, 0xD0},
        {Char('C'), 0, 'C'},
        {Char('N'), 0, 'N'},
        {Char('a'), 0, 'a'},
        {kEnter, 0, 0x0D},
        {kEsc, 0, 0x1B},
        {Char('['), 0, '['},
        {Extended(0x86), 0, 0x0C},
        {Extended(0x54), 0, 0xD3},
        {Extended(0x58), 0, 0xD7},
        {Extended(0x3B), 0, 0x01},
        {Extended(0x44), 0, 0x0A},
        {Extended(0x48), 0, 0x48},
        {Extended(0x4B), 0, 0x4B},
        {Extended(0x47), 0, 0x47},
        {Extended(0x53), 0, 0x53},
        {Extended(0x55), 0, 0x55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << int(c.key.scan) << "/" << int(c.key.ch) << " flag " << int(c.flag));
        Type({c.key});
        EXPECT_EQ(keys.ReadNameKey(c.flag), c.expect);
        EXPECT_EQ(st.last_key, c.expect);
    }
}

TEST_F(KeyboardTest, NameKeyIgnoresMostCapitalsAndSymbols) {
    // Ignored keys are read and dropped inside one call, which returns only at the C.
    Type({Char('A'), Char('B'), Char(';'), Char('@'), Char('Z'), Char('C')});
    EXPECT_EQ(keys.ReadNameKey(0), 'C');
}

TEST_F(KeyboardTest, NameKeyAnswersAltAtOnce) {
    pc.keyboard.set_flags(pc::shift::kAlt | pc::shift::kCapsLock);
    // No key is queued: Alt held down is itself the answer, so the call returns without waiting.
    EXPECT_EQ(keys.ReadNameKey(0), NameKeyAlt);
    EXPECT_EQ(st.last_key, NameKeyAlt);
    EXPECT_EQ(pc.keyboard.flags(), pc::shift::kAlt);  // Caps Lock switched off
    pc.keyboard.set_flags(pc::shift::kAlt | pc::shift::kCtrl);
    // With Ctrl held as well, Alt no longer counts as an answer and the reader waits for a real
    // key.
    Type({Char('x')});
    EXPECT_EQ(keys.ReadNameKey(0), 'x');
}

}  // namespace
}  // namespace screen_test

namespace screen_test {
namespace {

// Closing the window asks the program to quit: every reader ends it quietly, without fade-out,
// through the installed handler.
TEST_F(KeyboardTest, EveryReaderEndsTheProgramOnAQuitRequest) {
    const std::vector<std::pair<const char*, std::function<void()>>> readers = {
        {"WaitKey", [&] { keys.WaitKey(); }},
        {"PollKeyLower", [&] { keys.PollKeyLower(); }},
        {"PollKeyRaw", [&] { keys.PollKeyRaw(); }},
        {"ReadNameKey", [&] { keys.ReadNameKey(0); }},
        {"PollAbortKey", [&] { keys.PollAbortKey(); }},
    };
    for (const auto& [name, read] : readers) {
        SCOPED_TRACE(name);
        std::vector<std::string> ends;
        // This handler records the message and returns, so the ProgramEnd expected below has to be
        // thrown even when the handler does not end the program itself. The list also shows that
        // it was called exactly once.
        st.fatal_exit = [&](const std::string& m) { ends.push_back(m); };
        // The reader before this one left it at 1, which would hide a reader that fails to set it.
        st.fade_pending = 0;
        pc.keyboard.quit_requested = true;
        EXPECT_THROW(read(), pc::ProgramEnd);
        EXPECT_EQ(ends, std::vector<std::string>{""});
        EXPECT_EQ(st.fade_pending, 1);
    }
}

}  // namespace
}  // namespace screen_test
