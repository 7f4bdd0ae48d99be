// KeyCode: every key, ordinary or extended, folded into one byte. The standard mapping (WaitKey)
// gives a character itself (Backspace D0h) and an extended key with scan code s the byte
// s - 7Ah for s >= 7Ah, else s - 3Ah (mod 256), Home (0Dh) moved to 00h. The mapping is
// many-to-one (Tab and F9 are both 09h, Ctrl-N and Up 0Eh, ...); where a command needs the
// Ctrl form, the caller reads the BIOS shift flags next to the code.
#pragma once
#include <cstdint>

namespace screen {

using KeyCode = uint8_t;

// --- codes of WaitKey and PollKeyLower ------------------------------------------------------
constexpr KeyCode KeyHome = 0x00;  // PollKeyLower gives KeyHomePolled instead
constexpr KeyCode KeyHomePolled = 0xF9;
constexpr KeyCode KeyF1 = 0x01, KeyF2 = 0x02, KeyF3 = 0x03, KeyF4 = 0x04, KeyF5 = 0x05,
                  KeyF6 = 0x06, KeyF7 = 0x07, KeyF8 = 0x08, KeyF9 = 0x09, KeyF10 = 0x0A;
constexpr KeyCode KeyF11 = 0x0B, KeyF12 = 0x0C;
constexpr KeyCode KeyTab = 0x09, KeyEnter = 0x0D, KeyEsc = 0x1B, KeySpace = 0x20;
constexpr KeyCode KeyUp = 0x0E, KeyPgUp = 0x0F, KeyLeft = 0x11, KeyRight = 0x13, KeyEnd = 0x15,
                  KeyDown = 0x16, KeyPgDn = 0x17, KeyIns = 0x18, KeyDel = 0x19;
constexpr KeyCode KeyShiftF1 = 0x1A;  // .. Shift-F10 0x23
constexpr KeyCode KeyCtrlF1 = 0x24;   // .. Ctrl-F10 0x2D
constexpr KeyCode KeyAltF1 = 0x2E;    // .. Alt-F10 0x37
constexpr KeyCode KeyCtrlLeft = 0x39, KeyCtrlRight = 0x3A, KeyCtrlEnd = 0x3B, KeyCtrlPgDn = 0x3C,
                  KeyCtrlHome = 0x3D, KeyCtrlPgUp = 0x0A;
constexpr KeyCode KeyShiftTab = 0xD5;
constexpr KeyCode KeyBackspace = 0xD0;
constexpr KeyCode KeyNone = 0x00;  // PollKeyLower: no key waiting

constexpr KeyCode KeyCtrl(char letter) { return static_cast<KeyCode>(letter & 0x1F); }

// BIOS scan codes of the keys the program names.
namespace scan {
constexpr uint8_t kF1 = 0x3B, kF10 = 0x44, kHome = 0x47, kUp = 0x48, kPgUp = 0x49, kLeft = 0x4B,
                  kRight = 0x4D, kEnd = 0x4F, kDown = 0x50, kPgDn = 0x51, kIns = 0x52, kDel = 0x53,
                  kShiftF1 = 0x54, kShiftF5 = 0x58, kF11 = 0x85, kF12 = 0x86;
}  // namespace scan

// Scan codes of the letter keys A..Z (the Alt-letter combinations arrive with these).
constexpr uint8_t kLetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                     0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                     0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// The fold of an extended key's scan code, before Home is moved off Enter's 0Dh.
constexpr KeyCode FoldScanCode(uint8_t scan_code) {
    return scan_code >= 0x7A ? static_cast<KeyCode>(scan_code - 0x7A)
                             : static_cast<KeyCode>(scan_code - 0x3A);
}
constexpr KeyCode kFoldedHome = 0x0D;
// The standard code of an extended key (WaitKey).
constexpr KeyCode ExtendedKeyCode(uint8_t scan_code) {
    const KeyCode c = FoldScanCode(scan_code);
    return c == kFoldedHome ? KeyHome : c;
}
// WaitKey's code of an Alt-letter key, 'a'..'z' or 'A'..'Z'.
constexpr KeyCode KeyAlt(char letter) {
    return ExtendedKeyCode(kLetterScan[(letter | 0x20) - 'a']);
}

// PollKeyRaw's code of an extended key: (scan + 7Fh) mod 256.
constexpr KeyCode RawKeyCode(uint8_t scan_code) { return static_cast<KeyCode>(scan_code + 0x7F); }
constexpr KeyCode kRawNoKey = 0x2A;  // LastKey after PollKeyRaw found nothing

// --- codes of ReadNameKey (the diagram creator's reader) ---------------------------------------
constexpr KeyCode NameKeyAlt = 0xFE;  // Alt held (and Ctrl not)
constexpr KeyCode NameKeyQ = 0xFF;    // capital Q
constexpr KeyCode NameKeyUp = 0x48, NameKeyDown = 0x50, NameKeyLeft = 0x4B, NameKeyRight = 0x4D,
                  NameKeyHome = 0x47, NameKeyEnd = 0x4F, NameKeyPgUp = 0x49, NameKeyPgDn = 0x51,
                  NameKeyDel = 0x53, NameKeyF12 = 0x0C, NameKeyShiftF1 = 0xD3,
                  NameKeyShiftF5 = 0xD7;

}  // namespace screen
