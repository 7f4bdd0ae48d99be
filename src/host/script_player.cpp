/*
 * Walks the script's items and turns them into keys, shots and waits. next loops past items that
 * yield nothing by themselves and returns at the first that yields a step; press adds the held
 * modifiers to a key and stamps its time. Position, modifiers and timing sit in state_, so each
 * call resumes where the last one stopped.
 */
#include "host/script_player.h"

namespace host {
namespace {

PlayStep Step(PlayStep::Kind kind) {
    PlayStep s;
    s.kind = kind;
    return s;
}

}  // namespace

PlayStep ScriptPlayer::press(KeyPress p, uint64_t now_us) {
    p.mods |= state_.held;
    state_.last_done_us = now_us;
    PlayStep step = Step(PlayStep::kKey);
    step.code = BiosKeyCode(p);
    step.mods = p.mods;
    return step;
}

PlayStep ScriptPlayer::next(uint64_t now_us) {
    if (state_.wait_until_us) {
        if (now_us < *state_.wait_until_us) return Step(PlayStep::kWaiting);
        // Dated to the planned end, not to this look, so a late look does not lengthen the waits
        // that follow.
        state_.last_done_us = *state_.wait_until_us;
        state_.wait_until_us.reset();
    }
    while (state_.item < script_.items.size()) {
        const ScriptItem& item = script_.items[state_.item];
        switch (item.kind) {
            case ItemKind::kText:
                if (state_.offset < item.text.size()) {
                    auto p = TypeCharacter(item.text[state_.offset++]);
                    if (p) return press(*p, now_us);  // the parser lets only typeable characters in
                    continue;
                }
                state_.offset = 0;
                ++state_.item;
                continue;
            case ItemKind::kKey:
                ++state_.item;
                return press(item.press, now_us);
            case ItemKind::kHold:
                state_.held |= item.modifier;
                ++state_.item;
                continue;
            case ItemKind::kRelease:
                state_.held &= static_cast<uint8_t>(~item.modifier);
                ++state_.item;
                continue;
            case ItemKind::kWait: {
                ++state_.item;
                // With the last key at 5,000,000 us, a 200 ms wait ends at 5,200,000. A look at
                // 5,300,000 passes it, and a second 200 ms wait then ends at 5,400,000, not
                // 5,500,000.
                const uint64_t until = state_.last_done_us + item.wait_ms * 1000;
                if (until <= now_us) {
                    state_.last_done_us = until;
                    continue;
                }
                state_.wait_until_us = until;
                return Step(PlayStep::kWaiting);
            }
            case ItemKind::kShot: {
                ++state_.item;
                PlayStep step = Step(PlayStep::kShot);
                step.shot = item.text;
                return step;
            }
        }
    }
    return Step(PlayStep::kEnd);
}

}  // namespace host
