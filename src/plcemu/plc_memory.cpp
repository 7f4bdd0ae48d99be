/*
 * Ties the stored program to the scan engine and turns both into the bytes that the monitor and
 * the upload send. StoreProgram translates the words and sets the valid flag, and RunPlcScan does
 * nothing unless that flag and the running flag are both set. Levels switched from outside are
 * kept apart from the engine's relay image, so they can be written into it again after a clear and
 * before a scan. The status and the relay blocks read that same image through RelayState.
 */
#include "plcemu/plc_memory.h"

#include <algorithm>

#include "plc/relay_address.h"
#include "plc/scan_engine.h"

namespace plcemu {

namespace {

constexpr uint16_t kFirstOutput = 0100;  // octal, as the relay texts are written
constexpr int kStatusOutputs = 6;
constexpr int kStatusInputs = 4;

// Offsets of data memory: high byte at base + n, low byte at base + 100h + n.
constexpr int kCounterPresetData = 0x000;
constexpr int kCounterValueData = 0x200;
constexpr int kTimerPresetData = 0x400;
constexpr int kTimerValueData = 0x600;

// The timer value 1234h of unit 5 puts 12h at 605h and 34h at 705h.
void PutValue(std::array<uint8_t, 0x800>& data, int base, int n, uint16_t value) {
    data[base + n] = value >> 8;
    data[base + 0x100 + n] = value & 0xFF;
}

std::array<uint8_t, 0x800> DataMemory(const PlcMemory& m) {
    std::array<uint8_t, 0x800> data{};
    for (int n = 0; n < kUnits; ++n) {
        PutValue(data, kCounterPresetData, n, m.presets.counters[n]);
        PutValue(data, kCounterValueData, n, m.engine->counter_values[n]);
        PutValue(data, kTimerPresetData, n, m.presets.timers[n]);
        PutValue(data, kTimerValueData, n, m.engine->timer_values[n]);
    }
    return data;
}

}  // namespace

void StoreProgram(PlcMemory& m, std::vector<uint16_t> words, const Presets& presets) {
    m.program = std::move(words);
    m.presets = presets;
    plc::SimState& s = *m.engine;
    // The holding relays are copied out first because the clear below would lose them.
    std::array<uint8_t, kUnits> holding{};
    std::copy_n(s.relay_image.begin() + plc::kHoldingRelayBase, kUnits, holding.begin());
    plc::ClearSimState(s);
    std::copy(holding.begin(), holding.end(), s.relay_image.begin() + plc::kHoldingRelayBase);
    for (uint16_t r : m.inputs_switched) s.relay_image[r] = m.input_level[r];
    // An erased EEPROM becomes a lone END here, which still gives one record, so it counts as
    // valid.
    const std::vector<uint16_t> words_to_run = UploadWords(m);
    const std::vector<uint8_t> code = ToEngineCode(words_to_run, m.presets);
    m.valid = !code.empty();
    if (m.valid) plc::LoadProgram(s, code);
}

void SetRunning(PlcMemory& m, bool running) {
    m.running = running;
    if (running) return;
    for (int i = 0; i < kStatusOutputs; ++i) m.engine->relay_image[kFirstOutput + i] = 0;
}

void SwitchInput(PlcMemory& m, uint16_t relay, bool on) {
    if (relay >= kPlcRelays) return;
    if (std::find(m.inputs_switched.begin(), m.inputs_switched.end(), relay) ==
        m.inputs_switched.end()) {
        // An input switched off stays in the list, so later scans hold it at 0.
        m.inputs_switched.push_back(relay);
    }
    m.input_level[relay] = on ? 1 : 0;
    // Written at once as well, so the monitor shows the new level even while no scan runs.
    m.engine->relay_image[relay] = m.input_level[relay];
}

void RunPlcScan(PlcMemory& m, uint64_t took_us, uint64_t period_us) {
    if (!m.running || !m.valid) return;
    for (uint16_t r : m.inputs_switched) m.engine->relay_image[r] = m.input_level[r];
    plc::RunScan(*m.engine);
    ++m.cycles;
    // slow_scan follows the last scan alone, while the cycle error bit stays set until TakeStatus
    // reports it.
    m.slow_scan = took_us >= period_us;
    if (m.slow_scan) m.errors_since_monitor |= kStatusCycleError;
}

bool RelayState(const PlcMemory& m, uint16_t plc_relay) {
    const auto index = EngineIndexOfRelay(plc_relay);
    return index && m.engine->relay_image[*index] != 0;
}

void SetHoldingRelay(PlcMemory& m, int n, bool on) {
    if (n >= 0 && n < kUnits) m.engine->relay_image[plc::kHoldingRelayBase + n] = on;
}

std::array<uint8_t, kStatusBytes> TakeStatus(PlcMemory& m) {
    std::array<uint8_t, kStatusBytes> status{};
    for (int i = 0; i < kStatusOutputs; ++i) {
        if (RelayState(m, kFirstOutput + i)) status[0] |= 1 << i;
    }
    for (int i = 0; i < kStatusInputs; ++i) {
        if (RelayState(m, i)) status[1] |= 1 << i;
    }
    // The size class fills bits 0 and 1, below the flags: class 3, running, valid and without
    // errors gives 43h.
    uint8_t flags = static_cast<uint8_t>(m.size_class & 3) | m.errors_since_monitor;
    if (m.running) flags |= kStatusRunning;
    if (!m.valid) flags |= kStatusInvalid;
    if (m.slow_scan) flags |= kStatusSlowScan;
    if (m.size_alarm) flags |= kStatusSizeAlarm;
    status[2] = flags;
    // Only the low 24 bits go out, lowest byte first: 12345h cycles give 45h, 23h, 01h.
    status[3] = m.cycles & 0xFF;
    status[4] = (m.cycles >> 8) & 0xFF;
    status[5] = (m.cycles >> 16) & 0xFF;
    m.errors_since_monitor = 0;
    return status;
}

std::vector<uint8_t> MonitorBlock(const PlcMemory& m, int b) {
    if (b < kRelayBlocks) {
        std::vector<uint8_t> block(kRelayBlockBytes);
        for (int j = 0; j < kRelayBlockBytes; ++j) {
            for (int k = 0; k < 8; ++k) {
                // Relay 0100 octal is 64, so it lands in block 0, byte 8, bit 0.
                if (RelayState(m, static_cast<uint16_t>(256 * b + 8 * j + k))) block[j] |= 1 << k;
            }
        }
        return block;
    }
    const auto data = DataMemory(m);
    // Block 7 starts at offset 0 and block 38 at 1984, ending at 2048; b must not exceed 38, or
    // the range leaves the array.
    const auto from = data.begin() + kDataBlockBytes * (b - kRelayBlocks);
    return {from, from + kDataBlockBytes};
}

std::vector<uint16_t> UploadWords(const PlcMemory& m) {
    if (m.program.empty()) return {0x0000};
    return m.program;
}

std::array<uint8_t, 256> UploadPresetTable(const PlcMemory& m) {
    std::array<uint8_t, 256> table{};
    for (int n = 0; n < kUnits; ++n) {
        table[2 * n] = m.presets.timers[n] >> 8;
        table[2 * n + 1] = m.presets.timers[n] & 0xFF;
        table[128 + 2 * n] = m.presets.counters[n] >> 8;
        table[129 + 2 * n] = m.presets.counters[n] & 0xFF;
    }
    return table;
}

Presets PresetsFromDownload(std::span<const uint8_t, 256> table) {
    Presets p;
    for (int n = 0; n < kUnits; ++n) {
        // The byte order is the reverse of UploadPresetTable's: 23h, 01h at offsets 2 and 3 make
        // timer 1 0123h.
        p.timers[n] = static_cast<uint16_t>(table[2 * n] | table[2 * n + 1] << 8);
        p.counters[n] = static_cast<uint16_t>(table[128 + 2 * n] | table[129 + 2 * n] << 8);
    }
    return p;
}

}  // namespace plcemu
