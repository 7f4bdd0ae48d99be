// The listing of a whole code file, END or not, in the listing format of the compiler.
#pragma once
#include <span>
#include <string>

#include "plc/instruction_set.h"

namespace creator {

// The four-character relay text of a bit operand: octal below 8C00h, then "hr", "tm" and
// "ct" with the low six bits. Any 16-bit value gives four characters.
std::string OperandRelayText(uint16_t operand);

// One line per instruction, numbered from 0, each ending in CR LF.
std::string ListingText(std::span<const plc::Instruction> program);

}  // namespace creator
