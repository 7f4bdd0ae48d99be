/*
 * Sorts opcodes into contacts and outputs: the contact test folds the NOT forms first, the output
 * test names both OUT forms itself.
 */
#include "creator/block_tables.h"

#include "plc/instruction_set.h"

namespace creator {

using namespace plc;

uint8_t PlainOpcode(uint8_t opcode) {
    // Opcodes from OpLdNot through OpOutNot all drop by one fixed step.
    if (opcode >= plc::OpLdNot && opcode <= plc::OpOutNot)
        return static_cast<uint8_t>(opcode - plc::NegateStep);
    return opcode;
}

bool IsContact(uint8_t opcode) {
    const uint8_t p = PlainOpcode(opcode);
    return p == plc::OpLd || p == plc::OpAnd || p == plc::OpOr;
}

bool IsOutput(uint8_t opcode) {
    return opcode == plc::OpOut || opcode == plc::OpOutNot || opcode == plc::OpHr ||
           plc::IsTim(opcode) || plc::IsCnt(opcode);
}

}  // namespace creator
