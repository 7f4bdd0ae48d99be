// The commands typed at the virtual PLC's console: switching inputs, run and stop, a status
// summary, quit.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "plcemu/plc_memory.h"

namespace plcemu {

// A relay text of four octal digits 0000..1777; nothing for anything else.
std::optional<uint16_t> ParseRelay(std::string_view text);

struct ConsoleReply {
    std::string text;  // one line to show, empty for none
    bool error = false;
    bool quit = false;
};

// "on RELAY", "off RELAY", "run", "stop", "status", "quit" (blank lines do nothing).
ConsoleReply RunConsoleCommand(PlcMemory& m, std::string_view line);
// The line "status" shows.
std::string StatusSummary(const PlcMemory& m);

}  // namespace plcemu
