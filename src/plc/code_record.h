// A code file's record: the opcode byte and the operand as a little-endian word. The code file
// (NAME.cod) is these records in execution order, nothing before or after them; the PLC link
// and the creator read the same records.
#pragma once

#include <cstdint>

#include "plc/instruction_set.h"

namespace plc {

constexpr int kRecordSize = 3;

void EncodeRecord(Instruction ins, uint8_t out[kRecordSize]);
Instruction DecodeRecord(const uint8_t in[kRecordSize]);

}  // namespace plc
