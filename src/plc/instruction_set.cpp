/*
 * Describes each opcode by a table entry and builds the listing text from it. InfoOf maps any byte
 * to an entry, and FormatMnemonic branches on that entry's kind to write the text into the
 * caller's buffer. The string-returning functions mostly wrap the buffer-writing ones, which add
 * no terminator, so callers must go by the length.
 */
#include "plc/instruction_set.h"

#include <algorithm>

namespace plc {
namespace {

using K = InstrKind;
using F = OperandForm;

// Indexed by opcode 0..13; TIM, CNT and the undefined opcodes have entries of their own.
constexpr std::array<InstrKindInfo, 14> kBaseKinds = {{
    {K::End, F::Zero, false, false, 0, false},
    {K::Ld, F::Bit, false, true, 0, false},
    {K::And, F::Bit, false, false, 0, false},
    {K::Or, F::Bit, false, false, 0, false},
    {K::Out, F::Bit, false, false, 0, true},
    {K::Undefined, F::None, false, false, 0, false},
    {K::Undefined, F::None, false, false, 0, false},
    {K::Hr, F::HrNumber, false, false, 1, false},
    {K::LdNot, F::Bit, true, true, 0, false},
    {K::AndNot, F::Bit, true, false, 0, false},
    {K::OrNot, F::Bit, true, false, 0, false},
    {K::OutNot, F::Bit, true, false, 0, true},
    {K::AndLd, F::Zero, false, false, 1, false},
    {K::OrLd, F::Zero, false, false, 1, false},
}};
constexpr InstrKindInfo kTimKind = {K::Tim, F::Preset, false, false, 0, false};
constexpr InstrKindInfo kCntKind = {K::Cnt, F::Preset, false, false, 1, false};
constexpr InstrKindInfo kUndefinedKind = {K::Undefined, F::None, false, false, 0, false};

}  // namespace

const InstrKindInfo& InfoOf(uint8_t opcode) {
    if (IsCnt(opcode)) return kCntKind;
    if (IsTim(opcode)) return kTimKind;
    // Opcodes 05h and 06h are undefined through the table; 0Eh..7Fh lie past its end and fall
    // through.
    if (opcode < kBaseKinds.size()) return kBaseKinds[opcode];
    return kUndefinedKind;
}

InstrKind KindOf(uint8_t opcode) { return InfoOf(opcode).kind; }

std::string OctalPair(int n) {
    return {static_cast<char>('0' + ((n >> 3) & 7)), static_cast<char>('0' + (n & 7))};
}

std::string FourDigits(unsigned preset) {
    std::string digits(4, '0');
    FormatFourDigits(preset, digits.data());
    return digits;
}

void FormatFourDigits(unsigned n, char* out) {
    if (n > 9999) {
        std::copy_n("****", 4, out);
        return;
    }
    // Fills from the right, so leading zeros come by themselves: 42 gives 2, 4, 0, 0, read as
    // "0042".
    for (int i = 3; i >= 0; --i, n /= 10) out[i] = static_cast<char>('0' + n % 10);
}

size_t FormatMnemonic(Instruction ins, std::string_view relay_text, char* out) {
    const InstrKindInfo& info = InfoOf(ins.opcode);
    const auto octal_pair = [](int n, char* at) {
        at[0] = static_cast<char>('0' + ((n >> 3) & 7));
        at[1] = static_cast<char>('0' + (n & 7));
    };
    switch (info.kind) {
        case InstrKind::Tim:
        case InstrKind::Cnt:
            std::copy_n(info.kind == InstrKind::Tim ? "TIM" : "CNT", 3, out);
            // Opcode 8Ah is unit 10, octal 12; with operand 42 the text is "TIM12   0042", which
            // fills all 12 bytes.
            octal_pair(UnitNumber(ins.opcode), out + 3);
            std::copy_n("   ", 3, out + 5);
            FormatFourDigits(ins.operand, out + 8);
            return 12;
        case InstrKind::Hr:
            out[0] = 'H';
            out[1] = 'R';
            octal_pair(ins.operand, out + 2);
            return 4;
        case InstrKind::Undefined:
            return 0;
        default:
            break;
    }
    // The index stays within 0..13: the kinds of all other opcodes have returned above.
    const std::string_view mnemonic = FullMnemonics[ins.opcode];
    std::copy(mnemonic.begin(), mnemonic.end(), out);
    size_t length = mnemonic.size();
    if (info.operand == OperandForm::Bit) {
        // Cut to four characters so that the eight-character mnemonic plus relay fits in
        // kMaxMnemonicText; a shorter text just shortens the result.
        const std::string_view relay = relay_text.substr(0, 4);
        std::copy(relay.begin(), relay.end(), out + length);
        length += relay.size();
    }
    return length;
}

std::string MnemonicText(Instruction ins, std::string_view relay_text) {
    char text[kMaxMnemonicText];
    return std::string(text, FormatMnemonic(ins, relay_text, text));
}

}  // namespace plc
