/*
 * Translates between Modbus addresses and the items of a snapshot, and decides which requests the
 * map serves. The functions keep no state. CheckRequest has to pass first, because the two lookups
 * do not check their address: they walk the block boundaries upwards and take whatever lies past
 * the last one as the final block or register.
 */
#include "gateway/register_map.h"

#include <algorithm>

#include "link/monitor_texts.h"

namespace gateway {

namespace {

// The most a read may ask for, as Modbus sets it.
constexpr int kMaxReadBits = 2000, kMaxReadRegisters = 125, kMaxWriteBits = 1968;

bool Fits(int address, int count, int size) { return address + count <= size; }

uint8_t CheckRead(const RequestFields& r, int max_count, int size) {
    // Quantity is judged before address, so a read that breaks both rules gets 03. Of the 1216
    // discrete inputs, 10 from address 1210 would end at 1220 and get 02.
    if (r.count < 1 || r.count > max_count) return kIllegalValue;
    return Fits(r.address, r.count, size) ? 0 : kIllegalAddress;
}

}  // namespace

// Each test relies on the ones before it having ruled out the lower blocks. Input 1090 is past the
// timer bits' start at 1088 and gives kTimerRelayBase + 2.
uint16_t PlcRelayOfInput(int a) {
    if (a < kHoldingRelayInputs) return static_cast<uint16_t>(a);
    if (a < kTimerBitInputs) {
        return static_cast<uint16_t>(plclink::kHoldingRelayBase + a - kHoldingRelayInputs);
    }
    if (a < kCounterBitInputs) {
        return static_cast<uint16_t>(plclink::kTimerRelayBase + a - kTimerBitInputs);
    }
    return static_cast<uint16_t>(plclink::kCounterRelayBase + a - kCounterBitInputs);
}

uint16_t InputRegister(const plclink::MonitorSnapshot& s, int a, uint16_t age_ms,
                       uint16_t failed_reads) {
    const uint8_t f = plclink::StatusFlags(s);
    if (a < kTimerPresetRegisters) return s.timer_value(a - kTimerValueRegisters);
    if (a < kCounterValueRegisters) return s.timer_preset(a - kTimerPresetRegisters);
    if (a < kCounterPresetRegisters) return s.counter_value(a - kCounterValueRegisters);
    if (a < kCycleLowRegister) return s.counter_preset(a - kCounterPresetRegisters);
    switch (a) {
        case kCycleLowRegister:
            // A count of 0x012345 reads as 0x2345 here and 0x01 in the next register; both halves
            // belong together only when taken from the same snapshot.
            return static_cast<uint16_t>(s.cycles() & 0xFFFF);
        case kCycleHighRegister:
            return static_cast<uint16_t>(s.cycles() >> 16);
        case kRunningRegister:
            return (f & plclink::kStatusRunning) ? 1 : 0;
        case kProgramValidRegister:
            // Inverted, unlike its neighbours: the PLC flags an invalid program, the register
            // reports a valid one.
            return (f & plclink::kStatusInvalid) ? 0 : 1;
        case kCycleTooLongRegister:
            return (f & plclink::kStatusSlowCycle) ? 1 : 0;
        case kCommErrorRegister:
            return (f & plclink::kStatusCommError) ? 1 : 0;
        case kCycleErrorRegister:
            return (f & plclink::kStatusCycleError) ? 1 : 0;
        case kSnapshotAgeRegister:
            return age_ms;
        default:
            return failed_reads;
    }
}

bool ProgramRunning(const plclink::MonitorSnapshot& s) {
    return (plclink::StatusFlags(s) & plclink::kStatusRunning) != 0;
}

uint8_t CheckRequest(const RequestFields& r, bool allow_run_stop) {
    switch (r.function) {
        case kReadCoils:
            return CheckRead(r, kMaxReadBits, kCoilCount);
        case kReadDiscreteInputs:
            return CheckRead(r, kMaxReadBits, kDiscreteInputCount);
        case kReadInputRegisters:
            return CheckRead(r, kMaxReadRegisters, kInputRegisterCount);
        case kWriteSingleCoil:
            if (!allow_run_stop) return kIllegalFunction;
            if (r.coil_value != 0xFF00 && r.coil_value != 0x0000) return kIllegalValue;
            return Fits(r.address, 1, kCoilCount) ? 0 : kIllegalAddress;
        case kWriteMultipleCoils:
            if (!allow_run_stop) return kIllegalFunction;
            // The byte count must be the quantity rounded up to whole bytes: 1 coil needs 1 byte,
            // 10 coils need 2. With one coil in the map, only address 0 with quantity 1 then
            // passes the address check.
            if (r.count < 1 || r.count > kMaxWriteBits || r.byte_count != (r.count + 7) / 8) {
                return kIllegalValue;
            }
            return Fits(r.address, r.count, kCoilCount) ? 0 : kIllegalAddress;
        default:
            return kIllegalFunction;
    }
}

}  // namespace gateway
