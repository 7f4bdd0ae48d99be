// Everything the PLC holds: its program EEPROM and preset table, run and stop, the flags the
// monitor reports, the inputs switched from outside and the scan engine's state that the
// program runs on. One PlcMemory per virtual PLC; nothing of it is global.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "plc/sim_state.h"
#include "plcemu/plc_program.h"

namespace plcemu {

// Bits of status byte 3.
constexpr uint8_t kStatusRunning = 0x40;
constexpr uint8_t kStatusInvalid = 0x20;
constexpr uint8_t kStatusSlowScan = 0x10;
constexpr uint8_t kStatusCycleError = 0x08;
constexpr uint8_t kStatusCommError = 0x04;
constexpr uint8_t kStatusSizeAlarm = 0x80;

constexpr int kStatusBytes = 6;
constexpr int kRelayBlocks = 7;  // 32 bytes each: relays 256b .. 256b + 255, 8 a byte
constexpr int kDataBlocks = 32;  // 64 bytes each: the 2048 bytes of data memory
constexpr int kMonitorBlocks = kRelayBlocks + kDataBlocks;
constexpr int kRelayBlockBytes = 32;
constexpr int kDataBlockBytes = 64;

struct PlcMemory {
    int size_class = 3;             // EEPROM 256 << size_class bytes
    std::vector<uint16_t> program;  // the EEPROM's words, END last; empty: erased EEPROM
    Presets presets;
    bool running = true;
    bool valid = true;                 // the stored program can run
    bool slow_scan = false;            // the last scan took the scan period or more
    uint8_t errors_since_monitor = 0;  // kStatusCommError, kStatusCycleError
    bool size_alarm = false;           // the last program offered did not fit the EEPROM
    uint32_t cycles = 0;               // scans run since power-on
    std::array<uint8_t, kPlcRelays> input_level{};  // levels switched from outside, 0 or 1
    std::vector<uint16_t> inputs_switched;          // relays the outside drives, each once
    std::unique_ptr<plc::SimState> engine = std::make_unique<plc::SimState>();
};

// Stores a program in the EEPROM and starts it from a clean state: every relay, timer and
// counter cleared but the holding relays, which keep their states as a real PLC's do.
void StoreProgram(PlcMemory& m, std::vector<uint16_t> words, const Presets& presets);

// Stopping switches the outputs 0100..0105 off; running resumes from the state left.
void SetRunning(PlcMemory& m, bool running);

// Drives relay r (0..1023) from outside: it takes the level at the start of every scan.
void SwitchInput(PlcMemory& m, uint16_t relay, bool on);

// One scan, when running: the switched inputs, then the program. took_us is how long the
// scan took, for the slow-scan flags; period_us the scan period.
void RunPlcScan(PlcMemory& m, uint64_t took_us, uint64_t period_us);

// The state of a PLC relay number as the monitor shows it (0 for numbers the PLC lacks).
bool RelayState(const PlcMemory& m, uint16_t plc_relay);
void SetHoldingRelay(PlcMemory& m, int n, bool on);

// The status line's 6 data bytes; reporting clears the errors since the last monitor call.
std::array<uint8_t, kStatusBytes> TakeStatus(PlcMemory& m);
// Monitor block b (0..38): relay blocks 0..6, data memory blocks 7..38.
std::vector<uint8_t> MonitorBlock(const PlcMemory& m, int b);

// The words the upload sends: the program, or END alone for an erased EEPROM.
std::vector<uint16_t> UploadWords(const PlcMemory& m);
// The 256-byte preset table as the upload sends it, each entry high byte first.
std::array<uint8_t, 256> UploadPresetTable(const PlcMemory& m);
// Presets from the table as a download sends it, each entry low byte first.
Presets PresetsFromDownload(std::span<const uint8_t, 256> table);

}  // namespace plcemu
