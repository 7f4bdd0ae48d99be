// The key readers. All read through DOS direct console input and keep no state but LastKey and
// the saved keyboard flags (in ScreenState). WaitKey and ReadNameKey discard type-ahead, the
// polling readers never do. Scroll Lock (and for PollKeyRaw, ReadNameKey and PollAbortKey also
// Caps Lock) is kept off by clearing its toggle bit in the BIOS flag byte.
#pragma once
#include <cstdint>

#include "platform/pc.h"
#include "screen/key_codes.h"
#include "screen/screen_state.h"

namespace screen {

class Keys {
public:
    Keys(pc::Pc& pc, ScreenState& state) : pc_(pc), st_(state) {}

    KeyCode WaitKey();       // empties the buffer, waits, maps; LastKey := code
    KeyCode WaitKeyLower();  // WaitKey with 'A'..'Z' lowered (also in LastKey)
    // One look: KeyNone when no key is waiting, else the code with letters lowered and Home as
    // KeyHomePolled. LastKey is left alone.
    KeyCode PollKeyLower();
    // One look: true and LastKey := the character, or RawKeyCode(scan) of an extended key;
    // false and LastKey := kRawNoKey when nothing is waiting.
    bool PollKeyRaw();
    // The creator's reader: returns (and stores in LastKey) NameKeyAlt at once while Alt is held
    // without Ctrl; flag set turns '!' '0' ')' into '0' '<' 'D'.
    KeyCode ReadNameKey(uint8_t flag);
    // ReadNameKey(0) for a name field: a capital arrives as its lower-case letter, since names
    // are matched without regard to case and a field that drops capitals looks dead with Caps
    // Lock on.
    KeyCode ReadNameFieldKey();
    void FlushKeyboard();
    void SaveKeyboardFlags();
    // Restores Num Lock as saved (Caps, Scroll Lock and Insert off) and tells whether a key is
    // waiting, without reading it.
    bool PollAbortKey();

    uint8_t ShiftFlags() const { return pc_.keyboard.flags(); }  // 0040:0017h
    bool CtrlHeld() const { return ShiftFlags() & pc::shift::kCtrl; }
    bool AltHeld() const { return ShiftFlags() & pc::shift::kAlt; }

private:
    void ClearToggleBits(uint8_t mask);
    // Ends the program quietly, as Ctrl+Q does, once the host asked it to quit.
    void EndIfQuitRequested();
    KeyCode ReadNameKeyAs(uint8_t flag, bool capitals_lowered);
    KeyCode WaitMapped();  // waits for a key and applies the standard mapping

    pc::Pc& pc_;
    ScreenState& st_;
};

}  // namespace screen
