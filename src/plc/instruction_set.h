// The PLC's instruction set: opcode values, the Instruction as the code file stores it, what
// each opcode does with its operand and the stack, and the mnemonic texts of the listings.
// This is the only description of the instruction set in the program: the compiler, the
// listings, the scan engine, the PLC link and the diagram creator all take it from here.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace plc {

constexpr uint8_t OpEnd = 0x00;
constexpr uint8_t OpLd = 0x01;
constexpr uint8_t OpAnd = 0x02;
constexpr uint8_t OpOr = 0x03;
constexpr uint8_t OpOut = 0x04;
constexpr uint8_t OpHr = 0x07;
constexpr uint8_t OpLdNot = 0x08;
constexpr uint8_t OpAndNot = 0x09;
constexpr uint8_t OpOrNot = 0x0A;
constexpr uint8_t OpOutNot = 0x0B;
constexpr uint8_t OpAndLd = 0x0C;
constexpr uint8_t OpOrLd = 0x0D;
constexpr uint8_t OpTim = 0x80;  // TIM n is OpTim + n, n = 0..63
constexpr uint8_t OpCnt = 0xC0;  // CNT n is OpCnt + n, n = 0..63
// LD, AND, OR and OUT become their NOT forms by adding this.
constexpr uint8_t NegateStep = 7;
constexpr int kNumberedUnits = 64;  // timers, counters and holding relays each

struct Instruction {
    uint8_t opcode = OpEnd;
    uint16_t operand = 0;
    friend bool operator==(const Instruction&, const Instruction&) = default;
};

enum class InstrKind : uint8_t {
    End,
    Ld,
    And,
    Or,
    Out,
    Hr,
    LdNot,
    AndNot,
    OrNot,
    OutNot,
    AndLd,
    OrLd,
    Tim,
    Cnt,
    Undefined,  // 05h, 06h, 0Eh..7Fh
};

// What the operand word holds.
enum class OperandForm : uint8_t {
    Zero,      // END, AND LD, OR LD
    Bit,       // 8700h + bit index
    HrNumber,  // holding relay 0..63
    Preset,    // TIM and CNT: 1..9999
    None,      // undefined opcodes
};

struct InstrKindInfo {
    InstrKind kind;
    OperandForm operand;
    bool negated;  // the NOT forms: the bit is inverted
    bool pushes;   // LD, LD NOT: the result register is pushed first
    uint8_t pops;  // AND LD, OR LD, HR, CNT pop one bit
    bool writes;   // OUT, OUT NOT: the bit is written, not read
};

InstrKind KindOf(uint8_t opcode);
const InstrKindInfo& InfoOf(uint8_t opcode);
// n of TIM n and CNT n.
constexpr int UnitNumber(uint8_t opcode) { return opcode & 0x3F; }
constexpr bool IsTim(uint8_t opcode) { return opcode >= OpTim && opcode < OpCnt; }
constexpr bool IsCnt(uint8_t opcode) { return opcode >= OpCnt; }

// The mnemonics indexed by opcode 0..13: the eight-character field of the bit instructions
// and the whole text of END, AND LD and OR LD; empty where MnemonicText builds the text.
inline constexpr std::array<std::string_view, 14> FullMnemonics = {
    "END", "LD      ", "AND     ", "OR      ", "OUT     ", "",       "",
    "",    "LD  NOT ", "AND NOT ", "OR  NOT ", "OUT NOT ", "AND LD", "OR  LD"};

// Two octal digits of n (0..63); a number as four decimal digits ("****" above 9999), as
// presets and listing line numbers are printed.
std::string OctalPair(int n);
std::string FourDigits(unsigned preset);

// The listing text of an instruction: the mnemonic and, for the bit instructions, the
// four-character relay text of the cell (or of the operand, for a rebuilt listing). HR, TIM
// and CNT take their number from the instruction. An undefined opcode has an empty text.
std::string MnemonicText(Instruction ins, std::string_view relay_text);
// The same text written to out, which has room for kMaxMnemonicText bytes; returns its length.
constexpr size_t kMaxMnemonicText = 12;
size_t FormatMnemonic(Instruction ins, std::string_view relay_text, char* out);
// Four decimal digits of n, or "****" above 9999, written to out.
void FormatFourDigits(unsigned n, char* out);

}  // namespace plc
