// The host keyboard under the window host, as a US keyboard on a PC: SDL's physical keys become
// BIOS key codes, the lock keys flip their toggle bits, and the ten Yugoslav letters, which a
// local layout types as text, become the 7-bit bytes that carry them.
// Left out: Alt+keypad number entry, the keypad 5 without Num Lock, SysRq, Pause.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string_view>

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

// True for a key that the local layout makes type one of those letters: its text event, not
// its position, tells what it gives.
bool TypesYugoslavLetter(SDL_Keycode sym);

}  // namespace host
