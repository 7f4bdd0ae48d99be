// The Modbus map of the PLC: one address per item the monitor's snapshot holds. Discrete inputs
// are the relays, then the holding relays, the timer bits and the counter bits; input registers
// are the timers' and counters' current values and presets, the cycle counter, the status bits
// one to a register, and the gateway's own two: the snapshot's age and the failed reads. The one
// coil is the program running.
#pragma once
#include <cstdint>

#include "link/monitor_snapshot.h"

namespace gateway {

inline constexpr int kUnits = 64;  // timers, counters and holding relays each

// Discrete inputs (function 02).
inline constexpr int kRelayInputs = 0;  // relays 0000..1777 octal at 0..1023
inline constexpr int kRelayCount = 1024;
inline constexpr int kHoldingRelayInputs = kRelayInputs + kRelayCount;
inline constexpr int kTimerBitInputs = kHoldingRelayInputs + kUnits;
inline constexpr int kCounterBitInputs = kTimerBitInputs + kUnits;
inline constexpr int kDiscreteInputCount = kCounterBitInputs + kUnits;

// Input registers (function 04).
inline constexpr int kTimerValueRegisters = 0;
inline constexpr int kTimerPresetRegisters = kTimerValueRegisters + kUnits;
inline constexpr int kCounterValueRegisters = kTimerPresetRegisters + kUnits;
inline constexpr int kCounterPresetRegisters = kCounterValueRegisters + kUnits;
inline constexpr int kCycleLowRegister = kCounterPresetRegisters + kUnits;  // bits 0..15
inline constexpr int kCycleHighRegister = kCycleLowRegister + 1;            // bits 16..23
inline constexpr int kRunningRegister = kCycleHighRegister + 1;
inline constexpr int kProgramValidRegister = kRunningRegister + 1;
inline constexpr int kCycleTooLongRegister = kProgramValidRegister + 1;
inline constexpr int kCommErrorRegister = kCycleTooLongRegister + 1;   // since the last read
inline constexpr int kCycleErrorRegister = kCommErrorRegister + 1;     // since the last read
inline constexpr int kSnapshotAgeRegister = kCycleErrorRegister + 1;   // ms, at most 65535
inline constexpr int kFailedReadsRegister = kSnapshotAgeRegister + 1;  // at most 65535
inline constexpr int kInputRegisterCount = kFailedReadsRegister + 1;

// Coils (functions 01, 05, 0F).
inline constexpr int kRunCoil = 0;
inline constexpr int kCoilCount = 1;

// The Modbus function codes of the map.
inline constexpr uint8_t kReadCoils = 0x01, kReadDiscreteInputs = 0x02, kReadInputRegisters = 0x04,
                         kWriteSingleCoil = 0x05, kWriteMultipleCoils = 0x0F;

// The exception codes the gateway answers with.
inline constexpr uint8_t kIllegalFunction = 0x01, kIllegalAddress = 0x02, kIllegalValue = 0x03,
                         kPathUnavailable = 0x0A, kTargetFailed = 0x0B;

// The PLC's relay number behind discrete input a (0 <= a < kDiscreteInputCount).
uint16_t PlcRelayOfInput(int a);

// The value of input register a from a snapshot; the age and failed reads are the gateway's
// and given here.
uint16_t InputRegister(const plclink::MonitorSnapshot& s, int a, uint16_t age_ms,
                       uint16_t failed_reads);

// The program runs, as the coil reads.
bool ProgramRunning(const plclink::MonitorSnapshot& s);

// A request's fields after the unit: what a check needs.
struct RequestFields {
    uint8_t function = 0;
    uint16_t address = 0;
    uint16_t count = 0;       // quantity of a read or of 0F; 1 for 05
    uint16_t coil_value = 0;  // 05: FF00h or 0000h
    uint8_t byte_count = 0;   // 0F
    bool run = false;         // the coil's new state for 05 and 0F
};

// The exception a request earns against the map, or 0 when the map serves it. Function codes
// outside the map and writes without allow_run_stop: 01; a quantity Modbus does not allow: 03;
// addresses outside the map: 02.
uint8_t CheckRequest(const RequestFields& r, bool allow_run_stop);

}  // namespace gateway
