// The back half of the compiler: the reduced network of a block becomes its instruction list
// (expanded breadth-first between two fixed lists, no recursion), followed by the output's
// instruction, and goes to the code file and the listing. The code of the upper half of a
// holding-relay or counter block is kept until the block of its lower half.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "compiler/code_file.h"
#include "compiler/listing_file.h"
#include "compiler/network_analysis.h"
#include "diagram/ladder_grid.h"

namespace compiler {

constexpr int kMaxBlockEntries = 510;
// A template begun at entry 511 writes two entries more before the limit stops it.
constexpr int kSlotEntries = kMaxBlockEntries + 4;  // entries 1..513

struct CodeEntry {
    uint8_t opcode = 0;
    uint16_t operand = 0;        // a placeholder's is the expression id
    std::array<char, 4> text{};  // the cell's AddressField, for the listing
};
using CodeSlot = std::array<CodeEntry, kSlotEntries>;

// Where instructions go: the code file and, when wanted, the listing.
struct CompileFiles {
    CodeFile code;
    ListingFile listing;
    // The listing's lines gather here and go out in few writes.
    std::array<uint8_t, kListingTextBytes> listing_text{};
    bool with_listing = false;
    // Which of the two this compile created: only those are erased after a failure.
    bool code_created = false;
    bool listing_created = false;
    // Set: the records gather here and no file is written (an export compiles in memory).
    std::vector<plc::Instruction>* memory = nullptr;
    bool write_failed = false;  // a record or a listing line did not go out
};

struct CodeGenState {
    std::array<CodeSlot, 2> lists;  // one block's expansion, read from one, written to other
    CodeSlot kept;                  // the code of an upper block half
    int kept_count = 0;
    int kept_row = -1;          // grid row of the upper half whose code is kept; -1: none
    unsigned instr_number = 0;  // numbers the listing lines
};

// Starts a compile: no kept code, numbering from 0.
void ResetCodeGen(CodeGenState& st);

// Codes one analysed block and writes its instructions; the failure message otherwise.
std::optional<std::string> CodeBlock(const diagram::LadderGrid& grid, const BlockNetwork& b,
                                     CodeGenState& st, CompileFiles& files);

// Writes the END instruction.
std::optional<std::string> CodeEnd(CodeGenState& st, CompileFiles& files);

// Writes one instruction: its listing text, the operand fix-up of holding relays, the code
// record and the listing line.
std::optional<std::string> EmitInstruction(CodeEntry& entry, CodeGenState& st, CompileFiles& files);

}  // namespace compiler
