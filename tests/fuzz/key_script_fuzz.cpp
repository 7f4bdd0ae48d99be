// The key script parser and player on any text: no crash, every key it accepts gives a BIOS code,
// and playing the script comes to its end.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "host/key_script.h"
#include "host/script_player.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    host::KeyScriptParse parsed = host::ParseKeyScript(text);
    if (!parsed.error.empty()) {
        if (!parsed.script.items.empty() || parsed.error.rfind("line ", 0) != 0) std::abort();
        return 0;
    }
    for (const host::ScriptItem& item : parsed.script.items) {
        if (item.kind == host::ItemKind::kKey && !host::BiosKeyCode(item.press)) std::abort();
    }
    host::ScriptPlayer player(parsed.script, {});
    uint64_t now = 0;
    for (size_t steps = 0;; ++steps) {
        if (steps > 2 * size + 2) std::abort();  // each step takes an item or a character
        host::PlayStep step = player.next(now);
        if (step.kind == host::PlayStep::kEnd) break;
        if (step.kind == host::PlayStep::kWaiting) now = *player.state().wait_until_us;
    }
    return 0;
}
