// Any text as plcemu's script: every line is read, each command that comes out runs on a PLC
// as the console would run it, and the PLC's state stays sound (its inputs 0 or 1, relays
// only those the console can name).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "plcemu/console_commands.h"
#include "plcemu/plc_memory.h"
#include "plcemu/script_lines.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    plcemu::PlcMemory m;
    uint64_t last_ms = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const plcemu::ScriptLine l = plcemu::ParseScriptLine(text.substr(start, end - start));
        Check(!(l.command && !l.error.empty()));
        if (l.command) {
            const uint64_t at = l.relative ? last_ms + l.at_ms : l.at_ms;
            Check(l.relative || at == l.at_ms);
            last_ms = at;
            Check(l.text.find('\n') == std::string::npos);
            const plcemu::ConsoleReply reply = plcemu::RunConsoleCommand(m, l.text);
            if (!reply.error && !reply.quit) plcemu::RunPlcScan(m, 100, 10000);
        }
        start = end + 1;
    }
    for (uint8_t level : m.input_level) Check(level <= 1);
    for (uint16_t r : m.inputs_switched) Check(r < plcemu::kPlcRelays);
    return 0;
}
