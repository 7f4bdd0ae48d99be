// A compiled program as the exporters see it: the code records cut into rungs (one output
// each, a holding-relay or counter block with both its inputs), every rung's inputs as terms of
// contacts joined by AND and OR, and which bits the program reads and drives. Code that the
// compiler and merging never write (no END, a short record, an operand outside the relay image,
// a preset outside 1..9999, a timer or counter driven twice, a stack that reaches outside its
// rung) is refused with the reason.
#pragma once
#include <bitset>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "plc/instruction_set.h"
#include "plc/relay_address.h"

namespace iec {

struct Term {
    enum Kind : uint8_t { Bit, And, Or };
    Kind kind = Bit;
    bool negated = false;     // Bit only: a closed contact
    int bit = 0;              // Bit: the bit index
    int left = 0, right = 0;  // And, Or: terms of the program
};

enum class OutputKind : uint8_t { Coil, CoilNot, Timer, Latch, Counter };

struct Rung {
    OutputKind kind = OutputKind::Coil;
    int target = 0;  // Coil, CoilNot: the bit; Timer, Latch, Counter: the unit number
    int preset = 0;  // Timer, Counter
    int input = 0;   // the coil's or timer's input, the latch's set, the counter's count
    int reset = -1;  // Latch, Counter: the reset input
    int first = 0;   // its instructions: first .. last, the output instruction last
    int last = 0;
    int number = 0;  // rung number of its first rail connection, from 1; a block takes two
};

struct Program {
    std::vector<plc::Instruction> code;  // up to and including the first END
    std::vector<Term> terms;
    std::vector<Rung> rungs;
    std::bitset<plc::kBitCount> read, driven;
};

// The longest rung accepted: the compiler's limit for one block.
constexpr int kMaxRungInstructions = 512;

// Code file bytes to a program; nothing, with the reason in `reason`, for code as above.
std::optional<Program> ReadProgram(std::span<const uint8_t> bytes, std::string& reason);
std::optional<Program> AnalyseProgram(std::span<const plc::Instruction> code, std::string& reason);

}  // namespace iec
