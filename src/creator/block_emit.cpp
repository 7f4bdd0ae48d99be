/*
 * Walks a coded matrix from its top row down and appends one code per cell, with address and value
 * texts after each instruction's code. Describe turns an instruction into those texts and judges
 * whether it may stand where it is; a fault is recorded in the status while the output carries on.
 */
#include "creator/block_emit.h"

#include <string>

#include "diagram/cell_codes.h"
#include "plc/instruction_set.h"
#include "plc/relay_address.h"

namespace creator {

using namespace plc;
using namespace diagram;

namespace {

constexpr uint16_t kLastBitOperand = plc::BitOperand(plc::kBitCount - 1);

struct Element {
    uint8_t code = diagram::CodeBlank;
    std::string address;
    // Six blanks, the width the timer and counter values are padded to as well.
    std::string value = "      ";
    CreatorStatus status = status::kOk;
};

// output_place tells whether the element is in the block's output cell. Latches, timers and
// counters are accepted only there; other instructions become a coil there and a contact
// elsewhere.
Element Describe(uint8_t op, uint16_t arg, bool output_place) {
    Element e;
    if (op == plc::OpHr) {
        e.code = diagram::CodeLatch;
        e.address = "hr" + plc::OctalPair(arg);
        if (!output_place || arg >= plc::kNumberedUnits) e.status = status::kBadHoldingRelay;
        return e;
    }
    if (plc::IsTim(op) || plc::IsCnt(op)) {
        e.code = plc::IsTim(op) ? diagram::CodeCoil : diagram::CodeCounter;
        e.address = (plc::IsTim(op) ? "tm" : "ct") + plc::OctalPair(plc::UnitNumber(op));
        // A preset of 50 reads " 0050 " for a timer and "0050  " for a counter: same width,
        // different alignment.
        e.value = plc::IsTim(op) ? " " + plc::FourDigits(arg) + " " : plc::FourDigits(arg) + "  ";
        if (!output_place || arg > plc::kMaxPreset) e.status = status::kBadPreset;
        return e;
    }
    // Relies on the negated opcodes being numbered without a gap from OpLdNot to OpOutNot.
    const bool negated = op >= plc::OpLdNot && op <= plc::OpOutNot;
    if (arg < plc::kBitOperandBase || arg > kLastBitOperand) {
        e.status = status::kBadOperand;
        e.address = "????";
    } else {
        e.address = plc::OperandRelayText(arg);
    }
    if (output_place) {
        e.code = negated ? diagram::CodeCoilNot : diagram::CodeCoil;
        // A wrong opcode replaces an operand fault found above, whereas the holding relay check
        // leaves an earlier fault in place.
        if (PlainOpcode(op) != plc::OpOut)
            e.status = status::kBadOutput;
        else if (e.status == status::kOk && arg >= plc::kHoldingRelayOperand)
            e.status = status::kBadOutputOperand;
    } else {
        e.code = negated ? diagram::CodeContactNC : diagram::CodeContactNO;
    }
    return e;
}

bool RowEmpty(const BlockMatrix& m, int y) {
    for (int x = 1; x <= kMatrixColumns; ++x) {
        if (m.at(x, y) != kEmptyCell) return false;
    }
    return true;
}

}  // namespace

void EmitBlock(const BlockMatrix& m, const BlockTables& t, EmittedRows& out) {
    const uint8_t lower_half =
        plc::IsCnt(t.op[t.count]) ? diagram::CodeCounterReset : diagram::CodeLatchReset;
    for (int y = kMatrixRows - 1; y >= 0; --y) {
        if (RowEmpty(m, y)) continue;
        ++out.rows;
        for (int x = 1; x <= kMatrixColumns; ++x) {
            const uint16_t v = m.at(x, y);
            if (v == kEmptyCell) {
                out.bytes.push_back(diagram::CodeBlank);
            } else if (v == kLowerHalf) {
                out.bytes.push_back(lower_half);
            } else if (IsInstructionCell(v)) {
                // The cell holds kInstruction plus the index into the tables, so kInstruction + 5
                // is instruction 5.
                const int i = v - kInstruction;
                const Element e = Describe(t.op[i], t.arg[i], x == kMatrixColumns && y == 0);
                // The first fault is kept, also across blocks appended to the same out, so the
                // caller must look at the status before using the bytes.
                if (out.status == status::kOk) out.status = e.status;
                out.bytes.push_back(e.code);
                out.bytes.insert(out.bytes.end(), e.address.begin(), e.address.end());
                out.bytes.insert(out.bytes.end(), e.value.begin(), e.value.end());
            } else {
                out.bytes.push_back(static_cast<uint8_t>(v));
            }
        }
    }
}

}  // namespace creator
