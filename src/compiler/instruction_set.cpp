/*
 * Turns opcodes into table entries and instructions into listing text. InfoOf picks the entry for
 * an opcode, and MnemonicText branches on its kind and operand form to choose how the operand is
 * written.
 */
#include "compiler/instruction_set.h"

namespace compiler {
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

// Fills from the right and drops digits beyond count, so 42 with count 4 gives "0042". FourDigits
// rules out larger presets first.
std::string Digits(unsigned value, int count) {
    std::string s(count, '0');
    for (int i = count - 1; i >= 0; --i) {
        s[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    return s;
}

}  // namespace

// The CNT and TIM tests come before the table, and the size check keeps other opcodes from
// indexing past entry 13.
const InstrKindInfo& InfoOf(uint8_t opcode) {
    if (IsCnt(opcode)) return kCntKind;
    if (IsTim(opcode)) return kTimKind;
    if (opcode < kBaseKinds.size()) return kBaseKinds[opcode];
    return kUndefinedKind;
}

InstrKind KindOf(uint8_t opcode) { return InfoOf(opcode).kind; }

// Only the low six bits count: 13 gives "15", and 64 wraps to "00".
std::string OctalPair(int n) {
    return {static_cast<char>('0' + ((n >> 3) & 7)), static_cast<char>('0' + (n & 7))};
}

std::string FourDigits(unsigned preset) {
    return preset > 9999 ? std::string("****") : Digits(preset, 4);
}

// A timer with unit number 3 and operand 50 reads "TIM03   0050". An undefined opcode gives an
// empty text.
std::string MnemonicText(Instruction ins, std::string_view relay_text) {
    const InstrKindInfo& info = InfoOf(ins.opcode);
    switch (info.kind) {
        case InstrKind::Tim:
        case InstrKind::Cnt:
            return std::string(info.kind == InstrKind::Tim ? "TIM" : "CNT") +
                   OctalPair(UnitNumber(ins.opcode)) + "   " + FourDigits(ins.operand);
        case InstrKind::Hr:
            return "HR" + OctalPair(ins.operand);
        case InstrKind::Undefined:
            return "";
        default:
            break;
    }
    // Only kinds from the base table get here, so the opcode is at most 13 when it indexes
    // FullMnemonics.
    std::string text(FullMnemonics[ins.opcode]);
    // At most four characters of the relay text are added; END, AND LD and OR LD kinds take none.
    if (info.operand == OperandForm::Bit) text += relay_text.substr(0, 4);
    return text;
}

}  // namespace compiler
