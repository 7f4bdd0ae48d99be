// The key readers on DOS direct console input.
#include "screen/keyboard.h"

#include <optional>

namespace screen {

namespace {

constexpr uint8_t kBackspaceChar = 0x08;

uint8_t Lower(uint8_t c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

// Backspace moves to D0h because 08h is already the folded code of F8 (scan 42h - 3Ah).
KeyCode CharacterKeyCode(uint8_t c) { return c == kBackspaceChar ? KeyBackspace : c; }

// The creator's reader maps a few characters its own way and ignores most capitals.
std::optional<KeyCode> NameKeyOfCharacter(uint8_t c, uint8_t flag) {
    switch (c) {
        case '!':
            return flag ? '0' : '!';
        case '0':
            return flag ? '<' : '0';
        case ')':
            return flag ? 'D' : ')';
        // 09h is what F9 gives in this reader, so Tab needs another code.
        case '\t':
            return '{';
        case 'Q':
            return NameKeyQ;
        case kBackspaceChar:
            return KeyBackspace;
        default:
            break;
    }
    // The range also drops ; < = > ? and @. Codes such as 48h and 50h therefore mean the Up and
    // Down scan codes, not 'H' and 'P'.
    if (c >= 0x3B && c <= 0x5A && c != 'C' && c != 'N') return std::nullopt;
    return c;
}

KeyCode NameKeyOfScan(uint8_t s) {
    if (s == scan::kF12) return NameKeyF12;
    if (s == scan::kShiftF1) return NameKeyShiftF1;
    if (s == scan::kShiftF5) return NameKeyShiftF5;
    // F1..F10 become 01h..0Ah, for example F10: 44h - 3Bh + 1. Other scan codes pass through
    // unfolded.
    if (s >= scan::kF1 && s <= scan::kF10) return s - scan::kF1 + KeyF1;
    return s;
}

}  // namespace

void Keys::ClearToggleBits(uint8_t mask) { pc_.keyboard.set_flags(pc_.keyboard.flags() & ~mask); }

void Keys::EndIfQuitRequested() {
    if (!pc_.keyboard.quit_requested) return;
    st_.fade_pending = 1;  // no fade-out, as after Ctrl+Q
    if (st_.fatal_exit) st_.fatal_exit("");
    // Leaves the reader even when no fatal_exit handler is set or the handler returns.
    throw pc::ProgramEnd{0};
}

KeyCode Keys::WaitMapped() {
    std::optional<uint8_t> c;
    do {
        EndIfQuitRequested();
        ClearToggleBits(pc::shift::kScrollLock);
        c = pc_.keyboard.dos_direct_input();
    } while (!c);
    // An extended key arrives as a zero byte followed by its scan code, so a second read is
    // needed: Up gives 0, 48h and becomes 0Eh.
    if (*c == 0) return ExtendedKeyCode(pc_.keyboard.dos_direct_input().value_or(0));
    return CharacterKeyCode(*c);
}

KeyCode Keys::WaitKey() {
    FlushKeyboard();
    st_.last_key = WaitMapped();
    return st_.last_key;
}

KeyCode Keys::WaitKeyLower() {
    st_.last_key = Lower(WaitKey());
    return st_.last_key;
}

KeyCode Keys::PollKeyLower() {
    EndIfQuitRequested();
    ClearToggleBits(pc::shift::kScrollLock);
    const std::optional<uint8_t> c = pc_.keyboard.dos_direct_input();
    if (!c) return KeyNone;
    if (*c != 0) return Lower(CharacterKeyCode(*c));
    // The plain fold leaves Home at 0Dh. Enter, also 0Dh, has already returned as a character
    // above, so the two stay distinct.
    const KeyCode k = FoldScanCode(pc_.keyboard.dos_direct_input().value_or(0));
    // 00h means "no key" here, so Home needs a code of its own.
    return k == kFoldedHome ? KeyHomePolled : Lower(k);
}

bool Keys::PollKeyRaw() {
    EndIfQuitRequested();
    ClearToggleBits(pc::shift::kCapsLock | pc::shift::kScrollLock);
    const std::optional<uint8_t> c = pc_.keyboard.dos_direct_input();
    if (!c) {
        st_.last_key = kRawNoKey;
        return false;
    }
    // F1 gives 3Bh + 7Fh = BAh here, unlike the 01h of the standard mapping.
    st_.last_key = *c != 0 ? *c : RawKeyCode(pc_.keyboard.dos_direct_input().value_or(0));
    return true;
}

KeyCode Keys::ReadNameKey(uint8_t flag) { return ReadNameKeyAs(flag, false); }

KeyCode Keys::ReadNameFieldKey() { return ReadNameKeyAs(0, true); }

KeyCode Keys::ReadNameKeyAs(uint8_t flag, bool capitals_lowered) {
    FlushKeyboard();
    for (;;) {
        EndIfQuitRequested();
        ClearToggleBits(pc::shift::kCapsLock | pc::shift::kScrollLock);
        // Tested before any read, so Alt alone returns without consuming a key, and again on every
        // call while it is held. With Ctrl also down, the key is read normally.
        if ((ShiftFlags() & (pc::shift::kCtrl | pc::shift::kAlt)) == pc::shift::kAlt) {
            st_.last_key = NameKeyAlt;
            return st_.last_key;
        }
        const std::optional<uint8_t> c = pc_.keyboard.dos_direct_input();
        if (!c) continue;
        // Lowering comes before the mapping; otherwise 'Q' would turn into NameKeyQ and most other
        // capitals would be dropped.
        const uint8_t ch = capitals_lowered && *c >= 'A' && *c <= 'Z' ? *c + ('a' - 'A') : *c;
        std::optional<KeyCode> k = ch == 0
                                       ? NameKeyOfScan(pc_.keyboard.dos_direct_input().value_or(0))
                                       : NameKeyOfCharacter(ch, flag);
        // A character without a code is discarded and the wait goes on.
        if (k) {
            st_.last_key = *k;
            return *k;
        }
    }
}

void Keys::FlushKeyboard() { pc_.keyboard.flush(); }

void Keys::SaveKeyboardFlags() { st_.saved_keyboard_flags = pc_.keyboard.flags(); }

bool Keys::PollAbortKey() {
    EndIfQuitRequested();
    // Builds the whole flag byte from the value last stored by SaveKeyboardFlags, so that call has
    // to come first.
    pc_.keyboard.set_flags(st_.saved_keyboard_flags & pc::shift::kNumLock);
    return pc_.keyboard.key_waiting();
}

}  // namespace screen
