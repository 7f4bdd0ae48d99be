/*
 * Turns one typed line into an action on the PLC memory or a reply to show. RunConsoleCommand
 * splits the line into words, sends the argument of on and off through ParseRelay, and leaves the
 * work to the memory's functions. Mistakes come back as error text, and quit is just a flag for
 * the caller to act on.
 */
#include "plcemu/console_commands.h"

#include <sstream>

namespace plcemu {

std::optional<uint16_t> ParseRelay(std::string_view text) {
    if (text.size() != 4 || text[0] > '1') return std::nullopt;
    uint16_t r = 0;
    for (char c : text) {
        if (c < '0' || c > '7') return std::nullopt;
        // Each digit shifts the earlier ones by three bits: "0102" gives 64 + 2 = 66 and "1777"
        // gives 1023.
        r = static_cast<uint16_t>(r * 8 + (c - '0'));
    }
    return r;
}

std::string StatusSummary(const PlcMemory& m) {
    std::string text = m.running ? "run" : "stop";
    text += m.valid ? "" : " (program not valid)";
    text += ", program of " + std::to_string(UploadWords(m).size()) + " words in " +
            std::to_string(EepromCapacity(m.size_class)) + " bytes";
    text += ", outputs 0100..0105 ";
    for (int i = 0; i < 6; ++i) text += RelayState(m, static_cast<uint16_t>(0100 + i)) ? '1' : '0';
    text += ", inputs 0000..0003 ";
    for (int i = 0; i < 4; ++i) text += RelayState(m, static_cast<uint16_t>(i)) ? '1' : '0';
    // The low 24 bits are shown, so the count restarts at 0 after 16777215.
    text += ", cycles " + std::to_string(m.cycles & 0xFFFFFF);
    return text;
}

ConsoleReply RunConsoleCommand(PlcMemory& m, std::string_view line) {
    std::istringstream in{std::string(line)};
    std::string word, arg, extra;
    if (!(in >> word)) return {};
    in >> arg >> extra;
    if (!extra.empty()) return {"too many words: " + std::string(line), true, false};
    if (word == "on" || word == "off") {
        // A missing relay leaves arg empty, which ParseRelay refuses by its length.
        const auto relay = ParseRelay(arg);
        if (!relay) return {"a relay is four octal digits 0000..1777", true, false};
        SwitchInput(m, *relay, word == "on");
        return {};
    }
    if (!arg.empty()) return {word + " takes nothing after it", true, false};
    if (word == "run" || word == "stop") {
        SetRunning(m, word == "run");
        return {};
    }
    if (word == "status") return {StatusSummary(m), false, false};
    if (word == "quit") return {{}, false, true};
    return {"unknown command " + word + " (on, off, run, stop, status, quit)", true, false};
}

}  // namespace plcemu
