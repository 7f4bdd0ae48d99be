/*
 * Classifies opcodes, relying on the NOT forms lying in one unbroken range exactly NegateStep
 * above their plain forms, so that one subtraction folds them and IsContact needs three
 * comparisons.
 */
#include "creator/block_tables.h"

#include "compiler/instruction_set.h"

namespace creator {

using namespace compiler;

uint8_t PlainOpcode(uint8_t opcode) {
    if (opcode >= OpLdNot && opcode <= OpOutNot) return static_cast<uint8_t>(opcode - NegateStep);
    return opcode;
}

bool IsContact(uint8_t opcode) {
    const uint8_t p = PlainOpcode(opcode);
    return p == OpLd || p == OpAnd || p == OpOr;
}

bool IsOutput(uint8_t opcode) {
    return opcode == OpOut || opcode == OpOutNot || opcode == OpHr || IsTim(opcode) ||
           IsCnt(opcode);
}

}  // namespace creator
