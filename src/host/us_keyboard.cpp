/*
 * Maps the keys of a US keyboard to the 16-bit words a PC BIOS puts into its keyboard buffer. One
 * table, kKeys, serves all lookups, and a PhysicalKey is an index into it. TypeCharacter and
 * KeyByName turn a character or a name into such an index, BiosKeyCode picks that key's word for
 * the modifiers held, and KeyName leads back to the name. A lookup that fails gives nullopt or,
 * from KeyName, an empty string.
 */
#include "host/us_keyboard.h"

#include <array>
#include <cctype>

namespace host {
namespace {

// Scan code in the high byte, character in the low one, as INT 16h returns them in AH and AL:
// W(0x1E, 'a') is 1E61h.
constexpr uint16_t W(uint8_t scan, uint8_t ch) { return static_cast<uint16_t>(scan << 8 | ch); }

// One key of the US keyboard: what the BIOS stores for it plain, with Shift, with Ctrl and with
// Alt (0: that combination gives no key). `name` is the script's name of the key; for the
// character keys it is the unshifted character, `shifted` the character Shift gives.
struct KeyDef {
    const char* name;
    // 0 for the named keys, Space included.
    char shifted;
    uint16_t plain, shift, ctrl, alt;
};

constexpr KeyDef Letter(const char* name, uint8_t scan) {
    // Works only for a lower-case ASCII letter, as both the capital and the Ctrl code are computed
    // from its distance to 'a'. For z, Shift gives 2C5Ah, Ctrl 2C1Ah and Alt 2C00h.
    const char c = name[0], upper = static_cast<char>(c - 'a' + 'A');
    return {name, upper, W(scan, c), W(scan, upper), W(scan, c - 'a' + 1), W(scan, 0)};
}

// F1..F10: Shift, Ctrl and Alt each give a block of ten scan codes of their own.
constexpr KeyDef FKey(const char* name, int n) {
    // Holds for n from 1 to 10: F1 has scan codes 3Bh, 54h, 5Eh and 68h, F10 has 44h, 5Dh, 67h and
    // 71h. F11 and F12 lie outside these blocks and have rows of their own.
    return {name, 0, W(0x3A + n, 0), W(0x53 + n, 0), W(0x5D + n, 0), W(0x67 + n, 0)};
}

// A row's position is its key's index, so reordering rows changes what an already stored
// PhysicalKey means. Searches run from the top and take the first match.
constexpr std::array kKeys = {
    // The character keys, row by row.
    KeyDef{"`", '~', W(0x29, '`'), W(0x29, '~'), 0, W(0x29, 0)},
    KeyDef{"1", '!', W(0x02, '1'), W(0x02, '!'), 0, W(0x78, 0)},
    KeyDef{"2", '@', W(0x03, '2'), W(0x03, '@'), W(0x03, 0), W(0x79, 0)},
    KeyDef{"3", '#', W(0x04, '3'), W(0x04, '#'), 0, W(0x7A, 0)},
    KeyDef{"4", '$', W(0x05, '4'), W(0x05, '$'), 0, W(0x7B, 0)},
    KeyDef{"5", '%', W(0x06, '5'), W(0x06, '%'), 0, W(0x7C, 0)},
    KeyDef{"6", '^', W(0x07, '6'), W(0x07, '^'), W(0x07, 0x1E), W(0x7D, 0)},
    KeyDef{"7", '&', W(0x08, '7'), W(0x08, '&'), 0, W(0x7E, 0)},
    KeyDef{"8", '*', W(0x09, '8'), W(0x09, '*'), 0, W(0x7F, 0)},
    KeyDef{"9", '(', W(0x0A, '9'), W(0x0A, '('), 0, W(0x80, 0)},
    KeyDef{"0", ')', W(0x0B, '0'), W(0x0B, ')'), 0, W(0x81, 0)},
    KeyDef{"-", '_', W(0x0C, '-'), W(0x0C, '_'), W(0x0C, 0x1F), W(0x82, 0)},
    KeyDef{"=", '+', W(0x0D, '='), W(0x0D, '+'), 0, W(0x83, 0)},
    KeyDef{"[", '{', W(0x1A, '['), W(0x1A, '{'), W(0x1A, 0x1B), W(0x1A, 0)},
    KeyDef{"]", '}', W(0x1B, ']'), W(0x1B, '}'), W(0x1B, 0x1D), W(0x1B, 0)},
    KeyDef{"\\", '|', W(0x2B, '\\'), W(0x2B, '|'), W(0x2B, 0x1C), W(0x2B, 0)},
    KeyDef{";", ':', W(0x27, ';'), W(0x27, ':'), 0, W(0x27, 0)},
    KeyDef{"'", '"', W(0x28, '\''), W(0x28, '"'), 0, W(0x28, 0)},
    KeyDef{",", '<', W(0x33, ','), W(0x33, '<'), 0, W(0x33, 0)},
    KeyDef{".", '>', W(0x34, '.'), W(0x34, '>'), 0, W(0x34, 0)},
    KeyDef{"/", '?', W(0x35, '/'), W(0x35, '?'), 0, W(0x35, 0)},
    KeyDef{"Space", 0, W(0x39, ' '), W(0x39, ' '), W(0x39, ' '), W(0x39, ' ')},
    // Letters: Ctrl gives 01h..1Ah, Alt the scan code alone.
    Letter("q", 0x10),
    Letter("w", 0x11),
    Letter("e", 0x12),
    Letter("r", 0x13),
    Letter("t", 0x14),
    Letter("y", 0x15),
    Letter("u", 0x16),
    Letter("i", 0x17),
    Letter("o", 0x18),
    Letter("p", 0x19),
    Letter("a", 0x1E),
    Letter("s", 0x1F),
    Letter("d", 0x20),
    Letter("f", 0x21),
    Letter("g", 0x22),
    Letter("h", 0x23),
    Letter("j", 0x24),
    Letter("k", 0x25),
    Letter("l", 0x26),
    Letter("z", 0x2C),
    Letter("x", 0x2D),
    Letter("c", 0x2E),
    Letter("v", 0x2F),
    Letter("b", 0x30),
    Letter("n", 0x31),
    Letter("m", 0x32),
    // Named keys.
    KeyDef{"Esc", 0, W(0x01, 0x1B), W(0x01, 0x1B), W(0x01, 0x1B), W(0x01, 0)},
    KeyDef{"Backspace", 0, W(0x0E, 0x08), W(0x0E, 0x08), W(0x0E, 0x7F), W(0x0E, 0)},
    KeyDef{"Tab", 0, W(0x0F, 0x09), W(0x0F, 0), W(0x94, 0), W(0xA5, 0)},
    KeyDef{"Enter", 0, W(0x1C, 0x0D), W(0x1C, 0x0D), W(0x1C, 0x0A), W(0x1C, 0)},
    FKey("F1", 1),
    FKey("F2", 2),
    FKey("F3", 3),
    FKey("F4", 4),
    FKey("F5", 5),
    FKey("F6", 6),
    FKey("F7", 7),
    FKey("F8", 8),
    FKey("F9", 9),
    FKey("F10", 10),
    KeyDef{"F11", 0, W(0x85, 0), W(0x87, 0), W(0x89, 0), W(0x8B, 0)},
    KeyDef{"F12", 0, W(0x86, 0), W(0x88, 0), W(0x8A, 0), W(0x8C, 0)},
    // The cursor block: Shift changes nothing, Ctrl and Alt have codes of their own.
    KeyDef{"Ins", 0, W(0x52, 0), W(0x52, 0), W(0x92, 0), W(0xA2, 0)},
    KeyDef{"Del", 0, W(0x53, 0), W(0x53, 0), W(0x93, 0), W(0xA3, 0)},
    KeyDef{"Home", 0, W(0x47, 0), W(0x47, 0), W(0x77, 0), W(0x97, 0)},
    KeyDef{"End", 0, W(0x4F, 0), W(0x4F, 0), W(0x75, 0), W(0x9F, 0)},
    KeyDef{"PgUp", 0, W(0x49, 0), W(0x49, 0), W(0x84, 0), W(0x99, 0)},
    KeyDef{"PgDn", 0, W(0x51, 0), W(0x51, 0), W(0x76, 0), W(0xA1, 0)},
    KeyDef{"Up", 0, W(0x48, 0), W(0x48, 0), W(0x8D, 0), W(0x98, 0)},
    KeyDef{"Down", 0, W(0x50, 0), W(0x50, 0), W(0x91, 0), W(0xA0, 0)},
    KeyDef{"Left", 0, W(0x4B, 0), W(0x4B, 0), W(0x73, 0), W(0x9B, 0)},
    KeyDef{"Right", 0, W(0x4D, 0), W(0x4D, 0), W(0x74, 0), W(0x9D, 0)},
};

// Named keys have at least two characters, even F1 and Up, so a one-character name marks a
// character key. A name must not be empty, since its second char is read unchecked.
bool IsCharacterKey(const KeyDef& k) { return k.name[1] == '\0'; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The casts matter: tolower is undefined for a negative char other than EOF.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<uint16_t> BiosKeyCode(KeyPress press) {
    // Tested as an int before the cast below, which would turn a negative index into a huge one.
    if (press.key.index < 0 || press.key.index >= static_cast<int>(kKeys.size())) {
        return std::nullopt;
    }
    const KeyDef& k = kKeys[static_cast<size_t>(press.key.index)];
    // The BIOS looks at Alt first, then Ctrl, then Shift.
    uint16_t code = k.plain;
    // Just one modifier decides. With Ctrl and Alt both down, c gives the Alt word 2E00h, not the
    // Ctrl word 2E03h.
    if (press.mods & mod::kAlt) {
        code = k.alt;
    } else if (press.mods & mod::kCtrl) {
        code = k.ctrl;
    } else if (press.mods & (mod::kShift | pc::shift::kRightShift)) {
        code = k.shift;
    }
    // A combination without a word does not fall back to the plain key: Ctrl with 1 gives nothing.
    if (code == 0) return std::nullopt;
    return code;
}

std::optional<KeyPress> TypeCharacter(char c) {
    // Space is a named key in the table, so the loop below would pass over it.
    if (c == ' ') return KeyPress{*KeyByName("Space"), 0};
    for (size_t i = 0; i < kKeys.size(); ++i) {
        const KeyDef& k = kKeys[i];
        if (!IsCharacterKey(k)) continue;
        if (k.name[0] == c) return KeyPress{PhysicalKey{static_cast<int>(i)}, 0};
        // 'a' is found as a key's own name and needs no modifier; 'A' is found as the shifted
        // character of the same key and comes back with Shift. Characters on neither side, such as
        // a tab or a newline, end in nullopt.
        if (k.shifted == c) return KeyPress{PhysicalKey{static_cast<int>(i)}, mod::kShift};
    }
    return std::nullopt;
}

std::optional<PhysicalKey> KeyByName(std::string_view name, bool ignore_case) {
    for (size_t i = 0; i < kKeys.size(); ++i) {
        // Character keys are skipped, so a name such as "a" finds nothing here; those go through
        // TypeCharacter.
        if (IsCharacterKey(kKeys[i])) continue;
        if (ignore_case ? SameIgnoringCase(name, kKeys[i].name) : name == kKeys[i].name) {
            return PhysicalKey{static_cast<int>(i)};
        }
    }
    return std::nullopt;
}

// The pointer leads to a string literal, so it stays valid for the whole run and must not be
// freed.
const char* KeyName(PhysicalKey key) {
    if (key.index < 0 || key.index >= static_cast<int>(kKeys.size())) return "";
    return kKeys[static_cast<size_t>(key.index)].name;
}

}  // namespace host
