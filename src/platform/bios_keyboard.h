// The BIOS keyboard data: the 16-word type-ahead buffer at 0040:001Eh with its head (001Ah)
// and tail (001Ch) pointers, the shift-flag byte at 0040:0017h, and DOS direct console input
// (INT 21h function 06h). The host puts keys in as a keyboard interrupt would.
// Left out: the second flag byte, key repeat, Ctrl-Break, Pause.
#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "host_ports.h"

namespace pc {

namespace shift {
constexpr uint8_t kRightShift = 0x01, kLeftShift = 0x02, kCtrl = 0x04, kAlt = 0x08;
constexpr uint8_t kScrollLock = 0x10, kNumLock = 0x20, kCapsLock = 0x40, kInsert = 0x80;
}  // namespace shift

class BiosKeyboard {
public:
    BiosKeyboard() = default;
    void attach(KeySource* source) { source_ = source; }

    // --- the program's side ---------------------------------------------------------------
    bool key_waiting();                  // a look: head != tail
    std::optional<uint16_t> read_key();  // a look; removes (scan << 8 | char)
    void flush();                        // tail := head (no look: nothing arrives)
    uint8_t flags() const { return flags_; }
    void set_flags(uint8_t f) { flags_ = f; }
    uint16_t head() const { return head_; }
    uint16_t tail() const { return tail_; }

    // DOS INT 21h AH=06h DL=FFh: a character, or 00h and then, on the next call, the scan code
    // of an extended key; nothing when no key is waiting. A look.
    std::optional<uint8_t> dos_direct_input();

    // --- the host's side ------------------------------------------------------------------
    bool push(uint8_t scan, uint8_t ch);  // false when the buffer is full (key lost)
    bool empty() const { return head_ == tail_; }
    // The user closed the machine's window: the program's key readers end it as its own quit
    // command does. A PC has no such signal; a key would mean other things in other screens.
    bool quit_requested = false;
    // A screen that reads keys between the bytes of a link exchange: the host keeps what is
    // typed during link waits instead of dropping it.
    bool keys_during_link_waits = false;

private:
    void look();
    KeySource* source_ = nullptr;
    std::array<uint16_t, 16> buffer_{};
    uint16_t head_ = 0x1E, tail_ = 0x1E;  // offsets in the BIOS data segment, 1Eh..3Ch
    uint8_t flags_ = shift::kNumLock;
    std::optional<uint8_t> pending_scan_;  // second byte of an extended key for function 06h
};

}  // namespace pc
