// The key script of the headless host: the items that play the user.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/us_keyboard.h"

namespace host {

enum class ItemKind { kText, kKey, kHold, kRelease, kWait, kShot };

struct ScriptItem {
    ItemKind kind = ItemKind::kKey;
    int line = 0;          // where it stands in the script, for messages
    std::string text;      // kText: the characters to type; kShot: the picture's name
    KeyPress press;        // kKey
    uint8_t modifier = 0;  // kHold, kRelease: one of mod::kShift, kCtrl, kAlt
    uint64_t wait_ms = 0;  // kWait
};

struct KeyScript {
    std::vector<ScriptItem> items;
};

struct KeyScriptParse {
    KeyScript script;
    std::string error;  // empty when the whole text parsed; else "line N: what is wrong" and
                        // no items
};

KeyScriptParse ParseKeyScript(std::string_view text);

}  // namespace host
