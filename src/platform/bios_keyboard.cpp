// The BIOS type-ahead ring and DOS direct console input over it. Every look gives the host its
// chance to put a key in first, the way the keyboard interrupt would have while the program ran.
#include "bios_keyboard.h"

namespace pc {

namespace {

constexpr uint16_t kBufferStart = 0x1E, kBufferEnd = 0x3E;

uint16_t Next(uint16_t offset) {
    offset = static_cast<uint16_t>(offset + 2);
    return offset == kBufferEnd ? kBufferStart : offset;
}

size_t Slot(uint16_t offset) { return (offset - kBufferStart) / 2; }

}  // namespace

void BiosKeyboard::look() {
    if (source_) source_->on_keyboard_look(empty());
}

bool BiosKeyboard::key_waiting() {
    look();
    return !empty();
}

std::optional<uint16_t> BiosKeyboard::read_key() {
    look();
    if (empty()) return std::nullopt;
    const uint16_t key = buffer_[Slot(head_)];
    head_ = Next(head_);
    return key;
}

void BiosKeyboard::flush() { tail_ = head_; }

std::optional<uint8_t> BiosKeyboard::dos_direct_input() {
    // The second byte of an extended key comes from DOS's own memory: no look at the keyboard,
    // so the host cannot put the next key in (and lift this one's modifiers) in between.
    if (pending_scan_) {
        const uint8_t scan = *pending_scan_;
        pending_scan_.reset();
        return scan;
    }
    look();
    if (empty()) return std::nullopt;
    const uint16_t key = buffer_[Slot(head_)];
    head_ = Next(head_);
    const auto ch = static_cast<uint8_t>(key), scan = static_cast<uint8_t>(key >> 8);
    // The grey keys of the enhanced keyboard carry E0h where the others carry 00h; DOS reads
    // both as extended keys.
    if (ch == 0x00 || (ch == 0xE0 && scan != 0)) {
        pending_scan_ = scan;
        return 0x00;
    }
    return ch;
}

bool BiosKeyboard::push(uint8_t scan, uint8_t ch) {
    // One slot always stays free, or a full ring would look empty: 15 keys fit.
    if (Next(tail_) == head_) return false;
    buffer_[Slot(tail_)] = static_cast<uint16_t>(scan << 8 | ch);
    tail_ = Next(tail_);
    return true;
}

}  // namespace pc
