#include "plc/scan_engine.h"

#include <array>
#include <iterator>

#include "plc/code_record.h"

namespace plc {

using plc::InstrKind;
using plc::Instruction;

namespace {

// The kind of every opcode, taken once from the instruction set.
const std::array<InstrKind, 256> kKindOfOpcode = [] {
    std::array<InstrKind, 256> kinds{};
    for (int op = 0; op < 256; ++op) kinds[op] = plc::KindOf(static_cast<uint8_t>(op));
    return kinds;
}();

bool InImage(int index) { return index < kImageSize; }

// A read of a bit: of the image when the bit is in it, else of the constant 0 it reads as.
DecodedRecord Read(ScanOp from_image, ScanOp with_constant, int index, uint16_t constant) {
    if (InImage(index)) return {from_image, 0, static_cast<uint16_t>(index)};
    return {with_constant, 0, constant};
}

DecodedRecord Write(ScanOp op, int index) {
    return InImage(index) ? DecodedRecord{op, 0, static_cast<uint16_t>(index)}
                          : DecodedRecord{ScanOp::kNop, 0, 0};
}

// Outside the image a bit reads as 0: LD gives 0, LD NOT 1, AND clears, AND NOT keeps (& 1),
// OR keeps, OR NOT sets; writes there do nothing.
DecodedRecord Decode(Instruction ins) {
    const int index = plc::IndexOfOperand(ins.operand);
    const auto unit = static_cast<uint8_t>(plc::UnitNumber(ins.opcode));
    switch (kKindOfOpcode[ins.opcode]) {
        case InstrKind::Ld:
            return Read(ScanOp::kLd, ScanOp::kLdConst, index, 0);
        case InstrKind::LdNot:
            return Read(ScanOp::kLdNot, ScanOp::kLdConst, index, 1);
        case InstrKind::And:
            return Read(ScanOp::kAnd, ScanOp::kAndConst, index, 0);
        case InstrKind::AndNot:
            return Read(ScanOp::kAndNot, ScanOp::kAndConst, index, 1);
        case InstrKind::Or:
            return Read(ScanOp::kOr, ScanOp::kOrConst, index, 0);
        case InstrKind::OrNot:
            return Read(ScanOp::kOrNot, ScanOp::kOrConst, index, 1);
        case InstrKind::Out:
            return Write(ScanOp::kOut, index);
        case InstrKind::OutNot:
            return Write(ScanOp::kOutNot, index);
        case InstrKind::AndLd:
            return {ScanOp::kAndLd, 0, 0};
        case InstrKind::OrLd:
            return {ScanOp::kOrLd, 0, 0};
        case InstrKind::Hr: {
            const int bit = plc::kHoldingRelayBase + index;
            return InImage(bit) ? DecodedRecord{ScanOp::kHr, 0, static_cast<uint16_t>(bit)}
                                : DecodedRecord{ScanOp::kPop, 0, 0};
        }
        case InstrKind::Tim:
            return {ScanOp::kTim, unit, ins.operand};
        case InstrKind::Cnt:
            return {ScanOp::kCnt, unit, ins.operand};
        case InstrKind::End:
            return {ScanOp::kEnd, 0, 0};
        case InstrKind::Undefined:
            return {ScanOp::kNop, 0, 0};
    }
    return {ScanOp::kNop, 0, 0};
}

}  // namespace

void StartLoad(SimState& s) {
    s.program_length = 0;
    s.decoded[0] = DecodedRecord{};
}

// Appends one record; false once the program is complete (END copied or no room left).
bool AddRecord(SimState& s, Instruction ins) {
    s.decoded[s.program_length] = Decode(ins);
    s.program[s.program_length++] = ins;
    s.decoded[s.program_length] = DecodedRecord{};  // a program without END ends here
    const int unit = plc::UnitNumber(ins.opcode);
    if (plc::IsCnt(ins.opcode)) {
        s.counter_values[unit] = ins.operand;
    } else if (plc::IsTim(ins.opcode)) {
        s.timer_values[unit] = ins.operand;
    }
    return ins.opcode != plc::OpEnd && s.program_length < kProgramCapacity;
}

int LoadProgram(SimState& s, std::span<const uint8_t> code) {
    StartLoad(s);
    for (size_t at = 0; at + plc::kRecordSize <= code.size(); at += plc::kRecordSize) {
        if (!AddRecord(s, plc::DecodeRecord(&code[at]))) break;
    }
    return s.program_length;
}

// The result register and the stack position live in locals for the whole scan, so that the
// writes into the image (bytes, which may alias anything) never force them back to memory.
// Each record jumps straight to the next one's handler (threaded dispatch): every handler ends
// in a jump of its own, which the processor predicts far better than one shared switch.
void RunScan(SimState& s) {
    ++s.pass_count;
    uint8_t* const image = s.relay_image.data();
    uint8_t* const stack = s.bit_stack.data();
    uint16_t* const timers = s.timer_values.data();
    uint16_t* const counters = s.counter_values.data();
    uint8_t* const last_input = s.counter_last_input.data();
    // A program loaded without END ends at the END loading put after its last record.
    const DecodedRecord* rec = s.decoded.data();
    int pos = kBitStackSize;
    uint8_t result = s.scan_result;
    // Only LD and LD NOT push, at most once per record, and the stack is larger than the
    // program area: a push never finds it full.
    static_assert(kBitStackSize > kProgramCapacity);
    const auto pop = [&]() -> uint8_t { return pos < kBitStackSize ? stack[pos++] : 0; };
    static const void* const kHandlers[] = {
        &&op_end,      &&op_nop,     &&op_ld,        &&op_ld_not, &&op_ld_const,
        &&op_and,      &&op_and_not, &&op_and_const, &&op_or,     &&op_or_not,
        &&op_or_const, &&op_out,     &&op_out_not,   &&op_and_ld, &&op_or_ld,
        &&op_hr,       &&op_pop,     &&op_tim,       &&op_cnt};
    static_assert(std::size(kHandlers) == static_cast<size_t>(ScanOp::kCnt) + 1);
#define NEXT()                                          \
    do {                                                \
        ++rec;                                          \
        goto* kHandlers[static_cast<uint8_t>(rec->op)]; \
    } while (false)
    goto* kHandlers[static_cast<uint8_t>(rec->op)];
op_nop:
    NEXT();
op_ld:
    stack[--pos] = result;
    result = image[rec->arg];
    NEXT();
op_ld_not:
    stack[--pos] = result;
    result = static_cast<uint8_t>(1 - image[rec->arg]);
    NEXT();
op_ld_const:
    stack[--pos] = result;
    result = static_cast<uint8_t>(rec->arg);
    NEXT();
op_and:
    result &= image[rec->arg];
    NEXT();
op_and_not:
    result &= static_cast<uint8_t>(1 - image[rec->arg]);
    NEXT();
op_and_const:
    result &= static_cast<uint8_t>(rec->arg);
    NEXT();
op_or:
    result |= image[rec->arg];
    NEXT();
op_or_not:
    result |= static_cast<uint8_t>(1 - image[rec->arg]);
    NEXT();
op_or_const:
    result |= static_cast<uint8_t>(rec->arg);
    NEXT();
op_out:
    image[rec->arg] = result;
    NEXT();
op_out_not:
    image[rec->arg] = static_cast<uint8_t>(1 - result);
    NEXT();
op_and_ld:
    result &= pop();
    NEXT();
op_or_ld:
    result |= pop();
    NEXT();
op_hr:
    if (pop() == 1) image[rec->arg] = 1;
    if (result == 1) image[rec->arg] = 0;
    NEXT();
op_pop:
    pop();
    NEXT();
op_tim : {
    const int n = rec->unit;
    uint8_t& bit = image[plc::kTimerBitBase + n];
    if (result != 0) {
        if (timers[n] == 0) {
            bit = 1;
        } else {
            --timers[n];
        }
    } else {
        timers[n] = rec->arg;
        bit = 0;
    }
    NEXT();
}
op_cnt : {
    // The count edge is remembered even while the reset input holds the counter, so
    // releasing the reset never counts an edge that came during it.
    const int n = rec->unit;
    const uint8_t count = pop();
    uint8_t& bit = image[plc::kCounterBitBase + n];
    if (result != 0) {
        counters[n] = rec->arg;
        bit = 0;
    } else {
        if (count == 1 && last_input[n] == 0) --counters[n];
        if (counters[n] == 0) bit = 1;
    }
    last_input[n] = count;
    NEXT();
}
#undef NEXT
op_end:
    s.scan_result = result;
    s.stack_pos = pos;
}

}  // namespace plc
