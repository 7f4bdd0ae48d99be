/*
 * Lists the program in one pass, taking the running index as the address, so instructions after an
 * END are still listed under their file positions.
 */
#include "creator/created_listing.h"

#include "compiler/listing_file.h"
#include "plc/relay_address.h"

namespace creator {

using namespace compiler;
using namespace plc;

std::string ListingText(std::span<const plc::Instruction> program) {
    std::string text;
    text.reserve(program.size() * 24);
    unsigned address = 0;
    for (const plc::Instruction& ins : program) {
        text += ListingLine(address++, plc::MnemonicText(ins, plc::OperandRelayText(ins.operand)));
    }
    return text;
}

}  // namespace creator
