/*
 * Turns SDL key presses and typed text into the 16-bit codes of the BIOS type-ahead buffer, scan
 * code high and character low. A press takes one of two routes, and KeyTypesText chooses: either
 * the text event that follows goes through PcKeysForText, or the scan code goes straight to
 * PcKeyForScancode. Both routes find a US key and let BiosKeyCode work out the code, except for
 * keypad digits and operators, whose codes are built here. ModifierFlags and ToggleBitForScancode
 * supply the shift-flag bits that PcKeyForScancode expects in its flags. Nothing is remembered
 * between calls; the caller keeps the flags and whether text is due.
 */
#include "host/window_keys.h"

#include <array>

#include "host/us_keyboard.h"

namespace host {
namespace {

// The unshifted character of each character key, by its position.
std::optional<char> CharacterAt(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) {
        return static_cast<char>('a' + (sc - SDL_SCANCODE_A));
    }
    // SDL numbers the 0 key after 9, so it can't join this range: '1' + 9 would give ':'. The
    // switch handles it.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) {
        return static_cast<char>('1' + (sc - SDL_SCANCODE_1));
    }
    switch (sc) {
        case SDL_SCANCODE_0:
            return '0';
        case SDL_SCANCODE_MINUS:
            return '-';
        case SDL_SCANCODE_EQUALS:
            return '=';
        case SDL_SCANCODE_LEFTBRACKET:
            return '[';
        case SDL_SCANCODE_RIGHTBRACKET:
            return ']';
        case SDL_SCANCODE_BACKSLASH:
            return '\\';
        case SDL_SCANCODE_SEMICOLON:
            return ';';
        case SDL_SCANCODE_APOSTROPHE:
            return '\'';
        case SDL_SCANCODE_GRAVE:
            return '`';
        case SDL_SCANCODE_COMMA:
            return ',';
        case SDL_SCANCODE_PERIOD:
            return '.';
        case SDL_SCANCODE_SLASH:
            return '/';
        case SDL_SCANCODE_SPACE:
            return ' ';
        default:
            return std::nullopt;
    }
}

// Returns nullptr for a key without a name here. Callers dereference KeyByName on the result
// unchecked, so each name must be spelled, case included, as KeyByName knows it.
const char* NamedKeyAt(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) {
        static constexpr const char* kF[] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                             "F7", "F8", "F9", "F10", "F11", "F12"};
        return kF[sc - SDL_SCANCODE_F1];
    }
    switch (sc) {
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return "Enter";
        case SDL_SCANCODE_ESCAPE:
            return "Esc";
        case SDL_SCANCODE_BACKSPACE:
            return "Backspace";
        case SDL_SCANCODE_TAB:
            return "Tab";
        case SDL_SCANCODE_INSERT:
            return "Ins";
        case SDL_SCANCODE_DELETE:
            return "Del";
        case SDL_SCANCODE_HOME:
            return "Home";
        case SDL_SCANCODE_END:
            return "End";
        case SDL_SCANCODE_PAGEUP:
            return "PgUp";
        case SDL_SCANCODE_PAGEDOWN:
            return "PgDn";
        case SDL_SCANCODE_UP:
            return "Up";
        case SDL_SCANCODE_DOWN:
            return "Down";
        case SDL_SCANCODE_LEFT:
            return "Left";
        case SDL_SCANCODE_RIGHT:
            return "Right";
        default:
            return nullptr;
    }
}

// The keypad's digit keys: with Num Lock (or Shift without it) a digit under the keypad's scan
// code, otherwise the cursor key printed on them.
struct PadKey {
    SDL_Scancode sc;
    uint8_t scan;
    char digit;
    const char* cursor;  // nullptr: the keypad 5
};
constexpr std::array kPad = {
    PadKey{SDL_SCANCODE_KP_7, 0x47, '7', "Home"},     PadKey{SDL_SCANCODE_KP_8, 0x48, '8', "Up"},
    PadKey{SDL_SCANCODE_KP_9, 0x49, '9', "PgUp"},     PadKey{SDL_SCANCODE_KP_4, 0x4B, '4', "Left"},
    PadKey{SDL_SCANCODE_KP_5, 0x4C, '5', nullptr},    PadKey{SDL_SCANCODE_KP_6, 0x4D, '6', "Right"},
    PadKey{SDL_SCANCODE_KP_1, 0x4F, '1', "End"},      PadKey{SDL_SCANCODE_KP_2, 0x50, '2', "Down"},
    PadKey{SDL_SCANCODE_KP_3, 0x51, '3', "PgDn"},     PadKey{SDL_SCANCODE_KP_0, 0x52, '0', "Ins"},
    PadKey{SDL_SCANCODE_KP_PERIOD, 0x53, '.', "Del"},
};

constexpr uint8_t kShifts = pc::shift::kLeftShift | pc::shift::kRightShift;

// The keypad's operator keys give their character alone (nothing with Ctrl or Alt).
struct PadOperator {
    // Scan code and character already joined: 0x4A2D is scan 4Ah with 2Dh, the minus sign.
    SDL_Scancode sc;
    uint16_t code;
};
constexpr std::array kPadOperators = {
    PadOperator{SDL_SCANCODE_KP_MINUS, 0x4A2D},
    PadOperator{SDL_SCANCODE_KP_PLUS, 0x4E2B},
    PadOperator{SDL_SCANCODE_KP_MULTIPLY, 0x372A},
    PadOperator{SDL_SCANCODE_KP_DIVIDE, 0x352F},
};

// Expects the whole flag byte, not just the modifiers, because Num Lock decides between digit and
// cursor key. Empty for a key that isn't on the keypad.
std::optional<uint16_t> KeypadKey(SDL_Scancode sc, uint8_t flags) {
    const bool ctrl_or_alt = flags & (mod::kCtrl | mod::kAlt);
    for (const PadOperator& op : kPadOperators) {
        if (op.sc == sc) return ctrl_or_alt ? std::nullopt : std::optional<uint16_t>(op.code);
    }
    for (const PadKey& k : kPad) {
        if (k.sc != sc) continue;
        // Exclusive or: Num Lock and Shift cancel each other, so with both on the 7 key is Home
        // again.
        const bool digits = ((flags & pc::shift::kNumLock) != 0) != ((flags & kShifts) != 0);
        // With Num Lock alone, keypad 7 gives 0x47 << 8 | 0x37 = 0x4737. Ctrl or Alt rules the
        // digit out and falls through to the cursor key.
        if (digits && !ctrl_or_alt) return static_cast<uint16_t>(k.scan << 8 | k.digit);
        if (!k.cursor) return std::nullopt;
        // Shift stays among the modifiers here, even when it was what turned the digit off.
        return BiosKeyCode(KeyPress{*KeyByName(k.cursor), static_cast<uint8_t>(flags & mod::kAll)});
    }
    return std::nullopt;
}

}  // namespace

std::optional<uint16_t> PcKeyForScancode(SDL_Scancode sc, uint8_t flags) {
    uint8_t mods = flags & mod::kAll;
    if (auto c = CharacterAt(sc)) {
        // Only the key is wanted from TypeCharacter; its modifiers are replaced below by those
        // really held. CharacterAt yields printable ASCII only, which TypeCharacter covers.
        KeyPress press = *TypeCharacter(*c);
        // Caps Lock turns Shift round for the letters only.
        if (*c >= 'a' && *c <= 'z' && (flags & pc::shift::kCapsLock)) {
            // Caps Lock with either Shift drops both Shift bits and gives a small letter; Caps
            // Lock alone adds the left Shift.
            mods = (mods & kShifts) ? static_cast<uint8_t>(mods & ~kShifts)
                                    : static_cast<uint8_t>(mods | mod::kShift);
        }
        press.mods = mods;
        return BiosKeyCode(press);
    }
    if (const char* name = NamedKeyAt(sc)) return BiosKeyCode(KeyPress{*KeyByName(name), mods});
    return KeypadKey(sc, flags);
}

// Gives the bit to flip on a key press, 0 for a key that toggles nothing. Insert also has a code
// of its own from PcKeyForScancode, so it does both.
uint8_t ToggleBitForScancode(SDL_Scancode sc) {
    switch (sc) {
        case SDL_SCANCODE_CAPSLOCK:
            return pc::shift::kCapsLock;
        case SDL_SCANCODE_NUMLOCKCLEAR:
            return pc::shift::kNumLock;
        case SDL_SCANCODE_SCROLLLOCK:
            return pc::shift::kScrollLock;
        case SDL_SCANCODE_INSERT:
            return pc::shift::kInsert;
        default:
            return 0;
    }
}

// Left and right Shift keep separate bits, while either Ctrl or either Alt sets the one shared
// bit.
uint8_t ModifierFlags(uint16_t sdl_mod) {
    uint8_t f = 0;
    if (sdl_mod & KMOD_LSHIFT) f |= pc::shift::kLeftShift;
    if (sdl_mod & KMOD_RSHIFT) f |= pc::shift::kRightShift;
    if (sdl_mod & KMOD_CTRL) f |= pc::shift::kCtrl;
    if (sdl_mod & KMOD_ALT) f |= pc::shift::kAlt;
    return f;
}

namespace {

// A letter in UTF-8 and the ASCII character whose US key press stands for it.
struct YuLetter {
    const char* utf8;
    uint8_t byte;
};
constexpr std::array kYuLetters = {
    YuLetter{"\u0160", '['}, YuLetter{"\u0110", '\\'}, YuLetter{"\u0106", ']'},
    YuLetter{"\u010C", '^'}, YuLetter{"\u017D", '@'},  YuLetter{"\u0161", '{'},
    YuLetter{"\u0111", '|'}, YuLetter{"\u0107", '}'},  YuLetter{"\u010D", '~'},
    YuLetter{"\u017E", '`'},
};

}  // namespace

std::optional<uint16_t> PcKeyForYugoslavLetter(std::string_view utf8) {
    for (const YuLetter& y : kYuLetters) {
        // Matches one whole letter, not a prefix. Characters such as '{' come out with the Shift
        // that TypeCharacter adds.
        if (utf8 == y.utf8) return BiosKeyCode(*TypeCharacter(static_cast<char>(y.byte)));
    }
    return std::nullopt;
}

// With Ctrl or Alt held the press must be coded from its scan code, so no text is awaited.
bool KeyTypesText(SDL_Scancode sc, uint16_t sdl_mod) {
    if (sdl_mod & (KMOD_CTRL | KMOD_ALT)) return false;
    // The extra key of non-US keyboards has no entry in CharacterAt, so its character can come
    // only from the layout's text.
    return CharacterAt(sc).has_value() || sc == SDL_SCANCODE_NONUSBACKSLASH;
}

std::vector<uint16_t> PcKeysForText(std::string_view utf8) {
    std::vector<uint16_t> codes;
    size_t i = 0;
    while (i < utf8.size()) {
        // The lead byte gives the length of the UTF-8 sequence: C5h, which starts U+0160, means
        // two bytes.
        const auto lead = static_cast<unsigned char>(utf8[i]);
        size_t len = 1;
        if (lead >= 0xF0) {
            len = 4;
        } else if (lead >= 0xE0) {
            len = 3;
        } else if (lead >= 0xC0) {
            len = 2;
        }
        // substr stops at the end of the text, so a sequence cut short yields a shorter piece that
        // matches no letter, and the loop still ends.
        const std::string_view ch = utf8.substr(i, len);
        i += len;
        // The range check is what makes dereferencing TypeCharacter valid. Control characters,
        // stray continuation bytes and letters outside the table yield no code and are skipped.
        if (len == 1 && lead >= 0x20 && lead < 0x7F) {
            if (auto code = BiosKeyCode(*TypeCharacter(static_cast<char>(lead)))) {
                codes.push_back(*code);
            }
        } else if (auto code = PcKeyForYugoslavLetter(ch)) {
            codes.push_back(*code);
        }
    }
    return codes;
}

}  // namespace host
