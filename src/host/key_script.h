// The key script of the headless host: the items that play the user, and the US keyboard that
// turns a key and its modifiers into what the PC BIOS puts in its type-ahead buffer.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
std::optional<PhysicalKey> KeyByName(std::string_view name);

enum class ItemKind { kText, kKey, kHold, kRelease, kWait, kShot };

struct ScriptItem {
    ItemKind kind = ItemKind::kKey;
    int line = 0;          // where it stands in the script, for messages
    std::string text;      // kText: the characters to type; kShot: the picture's name
    KeyPress press;        // kKey
    uint8_t modifier = 0;  // kHold, kRelease: one of mod::kShift, kCtrl, kAlt
    uint64_t wait_ms = 0;  // kWait
};

struct KeyScript {
    std::vector<ScriptItem> items;
};

struct KeyScriptParse {
    KeyScript script;
    std::string error;  // empty when the whole text parsed; else "line N: what is wrong"
};

KeyScriptParse ParseKeyScript(std::string_view text);

}  // namespace host
