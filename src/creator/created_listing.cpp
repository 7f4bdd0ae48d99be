#include "creator/created_listing.h"

#include "compiler/listing_file.h"
#include "plc/relay_address.h"

namespace creator {

using namespace compiler;
using namespace plc;

std::string OperandRelayText(uint16_t operand) {
    if (operand >= plc::kHoldingRelayOperand) {
        const int range = std::min((operand - plc::kHoldingRelayOperand) >> 6, 2);
        static constexpr const char* kPrefixes[] = {"hr", "tm", "ct"};
        return kPrefixes[range] + plc::OctalPair(operand & 0x3F);
    }
    // Operands below the bit range (a damaged file) wrap as the 16-bit subtraction does; the
    // text keeps the low twelve bits as four octal digits.
    const int index = static_cast<uint16_t>(operand - plc::kBitOperandBase) & 0x0FFF;
    return {static_cast<char>('0' + ((index >> 9) & 7)),
            static_cast<char>('0' + ((index >> 6) & 7)),
            static_cast<char>('0' + ((index >> 3) & 7)), static_cast<char>('0' + (index & 7))};
}

std::string ListingText(std::span<const plc::Instruction> program) {
    std::string text;
    text.reserve(program.size() * 24);
    unsigned address = 0;
    for (const plc::Instruction& ins : program) {
        text += ListingLine(address++, plc::MnemonicText(ins, OperandRelayText(ins.operand)));
    }
    return text;
}

}  // namespace creator
