/*
 * Saves a PLC's lasting state as text, one keyword a line, and restores it. StateText and
 * ParseStateText must agree on keywords and number bases: program words are hexadecimal, the rest
 * decimal. Parsing gathers everything in locals and changes the PLC only after the last line is
 * accepted. All functions that can fail return an empty string for success and a message
 * otherwise.
 */
#include "plcemu/plc_state_file.h"

#include <sys/stat.h>

#include <cstdio>
#include <sstream>
#include <vector>

#include "platform/dos_file.h"

namespace plcemu {

namespace {

constexpr char kHeader[] = "plcemu state 1";

std::string Hex4(unsigned v) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", v & 0xFFFF);
    return text;
}

// Takes one to four digits in either case; the length limit keeps v within 16 bits. For "1F" v
// goes 1, then 1 * 16 + 15 = 31.
bool ReadHexWord(const std::string& token, uint16_t& out) {
    if (token.empty() || token.size() > 4) return false;
    unsigned v = 0;
    for (char c : token) {
        int d = -1;
        if (c >= '0' && c <= '9') d = c - '0';
        if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        if (d < 0) return false;
        v = v * 16 + static_cast<unsigned>(d);
    }
    out = static_cast<uint16_t>(v);
    return true;
}

// The range check protects the preset arrays, which the caller indexes with n.
bool ReadUnit(std::istringstream& in, int& n) {
    return static_cast<bool>(in >> n) && n >= 0 && n < kUnits;
}

}  // namespace

// Timer and counter values, plain relays, switched inputs, the cycle count and error flags are not
// saved. Neither is valid, since StoreProgram works it out again on loading.
std::string StateText(const PlcMemory& m) {
    std::string text = std::string(kHeader) + "\n";
    text += "eeprom " + std::to_string(m.size_class) + "\n";
    text += std::string("running ") + (m.running ? "1" : "0") + "\n";
    text += "program";
    for (uint16_t w : m.program) text += " " + Hex4(w);
    text += "\n";
    // Zero presets are left out because the parser starts from a table of zeros; the same holds
    // for counters below.
    for (int n = 0; n < kUnits; ++n) {
        if (m.presets.timers[n])
            text += "timer " + std::to_string(n) + " " + std::to_string(m.presets.timers[n]) + "\n";
    }
    for (int n = 0; n < kUnits; ++n) {
        if (m.presets.counters[n])
            text +=
                "counter " + std::to_string(n) + " " + std::to_string(m.presets.counters[n]) + "\n";
    }
    for (int n = 0; n < kUnits; ++n) {
        if (RelayState(m, static_cast<uint16_t>(kPlcHoldingRelays + n)))
            text += "hr " + std::to_string(n) + "\n";
    }
    return text;
}

std::string ParseStateText(const std::string& text, PlcMemory& m) {
    std::istringstream lines(text);
    std::string line;
    if (!std::getline(lines, line) || line != kHeader) return "not a plcemu state file";
    // Defaults for keywords the file lacks: the size class m already has, running, and an erased
    // EEPROM.
    int size_class = m.size_class;
    bool running = true;
    std::vector<uint16_t> program;
    Presets presets;
    std::vector<int> holding;
    int number = 1;
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream in(line);
        std::string key;
        if (!(in >> key)) continue;
        bool ok = true;
        int n = 0;
        unsigned value = 0;
        if (key == "eeprom") {
            // The limit matters beyond this file: EepromCapacity shifts by the class and the
            // status line has two bits for it.
            ok = static_cast<bool>(in >> size_class) && size_class >= 0 && size_class <= 3;
        } else if (key == "running") {
            int r = 0;
            ok = static_cast<bool>(in >> r) && (r == 0 || r == 1);
            running = r == 1;
        } else if (key == "program") {
            std::string token;
            // A line with no words gives an empty program, which is how an erased EEPROM is
            // written.
            while (ok && in >> token) {
                uint16_t w = 0;
                ok = ReadHexWord(token, w);
                program.push_back(w);
            }
        } else if (key == "timer" || key == "counter") {
            ok = ReadUnit(in, n) && static_cast<bool>(in >> value) && value <= 0xFFFF;
            if (ok)
                (key == "timer" ? presets.timers : presets.counters)[n] =
                    static_cast<uint16_t>(value);
        } else if (key == "hr") {
            ok = ReadUnit(in, n);
            holding.push_back(n);
        } else {
            ok = false;
        }
        if (!ok) return "line " + std::to_string(number) + " of the state file is not understood";
    }
    // Nothing can be refused from here on, so a bad file has left m untouched.
    m.size_class = size_class;
    StoreProgram(m, std::move(program), presets);
    for (int h : holding) SetHoldingRelay(m, h, true);
    // Set after the program is stored, because StoreProgram does not touch the running flag.
    SetRunning(m, running);
    return {};
}

std::string LoadPlcState(const std::string& path, PlcMemory& m) {
    struct stat st {};
    // Having no file is not an error: m keeps the state the caller gave it, as on a first run.
    if (::stat(path.c_str(), &st) != 0) return {};
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return "cannot read the state file " + path;
    std::string text;
    char buf[4096];
    size_t got = 0;
    while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, got);
    // Read before fclose, after which the stream may no longer be used.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return "cannot read the state file " + path;
    const std::string why = ParseStateText(text, m);
    return why.empty() ? why : path + ": " + why;
}

std::string SavePlcState(const std::string& path, const PlcMemory& m) {
    const std::string text = StateText(m);
    pc::DosFile file;
    // The text goes to a second name and takes the place of path only once it is written and
    // closed, so a failed write does not cost the previous state.
    file.assign(pc::PendingName(path));
    file.rewrite();
    file.block_write(text.data(), static_cast<uint32_t>(text.size()));
    file.flush();
    file.close();
    bool ok = file.io_result() == pc::doserr::kOk;
    if (ok) {
        file.replace(path);
        ok = file.io_result() == pc::doserr::kOk;
    }
    if (ok) return {};
    // Clean-up after a failure: an open file is closed before it is erased. The results are
    // dropped because the caller gets the same message either way.
    if (file.is_open()) file.close();
    (void)file.io_result();
    file.erase();
    (void)file.io_result();
    return "cannot write the state file " + path;
}

}  // namespace plcemu
