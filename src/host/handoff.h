// The hand-off file between a parent (plcdesk) and a program of ours it starts (zorvik, ncd).
// Headless, the parent writes the script, where it stands and the time; the child plays on from
// there and writes back where it stopped, so one script drives the whole run. Under either host
// the child writes back its final current directory: DOS has one current directory for all
// programs, so a child's change of directory stays in force for its parent.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "host/script_player.h"
#include "platform/dos_system.h"

namespace host {

struct Handoff {
    std::string script;  // the key script text
    PlayState play;
    uint64_t now_us = 0;  // virtual time
    std::string log_path;
    std::string shots_dir;
    std::string current_dir;  // the child's, when it ended; empty: unknown
};

bool WriteHandoff(const std::string& path, const Handoff& h);
std::optional<Handoff> ReadHandoff(const std::string& path);

// A fresh, empty hand-off file in the temporary folder; "" when none can be made.
std::string MakeHandoffFile();

// The parent's side once the child has ended: the directory the child ended in becomes the
// stand-in DOS's current directory again (a directory that has gone since is left alone).
void TakeChildDirectory(pc::DosSystem& dos, const Handoff& back);

}  // namespace host
