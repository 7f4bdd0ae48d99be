// The hand-off file between a headless parent (plcdesk) and the child it starts (zorvik): the
// parent writes the script, where it stands and the time; the child plays on from there and
// writes back where it stopped, so one script drives the whole run.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "host/script_player.h"

namespace host {

struct Handoff {
    std::string script;  // the key script text
    PlayState play;
    uint64_t now_us = 0;  // virtual time
    std::string log_path;
    std::string shots_dir;
};

bool WriteHandoff(const std::string& path, const Handoff& h);
std::optional<Handoff> ReadHandoff(const std::string& path);

// A fresh, empty hand-off file in the temporary folder; "" when none can be made.
std::string MakeHandoffFile();

}  // namespace host
