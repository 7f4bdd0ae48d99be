/*
 * Turns numbers and flag bits from a snapshot into the monitor's strings, without drawing or
 * keeping state. Colours are left to the caller, so ErrorBox and RemainingText also return a flag
 * that tells which case they chose.
 */
#include "link/monitor_texts.h"

#include <cstdio>

namespace plclink {

namespace {

// digits is a minimum width: a larger value comes out longer and is not cut.
std::string Padded(unsigned value, int digits) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*u", digits, value);
    return buf;
}

}  // namespace

std::string RelayDesignation(uint16_t r) {
    char buf[8];
    // The mask limits the result to four octal digits, which fit buf; relay 1023 gives 1777.
    std::snprintf(buf, sizeof buf, "%04o", static_cast<unsigned>(r & 07777));
    return buf;
}

std::string UnitDesignation(const char* prefix, int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02o", static_cast<unsigned>(n & 077));
    return std::string(prefix) + buf;
}

std::string IoText(const char* base, int i, bool on) {
    std::string s = std::string(base) + " = ON ";
    // Index 3 is the '*' of base, so base must have it there, and i must be 0..9 to give one
    // digit.
    s[3] = static_cast<char>('0' + i);
    // The final "N " becomes "FF", so both forms have the same length and are centred alike.
    if (!on) s.replace(s.size() - 2, 2, "FF");
    return s;
}

ErrorBoxText ErrorBox(uint8_t flags) {
    ErrorBoxText t;
    const bool comm = flags & kStatusCommError, cycle = flags & kStatusCycleError;
    t.first = "od zadnjeg poziva monitora";
    if (!comm && !cycle) {
        t.second = "nije bilo gre{aka u radu";
        t.detail[0] = "OK";
        t.ok = true;
        return t;
    }
    t.first += " bar";
    if (comm && cycle) {
        t.second = "po jednom su se desile gre{ke";
        t.detail[0] = "u komunikaciji";
        t.detail[1] = "ciklus du`i od 0.1s";
    } else {
        t.second = "jednom se desila gre{ka";
        t.detail[0] = comm ? "u komunikaciji" : "ciklus du`i od 0.1s";
    }
    return t;
}

std::string CycleText(uint32_t cycles) { return "ciklus " + Padded(cycles, 8); }

std::string EepromText(uint8_t flags) {
    static const char* const kSizes[] = {"eeprom: 256", "eeprom: 512", "eeprom: 1 K",
                                         "eeprom: 2 K"};
    return kSizes[flags & 3];
}

std::string PresetText(uint16_t preset) { return preset > 9999 ? "????" : Padded(preset, 4); }

std::string RemainingText(uint16_t preset, uint16_t value, bool& running) {
    // With preset 100 and value 30, 70 is left. The test preset > value also keeps the subtraction
    // from going below zero.
    running = value > 0 && preset > value;
    if (running) return Padded(preset - value, 4) + " / " + PresetText(preset);
    return "0000 / " + PresetText(preset);
}

std::string_view MonitorFailureReason(LinkResult r) {
    if (r == LinkResult::kNoAnswer) return "(PLC ne odgovara)";
    if (r == LinkResult::kCommunication) return "(smanjiti bodnu brzinu?)";
    return "(pogre{an format odgovora)";
}

}  // namespace plclink
