/*
 * Checks the key-script parser and the translation of key presses into BIOS codes. ParseKeyScript
 * turns a text into a list of items and an error string, empty on success; BiosKeyCode turns the
 * press inside a key item into a 16-bit code, and TypeCharacter finds the press for a character.
 * The tests go through single keys, the printable characters, a script mixing the kinds of item,
 * and malformed scripts with the start of their messages.
 */
#include "host/key_script.h"

#include <gtest/gtest.h>

#include <string>

namespace host {
namespace {

// A BIOS key code split into its two bytes, with the modifiers of the press. A ch of 0 means the
// key gives no character.
struct Stroke {
    uint8_t scan, ch, mods;
};

// The one key a single-item script presses.
Stroke StrokeOf(const std::string& token) {
    auto parsed = ParseKeyScript(token);
    EXPECT_EQ(parsed.error, "") << token;
    // The size is tested first, so an empty list is not indexed. ADD_FAILURE does not stop the
    // test: the zero Stroke returned here lets the table go on with its next case.
    if (parsed.script.items.size() != 1 || parsed.script.items[0].kind != ItemKind::kKey) {
        ADD_FAILURE() << token << " is not one key";
        return {};
    }
    KeyPress press = parsed.script.items[0].press;
    auto code = BiosKeyCode(press);
    EXPECT_TRUE(code.has_value()) << token;
    // 0x1C0D splits into scan code 0x1C and character 0x0D. A missing code counts as 0 here,
    // having already been reported above.
    return {static_cast<uint8_t>(code.value_or(0) >> 8), static_cast<uint8_t>(code.value_or(0)),
            press.mods};
}

constexpr uint8_t S = mod::kShift, C = mod::kCtrl, A = mod::kAlt;

TEST(KeyScript, KeysGiveTheCodesOfAPcKeyboard) {
    struct Case {
        const char* token;
        Stroke want;
    };
    // Some patterns in the table: Ctrl with a letter gives its place in the alphabet (Q is the
    // 17th, 0x11), and Alt gives character 0, also together with Ctrl. Shifted characters bring
    // their own Shift, so "!" equals "Shift+1". In "Alt++" the last plus is the key itself, which
    // needs Shift, hence S | A.
    const Case cases[] = {
        {"Enter", {0x1C, 0x0D, 0}},
        {"Esc", {0x01, 0x1B, 0}},
        {"Tab", {0x0F, 0x09, 0}},
        {"Backspace", {0x0E, 0x08, 0}},
        {"Space", {0x39, 0x20, 0}},
        {"Ins", {0x52, 0, 0}},
        {"Del", {0x53, 0, 0}},
        {"Home", {0x47, 0, 0}},
        {"End", {0x4F, 0, 0}},
        {"PgUp", {0x49, 0, 0}},
        {"PgDn", {0x51, 0, 0}},
        {"Up", {0x48, 0, 0}},
        {"Down", {0x50, 0, 0}},
        {"Left", {0x4B, 0, 0}},
        {"Right", {0x4D, 0, 0}},
        {"F1", {0x3B, 0, 0}},
        {"F10", {0x44, 0, 0}},
        {"F11", {0x85, 0, 0}},
        {"F12", {0x86, 0, 0}},
        {"Shift+F1", {0x54, 0, S}},
        {"Shift+F10", {0x5D, 0, S}},
        {"Ctrl+F1", {0x5E, 0, C}},
        {"Ctrl+F10", {0x67, 0, C}},
        {"Alt+F1", {0x68, 0, A}},
        {"Alt+F10", {0x71, 0, A}},
        {"Shift+Tab", {0x0F, 0, S}},
        {"Ctrl+Left", {0x73, 0, C}},
        {"Ctrl+Right", {0x74, 0, C}},
        {"Ctrl+End", {0x75, 0, C}},
        {"Ctrl+PgDn", {0x76, 0, C}},
        {"Ctrl+Home", {0x77, 0, C}},
        {"Ctrl+PgUp", {0x84, 0, C}},
        {"Ctrl+Ins", {0x92, 0, C}},
        {"Shift+Up", {0x48, 0, S}},
        {"Ctrl+Q", {0x10, 0x11, C}},
        {"Ctrl+q", {0x10, 0x11, C}},
        {"Ctrl+A", {0x1E, 0x01, C}},
        {"Ctrl+Z", {0x2C, 0x1A, C}},
        {"Alt+X", {0x2D, 0, A}},
        {"Alt+q", {0x10, 0, A}},
        {"Alt+m", {0x32, 0, A}},
        {"Shift+Ctrl+F", {0x21, 0x06, S | C}},
        {"Ctrl+Shift+F", {0x21, 0x06, S | C}},
        {"Ctrl+Alt+X", {0x2D, 0, C | A}},
        {"a", {0x1E, 'a', 0}},
        {"A", {0x1E, 'A', S}},
        {"Shift+a", {0x1E, 'A', S}},
        {"7", {0x08, '7', 0}},
        {"Shift+1", {0x02, '!', S}},
        {"!", {0x02, '!', S}},
        {"+", {0x0D, '+', S}},
        {"Alt++", {0x83, 0, S | A}},
        {"[", {0x1A, '[', 0}},
        {"{", {0x1A, '{', S}},
        {"@", {0x03, '@', S}},
        {"`", {0x29, '`', 0}},
        {"~", {0x29, '~', S}},
        {"\\", {0x2B, '\\', 0}},
        {"|", {0x2B, '|', S}},
        {"Ctrl+[", {0x1A, 0x1B, C}},
        {"Ctrl+2", {0x03, 0, C}},
        {"Alt+1", {0x78, 0, A}},
        {"Ctrl+Enter", {0x1C, 0x0A, C}},
        {"Ctrl+Backspace", {0x0E, 0x7F, C}},
    };
    for (const Case& c : cases) {
        Stroke got = StrokeOf(c.token);
        EXPECT_EQ(got.scan, c.want.scan) << c.token;
        EXPECT_EQ(got.ch, c.want.ch) << c.token;
        EXPECT_EQ(got.mods, c.want.mods) << c.token;
    }
}

TEST(KeyScript, EveryPrintableCharacterCanBeTyped) {
    for (int c = 0x20; c <= 0x7E; ++c) {
        auto press = TypeCharacter(static_cast<char>(c));
        // ASSERT and not EXPECT, since the press is dereferenced next.
        ASSERT_TRUE(press.has_value()) << c;
        auto code = BiosKeyCode(*press);
        ASSERT_TRUE(code.has_value()) << c;
        // Only the character byte is compared; the scan code differs from key to key.
        EXPECT_EQ(*code & 0xFF, c);
    }
    // 0x7F is the first value past the printable range and has no press.
    EXPECT_FALSE(TypeCharacter('\x7F').has_value());
}

TEST(KeyScript, ReadsTextsCommentsAndTheOtherItems) {
    auto parsed = ParseKeyScript(
        "# a whole-line comment\n"
        "\"Ab \\\"q\\\\\"  Enter # after an item\n"
        "hold Shift wait 250#no space needed\n"
        "release\n  Shift shot menu_1.a\n"
        "\"\" \"#not a comment\"");
    ASSERT_EQ(parsed.error, "");
    const auto& items = parsed.script.items;
    ASSERT_EQ(items.size(), 8u);
    EXPECT_EQ(items[0].kind, ItemKind::kText);
    EXPECT_EQ(items[0].text, "Ab \"q\\");
    // Lines count from 1, and the comment line counts too.
    EXPECT_EQ(items[0].line, 2);
    EXPECT_EQ(items[1].kind, ItemKind::kKey);
    EXPECT_EQ(BiosKeyCode(items[1].press), 0x1C0D);
    EXPECT_EQ(items[2].kind, ItemKind::kHold);
    EXPECT_EQ(items[2].modifier, mod::kShift);
    EXPECT_EQ(items[3].kind, ItemKind::kWait);
    // The # directly after the digits starts a comment and does not spoil the number.
    EXPECT_EQ(items[3].wait_ms, 250u);
    EXPECT_EQ(items[4].kind, ItemKind::kRelease);
    // The modifier stands on the following line: a line end is plain white space between a word
    // and its argument, and the item keeps the line of its first word.
    EXPECT_EQ(items[4].line, 4);
    EXPECT_EQ(items[5].kind, ItemKind::kShot);
    EXPECT_EQ(items[5].text, "menu_1.a");
    EXPECT_EQ(items[6].text, "");
    // Inside quotes a # is an ordinary character.
    EXPECT_EQ(items[7].text, "#not a comment");
    EXPECT_TRUE(ParseKeyScript("  \n# nothing\n").script.items.empty());
}

TEST(KeyScript, ErrorsNameTheLineAndTheFault) {
    struct Case {
        const char* script;
        const char* error;  // the start of the message
    };
    // The wait cases test the edges: 1000000001 is one above the limit, and the twenty-digit
    // number does not fit in 64 bits, so it must be refused and not wrap round to a small one.
    // Shot names with a slash are refused, so a script cannot name a file outside the shots folder
    // this way. Unclosed texts are reported on the line where they open.
    const Case cases[] = {
        {"Enter\nFoo", "line 2: unknown key 'Foo'"},
        {"enter", "line 1: unknown key 'enter' (did you mean Enter?)"},
        {"Ctrl+1", "line 1: 'Ctrl+1' gives no key"},
        {"Ctrl+", "line 1: 'Ctrl+' lacks the key"},
        {"Shift", "line 1: 'Shift': a modifier alone"},
        {"Ctrl+Ctrl+A", "line 1: 'Ctrl+Ctrl+A' names a modifier twice"},
        {"Meta+A", "line 1: unknown key 'Meta+A'"},
        {"\n\n\"open", "line 3: text not closed"},
        {"\"one\ntwo\"", "line 1: text not closed on its line"},
        {"\"a\\nb\"", "line 1: in a text only"},
        {"\"a\"b", "line 1: white space must follow"},
        {"\"\x01\"", "line 1: a text holds only"},
        {"hold", "line 1: hold takes Shift"},
        {"release Win", "line 1: release takes Shift"},
        {"wait", "line 1: wait takes"},
        {"wait -5", "line 1: wait takes"},
        {"wait 1000000001", "line 1: wait takes"},
        {"wait 99999999999999999999", "line 1: wait takes"},
        {"shot", "line 1: shot takes"},
        {"shot ../up", "line 1: shot takes"},
        {"shot a/b", "line 1: shot takes"},
        {"shot \"x\"", "line 1: shot takes"},
    };
    for (const Case& c : cases) {
        auto parsed = ParseKeyScript(c.script);
        // rfind with position 0 can match only at the very start, so this tests a prefix without
        // searching the rest of the message.
        EXPECT_EQ(parsed.error.rfind(c.error, 0), 0u) << c.script << " -> " << parsed.error;
    }
}

}  // namespace
}  // namespace host
