// Keys typed from fuzz input: each key takes two bytes (which key of a table, which of
// Shift/Ctrl/Alt are held) and is pushed at the program's next look at an empty keyboard. The
// run ends (pc::ProgramEnd) when the keys are used up, or after very many looks at a keyboard
// that never empties, so that a program that waits without end shows as such.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "diagram/diagram_file.h"
#include "diagram/ladder_grid.h"
#include "ladder/editor_context.h"
#include "platform/pc.h"
#include "support/quiet_ports.h"

namespace fuzz {

struct KeyDef {
    uint8_t scan, ch;
};

// An editor input: a byte whose low six bits count k keys, then k keys of two bytes, then the
// diagram file. Up to 63 keys reach every screen and dialog of the editor (the seeds need at
// most 27) while keeping an input short; the fuzzer's corpus carries longer sessions on as new
// inputs. Drawing is what most of a key's time goes to, and nothing here looks at the picture,
// so the screens are drawn only when the count byte's top two bits and the first key's
// modifier byte's (of which the key takes only the low two) are all set: one input in sixteen,
// a pattern the fuzzer finds and keeps for the coverage of the drawing code.
struct KeyScript {
    std::span<const uint8_t> keys, file;
    bool draw = false;
};

inline KeyScript ReadKeyScript(const uint8_t* data, size_t size) {
    if (size == 0) return {};
    const size_t key_bytes = std::min<size_t>(2 * size_t{data[0] & 0x3Fu}, size - 1);
    return {std::span<const uint8_t>(data + 1, key_bytes),
            std::span<const uint8_t>(data + 1 + key_bytes, size - 1 - key_bytes),
            (data[0] & 0xC0) == 0xC0 && key_bytes >= 2 && (data[2] & 0xC0) == 0xC0};
}

inline constexpr uint8_t kModifiers[] = {0, pc::shift::kLeftShift, pc::shift::kCtrl,
                                         pc::shift::kAlt};

class KeyPorts : public plc_test::QuietPorts {
public:
    KeyPorts(std::span<const KeyDef> table, std::span<const uint8_t> keys)
        : table_(table), keys_(keys) {}
    void attach(pc::BiosKeyboard* kb) { kb_ = kb; }

    void on_keyboard_look(bool empty) override {
        if (++looks_ > 200'000) throw pc::ProgramEnd{3};
        if (!empty) return;
        now += 1000;
        if (next_ + 1 >= keys_.size()) throw pc::ProgramEnd{2};
        const KeyDef k = table_[keys_[next_] % table_.size()];
        const uint8_t mods = kModifiers[keys_[next_ + 1] % std::size(kModifiers)];
        next_ += 2;
        kb_->set_flags(static_cast<uint8_t>((kb_->flags() & 0xF0) | mods));
        kb_->push(k.scan, k.ch);
    }

private:
    std::span<const KeyDef> table_;
    std::span<const uint8_t> keys_;
    size_t next_ = 0, looks_ = 0;
    pc::BiosKeyboard* kb_ = nullptr;
};

// The editor's cursor and view inside the grid and the screen.
inline void CheckEditState(const diagram::EditState& e) {
    const bool ok = e.view_top >= 0 && e.view_top <= diagram::kMaxViewTop && e.cursor_row >= 0 &&
                    e.cursor_row < diagram::kViewRows && e.cursor_col >= 1 &&
                    e.cursor_col <= ladder::kLastColumn && e.last_used_row >= 0 &&
                    e.last_used_row < diagram::kRows;
    if (!ok) std::abort();
}

}  // namespace fuzz
