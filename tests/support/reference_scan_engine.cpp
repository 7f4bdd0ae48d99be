/*
 * Runs one scan of a loaded program by stepping through its records and changing SimState in
 * place. scan_result holds the running logic result, and bit_stack holds earlier results until a
 * block join, counter or holding relay pops them. Timers and counters keep their values and last
 * inputs in SimState, so their behaviour spans scans.
 */
#include "support/reference_scan_engine.h"

#include <array>

namespace plc_test {

using plc::InstrKind;
using plc::Instruction;
using plc::kBitStackSize;
using plc::kImageSize;
using plc::SimState;

namespace {

// Built once at static initialization, so finding a record's kind during a scan is a single array
// read.
const std::array<InstrKind, 256> kKindOfOpcode = [] {
    std::array<InstrKind, 256> kinds{};
    for (int op = 0; op < 256; ++op) kinds[op] = plc::KindOf(static_cast<uint8_t>(op));
    return kinds;
}();

// An index past the image reads as 0, so LdNot on it yields 1.
uint8_t ReadBit(const SimState& s, int index) {
    return index < kImageSize ? s.relay_image[index] : 0;
}

void WriteBit(SimState& s, int index, uint8_t value) {
    if (index < kImageSize) s.relay_image[index] = value;
}

// The stack grows downward: stack_pos 0 means full, and a further push is dropped.
void Push(SimState& s, uint8_t bit) {
    if (s.stack_pos > 0) s.bit_stack[--s.stack_pos] = bit;
}

// An empty stack yields 0, so AndLd then clears the result and OrLd leaves it unchanged.
uint8_t Pop(SimState& s) { return s.stack_pos < kBitStackSize ? s.bit_stack[s.stack_pos++] : 0; }

void RunTimer(SimState& s, int n, uint16_t preset) {
    const int bit = plc::kTimerBitBase + n;
    if (s.scan_result != 0) {
        if (s.timer_values[n] == 0) {
            // The zero test precedes the decrement: with preset 2 loaded, two scans with the input
            // on count 2, 1, 0 and the third sets the bit.
            s.relay_image[bit] = 1;
        } else {
            --s.timer_values[n];
        }
    } else {
        s.timer_values[n] = preset;
        s.relay_image[bit] = 0;
    }
}

// The count edge is remembered even while the reset input holds the counter, so releasing
// the reset never counts an edge that came during it.
void RunCounter(SimState& s, int n, uint16_t preset) {
    const uint8_t count = Pop(s);
    const int bit = plc::kCounterBitBase + n;
    if (s.scan_result != 0) {
        s.counter_values[n] = preset;
        s.relay_image[bit] = 0;
    } else {
        if (count == 1 && s.counter_last_input[n] == 0) --s.counter_values[n];
        // Tested after the decrement, so the edge that brings the value to 0 sets the bit in the
        // same scan.
        if (s.counter_values[n] == 0) s.relay_image[bit] = 1;
    }
    s.counter_last_input[n] = count;
}

void RunHoldingRelay(SimState& s, int n) {
    const int bit = plc::kHoldingRelayBase + n;
    if (Pop(s) == 1) WriteBit(s, bit, 1);
    // Reset is written after set, so it wins when both inputs are 1.
    if (s.scan_result == 1) WriteBit(s, bit, 0);
}

// Executes one record; false when it was END.
bool Execute(SimState& s, Instruction ins) {
    const int index = plc::IndexOfOperand(ins.operand);
    switch (kKindOfOpcode[ins.opcode]) {
        case InstrKind::Ld:
            Push(s, s.scan_result);
            s.scan_result = ReadBit(s, index);
            break;
        case InstrKind::LdNot:
            Push(s, s.scan_result);
            s.scan_result = 1 - ReadBit(s, index);
            break;
        case InstrKind::And:
            s.scan_result &= ReadBit(s, index);
            break;
        case InstrKind::AndNot:
            s.scan_result &= 1 - ReadBit(s, index);
            break;
        case InstrKind::Or:
            s.scan_result |= ReadBit(s, index);
            break;
        case InstrKind::OrNot:
            s.scan_result |= 1 - ReadBit(s, index);
            break;
        case InstrKind::Out:
            WriteBit(s, index, s.scan_result);
            break;
        case InstrKind::OutNot:
            WriteBit(s, index, 1 - s.scan_result);
            break;
        case InstrKind::AndLd:
            s.scan_result &= Pop(s);
            break;
        case InstrKind::OrLd:
            s.scan_result |= Pop(s);
            break;
        case InstrKind::Hr:
            RunHoldingRelay(s, index);
            break;
        case InstrKind::Tim:
            // Here the operand is the preset itself; the unit number comes from the opcode, and
            // index goes unused.
            RunTimer(s, plc::UnitNumber(ins.opcode), ins.operand);
            break;
        case InstrKind::Cnt:
            RunCounter(s, plc::UnitNumber(ins.opcode), ins.operand);
            break;
        case InstrKind::End:
            return false;
        case InstrKind::Undefined:
            break;
    }
    return true;
}

}  // namespace

void ReferenceRunScan(SimState& s) {
    ++s.pass_count;
    // Empties the stack but leaves scan_result alone, so the first Ld pushes the value left there
    // before the scan.
    s.stack_pos = kBitStackSize;
    for (int at = 0; at < s.program_length; ++at) {
        if (!Execute(s, s.program[at])) break;
    }
}

}  // namespace plc_test
