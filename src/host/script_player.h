// Plays a key script one step at a time, as the program's looks at an empty keyboard ask for
// it. Holds where the script stands, which modifiers are held and how long a wait still runs;
// that state passes to a child program and back (see handoff.h).
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "host/key_script.h"

namespace host {

struct PlayState {
    size_t item = 0;                        // the next script item
    size_t offset = 0;                      // the next character of a text item
    uint8_t held = 0;                       // modifiers down through hold items (mod:: bits)
    std::optional<uint64_t> wait_until_us;  // items after a wait come once time reaches this
    uint64_t last_done_us = 0;              // when the last key went in or the last wait ran out
};

struct PlayStep {
    enum Kind { kKey, kShot, kWaiting, kEnd } kind = kEnd;
    std::optional<uint16_t> code;  // kKey: what enters the buffer (none: the press gives nothing)
    uint8_t mods = 0;              // kKey: modifiers down with it, the held ones included
    std::string shot;              // kShot: the picture's name
};

class ScriptPlayer {
public:
    ScriptPlayer(const KeyScript& script, PlayState state) : script_(script), state_(state) {}

    // The next thing the script does at program time now_us: a key, a shot, nothing yet (a
    // wait runs), or the end of the script. Hold and release items are taken on the way. A wait
    // counts from the last key or wait, as a user's pause does, not from when a look reaches it.
    PlayStep next(uint64_t now_us);

    const PlayState& state() const { return state_; }
    void set_state(const PlayState& s) { state_ = s; }

private:
    PlayStep press(KeyPress p, uint64_t now_us);
    const KeyScript& script_;
    PlayState state_;
};

}  // namespace host
