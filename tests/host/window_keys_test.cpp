/*
 * Checks how SDL key events become the 16-bit codes of the PC BIOS keyboard, with the scan code in
 * the high byte and the character in the low byte. A key gets its code by one of two routes: from
 * its position through PcKeyForScancode, or from the text it types through PcKeysForText.
 * KeyTypesText says which route a key takes, and TextEvents keeps one press from being entered by
 * both. The tests call these conversions directly, so they start no window or event loop.
 */
#include "host/window_keys.h"

#include <gtest/gtest.h>

#include "platform/bios_keyboard.h"

namespace host {
namespace {

namespace sh = pc::shift;

TEST(WindowKeys, HostKeysGiveWhatAUsKeyboardGivesAPc) {
    struct Case {
        SDL_Scancode sc;
        uint8_t flags;
        // Empty when the key gives no code at all, as for Ctrl+1; this differs from a code whose
        // character byte is 0, such as 0x3B00 for F1.
        std::optional<uint16_t> want;
    };
    const uint8_t num = sh::kNumLock;
    // Shift changes just the low byte of A, from 0x1E61 to 0x1E41. Caps Lock and Shift together
    // cancel out, back to 0x61, and so do Num Lock and Shift on keypad 7, which then gives 0x4700
    // instead of the digit's 0x4737. Ctrl+Q has 0x11 as its character, the letter's place in the
    // alphabet.
    const Case cases[] = {
        {SDL_SCANCODE_A, 0, 0x1E61},
        {SDL_SCANCODE_A, sh::kLeftShift, 0x1E41},
        {SDL_SCANCODE_A, sh::kCapsLock, 0x1E41},
        {SDL_SCANCODE_A, sh::kCapsLock | sh::kRightShift, 0x1E61},
        {SDL_SCANCODE_Q, sh::kCtrl, 0x1011},
        {SDL_SCANCODE_X, sh::kAlt, 0x2D00},
        {SDL_SCANCODE_1, sh::kLeftShift, 0x0221},
        {SDL_SCANCODE_1, sh::kCtrl, std::nullopt},
        {SDL_SCANCODE_LEFTBRACKET, sh::kCapsLock, 0x1A5B},  // Caps Lock is for letters only
        {SDL_SCANCODE_SPACE, 0, 0x3920},
        {SDL_SCANCODE_F1, 0, 0x3B00},
        {SDL_SCANCODE_F1, sh::kRightShift, 0x5400},
        {SDL_SCANCODE_F1, sh::kCtrl, 0x5E00},
        {SDL_SCANCODE_F1, sh::kAlt, 0x6800},
        {SDL_SCANCODE_F10, 0, 0x4400},
        {SDL_SCANCODE_F11, 0, 0x8500},
        {SDL_SCANCODE_F12, sh::kCtrl, 0x8A00},
        {SDL_SCANCODE_RETURN, 0, 0x1C0D},
        {SDL_SCANCODE_KP_ENTER, 0, 0x1C0D},
        {SDL_SCANCODE_ESCAPE, 0, 0x011B},
        {SDL_SCANCODE_BACKSPACE, 0, 0x0E08},
        {SDL_SCANCODE_TAB, 0, 0x0F09},
        {SDL_SCANCODE_TAB, sh::kLeftShift, 0x0F00},
        {SDL_SCANCODE_HOME, num, 0x4700},  // the grey keys know no Num Lock
        {SDL_SCANCODE_HOME, sh::kCtrl, 0x7700},
        {SDL_SCANCODE_PAGEUP, sh::kCtrl, 0x8400},
        {SDL_SCANCODE_LEFT, sh::kCtrl, 0x7300},
        {SDL_SCANCODE_INSERT, sh::kCtrl, 0x9200},
        {SDL_SCANCODE_DELETE, 0, 0x5300},
        {SDL_SCANCODE_KP_7, num, 0x4737},
        {SDL_SCANCODE_KP_7, 0, 0x4700},
        {SDL_SCANCODE_KP_7, num | sh::kLeftShift, 0x4700},
        {SDL_SCANCODE_KP_7, sh::kLeftShift, 0x4737},
        {SDL_SCANCODE_KP_PERIOD, 0, 0x5300},
        {SDL_SCANCODE_KP_5, 0, std::nullopt},
        {SDL_SCANCODE_KP_MINUS, 0, 0x4A2D},
        {SDL_SCANCODE_LSHIFT, sh::kLeftShift, std::nullopt},
        {SDL_SCANCODE_CAPSLOCK, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PcKeyForScancode(c.sc, c.flags), c.want)
            << SDL_GetScancodeName(c.sc) << " flags " << int{c.flags};
    }
}

TEST(WindowKeys, LockKeysAndModifiers) {
    EXPECT_EQ(ToggleBitForScancode(SDL_SCANCODE_CAPSLOCK), sh::kCapsLock);
    EXPECT_EQ(ToggleBitForScancode(SDL_SCANCODE_NUMLOCKCLEAR), sh::kNumLock);
    EXPECT_EQ(ToggleBitForScancode(SDL_SCANCODE_SCROLLLOCK), sh::kScrollLock);
    EXPECT_EQ(ToggleBitForScancode(SDL_SCANCODE_INSERT), sh::kInsert);
    EXPECT_EQ(ToggleBitForScancode(SDL_SCANCODE_A), 0);
    // Ctrl has one bit for both sides, while the two Shifts keep their own. KMOD_NUM adds nothing
    // here; the Num Lock bit comes from ToggleBitForScancode.
    EXPECT_EQ(ModifierFlags(KMOD_LSHIFT | KMOD_RCTRL | KMOD_NUM), sh::kLeftShift | sh::kCtrl);
    EXPECT_EQ(ModifierFlags(KMOD_RSHIFT | KMOD_LALT), sh::kRightShift | sh::kAlt);
}

TEST(WindowKeys, YugoslavLettersTypedAsTextBecomeTheirSevenBitBytes) {
    struct Case {
        const char* utf8;
        uint16_t want;
    };
    // The low byte is the ASCII character whose place the letter takes, and the high byte is the
    // US key that types it. The two cases of a letter can so sit on different keys: Č is 0x5E, the
    // caret on key 0x07, but č is 0x7E, the tilde on key 0x29.
    const Case cases[] = {
        {"Š", 0x1A5B}, {"Đ", 0x2B5C}, {"Ć", 0x1B5D}, {"Č", 0x075E}, {"Ž", 0x0340},
        {"š", 0x1A7B}, {"đ", 0x2B7C}, {"ć", 0x1B7D}, {"č", 0x297E}, {"ž", 0x2960},
    };
    for (const Case& c : cases) EXPECT_EQ(PcKeyForYugoslavLetter(c.utf8), c.want) << c.utf8;
    EXPECT_EQ(PcKeyForYugoslavLetter("a"), std::nullopt);
    EXPECT_EQ(PcKeyForYugoslavLetter("ö"), std::nullopt);
}

TEST(WindowKeys, TextTypedInAnyLayoutGivesTheUsKeysForIt) {
    // z and y where a QWERTZ layout has them: the codes of the US keys Z and Y.
    EXPECT_EQ(PcKeysForText("zy"), (std::vector<uint16_t>{0x2C7A, 0x1579}));
    EXPECT_EQ(PcKeysForText("Z!<"), (std::vector<uint16_t>{0x2C5A, 0x0221, 0x333C}));
    EXPECT_EQ(PcKeysForText("šđčćž"),
              (std::vector<uint16_t>{0x1A7B, 0x2B7C, 0x297E, 0x1B7D, 0x2960}));
    // Characters without a code are dropped and leave no placeholder; a control character counts
    // among them.
    EXPECT_EQ(PcKeysForText("ö€\x01"), (std::vector<uint16_t>{}));

    EXPECT_TRUE(KeyTypesText(SDL_SCANCODE_Z, KMOD_NONE));
    EXPECT_TRUE(KeyTypesText(SDL_SCANCODE_LEFTBRACKET, KMOD_LSHIFT | KMOD_CAPS));
    EXPECT_TRUE(KeyTypesText(SDL_SCANCODE_NONUSBACKSLASH, KMOD_NONE));
    EXPECT_TRUE(KeyTypesText(SDL_SCANCODE_SPACE, KMOD_NONE));
    EXPECT_FALSE(KeyTypesText(SDL_SCANCODE_Q, KMOD_LCTRL));  // Ctrl+Q goes by its position
    EXPECT_FALSE(KeyTypesText(SDL_SCANCODE_X, KMOD_RALT));
    EXPECT_FALSE(KeyTypesText(SDL_SCANCODE_KP_7, KMOD_NUM));
    EXPECT_FALSE(KeyTypesText(SDL_SCANCODE_F1, KMOD_NONE));
    EXPECT_FALSE(KeyTypesText(SDL_SCANCODE_RETURN, KMOD_NONE));
}

// The first argument of key_down marks a key whose text is its input, the second a key whose code
// was already pushed. take_text refuses while a key of the second kind is down, because its text
// would enter the key twice.
TEST(TextEvents, TextNoKeyBroughtIsTypedTheTextOfAKeyThatGaveItsCodeIsNot) {
    TextEvents t;
    t.key_down(true, false);  // a letter: its text is the key
    EXPECT_TRUE(t.take_text());
    t.key_up();
    t.key_down(false, true);  // a keypad digit with Num Lock: the code is pushed, then its text
    EXPECT_FALSE(t.take_text());
    t.key_up();
    EXPECT_TRUE(t.take_text()) << "an input method's text after the key went up";
    t.key_down(false, true);  // an arrow, then a compose sequence's text once it went up
    t.key_up();
    EXPECT_TRUE(t.take_text());
    // Asking does not use up the permission, since an input method may send several texts in a
    // row.
    EXPECT_TRUE(t.take_text()) << "one text event after another";
    t.key_down(false, false);  // a dead key gives nothing itself
    EXPECT_TRUE(t.take_text());
}

}  // namespace
}  // namespace host
