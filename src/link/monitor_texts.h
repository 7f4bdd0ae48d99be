// The monitor's texts for what a snapshot holds: relay designations in octal, the status
// answers, the error box, the cycle counter, the EEPROM size and the timer and counter lines.
#pragma once
#include <cstdint>
#include <string>

#include "link/monitor_snapshot.h"

namespace plclink {

// Bits of status byte 3 (index 2).
inline constexpr uint8_t kStatusRunning = 0x40, kStatusInvalid = 0x20, kStatusSlowCycle = 0x10,
                         kStatusCycleError = 0x08, kStatusCommError = 0x04, kStatusSizeAlarm = 0x80;

inline uint8_t StatusFlags(const MonitorSnapshot& s) { return s.status[2]; }

// "0000".."1777": the relay number in four octal digits.
std::string RelayDesignation(uint16_t r);
// prefix followed by two octal digits of n: "HR07", "TIM12", "CNT77".
std::string UnitDesignation(const char* prefix, int n);
// The text of output (base "010*") or input (base "000*") i: "0103 = ON " or "0103 = OFF".
std::string IoText(const char* base, int i, bool on);

struct ErrorBoxText {
    std::string first;      // "od zadnjeg poziva monitora", with " bar" after an error
    std::string second;     // what happened
    std::string detail[2];  // "OK", or the errors' kinds (one or two)
    bool ok = false;
};
ErrorBoxText ErrorBox(uint8_t flags);

std::string CycleText(uint32_t cycles);  // "ciklus 00012345"
std::string EepromText(uint8_t flags);   // "eeprom: 256" .. "eeprom: 2 K"

// A preset of four digits, "????" past 9999.
std::string PresetText(uint16_t preset);
// The line under a timer or counter that is not on: the time or count left and the preset
// ("0070 / 0100") while it runs, else "0000 / " and the preset. running tells which.
std::string RemainingText(uint16_t preset, uint16_t value, bool& running);

// The reason under "Gre{ka u komunikaciji" when the monitor ends on a failure.
std::string_view MonitorFailureReason(LinkResult r);

}  // namespace plclink
