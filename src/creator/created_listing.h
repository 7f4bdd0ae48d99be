// The listing of a whole code file, END or not, in the listing format of the compiler.
#pragma once
#include <span>
#include <string>

#include "plc/instruction_set.h"

namespace creator {

// One line per instruction, numbered from 0, each ending in CR LF.
std::string ListingText(std::span<const plc::Instruction> program);

}  // namespace creator
