// The US keyboard of a PC: which key a script or a window event names, and what the BIOS puts
// in its type-ahead buffer for that key with the modifiers held.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/bios_keyboard.h"

namespace host {

// Modifier bits as they sit in the BIOS shift-flag byte (a script's Shift is the left one).
namespace mod {
constexpr uint8_t kShift = pc::shift::kLeftShift, kCtrl = pc::shift::kCtrl, kAlt = pc::shift::kAlt;
constexpr uint8_t kAll = pc::shift::kRightShift | kShift | kCtrl | kAlt;
}  // namespace mod

// One key of the US keyboard (an index into its table of keys).
struct PhysicalKey {
    int index = -1;
};

// A key press: the key and the modifiers held for it.
struct KeyPress {
    PhysicalKey key;
    uint8_t mods = 0;
};

// What the BIOS stores for a key press: scan code in the high byte, character in the low one.
// Empty when the combination gives no key on a PC (Ctrl+1, for instance).
std::optional<uint16_t> BiosKeyCode(KeyPress press);

// How a user types the character c (20h..7Eh) on a US keyboard: the key, Shift when needed.
std::optional<KeyPress> TypeCharacter(char c);

// A named key as the script writes it after its prefixes: Enter, Esc, F1, PgUp, ... .
std::optional<PhysicalKey> KeyByName(std::string_view name, bool ignore_case = false);
const char* KeyName(PhysicalKey key);  // the script's name; the unshifted character of a key

}  // namespace host
