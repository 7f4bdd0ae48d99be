/*
 * Converts an instruction to its three bytes and back, low operand byte first: 8705h is stored as
 * 05h, 87h.
 */
#include "plc/code_record.h"

namespace plc {

void EncodeRecord(Instruction ins, uint8_t out[kRecordSize]) {
    out[0] = ins.opcode;
    out[1] = static_cast<uint8_t>(ins.operand & 0xFF);
    out[2] = static_cast<uint8_t>(ins.operand >> 8);
}

Instruction DecodeRecord(const uint8_t in[kRecordSize]) {
    return Instruction{in[0], static_cast<uint16_t>(in[1] | (in[2] << 8))};
}

}  // namespace plc
