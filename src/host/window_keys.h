// The host keyboard under the window host, as a US keyboard on a PC: SDL's physical keys become
// BIOS key codes, the lock keys flip their toggle bits, and typed text (in whatever layout the
// desktop has in force) becomes the keys a US keyboard would give for it, the ten Yugoslav
// letters the 7-bit bytes that carry them.
// Left out: Alt+keypad number entry, the keypad 5 without Num Lock, SysRq, Pause.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace host {

// The BIOS code (scan << 8 | character) a key going down gives with the PC's shift-flag byte
// as it is then (modifiers, Caps Lock, Num Lock); none for modifier and lock keys and for keys
// a PC keyboard lacks.
std::optional<uint16_t> PcKeyForScancode(SDL_Scancode sc, uint8_t flags);

// The toggle bit of the shift-flag byte a key flips (Caps, Num, Scroll Lock, Insert), or 0.
uint8_t ToggleBitForScancode(SDL_Scancode sc);

// The modifier bits of the shift-flag byte for SDL's modifier state (both Shifts, Ctrl, Alt).
uint8_t ModifierFlags(uint16_t sdl_mod);

// The BIOS code of a Yugoslav letter typed as text: the key of the 7-bit byte that carries it
// ("Š" gives '[', "ž" gives '`'); none for any other text.
std::optional<uint16_t> PcKeyForYugoslavLetter(std::string_view utf8);

// True for a key whose character the window system's text input brings, in the layout in force
// when it is pressed: the character keys of the main block (and the key beside the left Shift
// of a 102-key board) without Ctrl or Alt. Every other key, and every key with Ctrl or Alt
// (AltGr too, as on a DOS US keyboard), gives what its US position gives.
bool KeyTypesText(SDL_Scancode sc, uint16_t sdl_mod);

// Which text events are keys of their own. A character key's text is its key; the text of a
// key that gave its code itself (the keypad's digits, Alt+letter) is that key once more; text
// that no key brought (an input method, a compose sequence) is typed as text is.
class TextEvents {
public:
    // A key went down: it types text (KeyTypesText), or gave a code of its own, or neither.
    void key_down(bool types_text, bool gave_code) {
        text_expected_ = types_text;
        key_gave_code_ = gave_code;
    }
    void key_up() { key_gave_code_ = false; }
    // Whether a text event is to be typed.
    bool take_text() {
        const bool take = text_expected_ || !key_gave_code_;
        text_expected_ = key_gave_code_ = false;
        return take;
    }

private:
    bool text_expected_ = false;
    bool key_gave_code_ = false;
};

// The BIOS codes for text typed: each printable ASCII character under the scan code of the US
// key that types it, each Yugoslav letter as its 7-bit byte; other characters give nothing.
std::vector<uint16_t> PcKeysForText(std::string_view utf8);

}  // namespace host
