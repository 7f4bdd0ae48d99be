// One reading of the PLC's state for the monitor: the status line, the relays (eight to a byte
// on the line, one byte each here) and the data memory with the timers' and counters' presets
// and current values.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "link/link_result.h"
#include "link/serial_port.h"

namespace plclink {

inline constexpr int kMonitorStatusBytes = 6;
inline constexpr int kMonitorRelays = 1792;      // PLC relay numbers 000h..6FFh
inline constexpr int kMonitorDataBytes = 2048;   // data memory offsets 000h..7FFh
inline constexpr int kMonitorRelayBlocks = 7;    // 32 data bytes each
inline constexpr int kMonitorDataBlocks = 32;    // 64 data bytes each
inline constexpr uint16_t kCounterRelayBase = 0x400, kTimerRelayBase = 0x500,
                          kHoldingRelayBase = 0x600;

struct MonitorSnapshot {
    std::array<uint8_t, kMonitorStatusBytes> status{};  // MonitorStatus: bytes 1..6 at 0..5
    std::array<uint8_t, kMonitorRelays> relays{};       // 00h off, FFh on
    std::array<uint8_t, kMonitorDataBytes> data{};

    bool relay_on(uint16_t plc_relay) const {
        return plc_relay < kMonitorRelays && relays[plc_relay] != 0;
    }
    uint16_t counter_preset(int n) const { return Value(0x000, n); }
    uint16_t counter_value(int n) const { return Value(0x200, n); }
    uint16_t timer_preset(int n) const { return Value(0x400, n); }
    uint16_t timer_value(int n) const { return Value(0x600, n); }
    uint32_t cycles() const { return status[3] | status[4] << 8 | status[5] << 16; }

private:
    // Each value as two separate bytes: the high one at base + n, the low one 100h further.
    uint16_t Value(int base, int n) const {
        return static_cast<uint16_t>(data[base + n] << 8 | data[base + 0x100 + n]);
    }
};

struct SnapshotHooks {
    std::function<void()> status_read;          // the status line is in
    std::function<void(int block)> block_read;  // block 0..38 is in
    std::function<void()> blocks_done;          // after "-", before the release
};

// The whole exchange: kSuccess, kNoAnswer, kCommunication or kWrongFormat. The snapshot is
// cleared first, so a failed read leaves nothing of an earlier one.
LinkResult ReadMonitorSnapshot(SerialLink& line, MonitorSnapshot& shot,
                               const SnapshotHooks& hooks = {});

}  // namespace plclink
