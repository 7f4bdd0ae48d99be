// Arbitrary grids into the compiler: every code in every cell (mostly the known ones, so that
// networks form), fields well-formed or not, rail marks kept or not. The compile must end
// without a fault; a program it accepts must be a proper code file with its listing.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "compiler/code_file.h"
#include "compiler/compile_diagram.h"
#include "diagram/ladder_grid.h"
#include "fuzz/fresh_object.h"
#include "fuzz/fuzz_folder.h"
#include "plc/instruction_set.h"
#include "support/temp_dir.h"

namespace {

using namespace diagram;

class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }

private:
    const uint8_t* data_;
    size_t size_, at_ = 0;
};

constexpr uint8_t kCodes[] = {' ', ' ', ' ', ' ', ' ', ' ', '1',  '1',  '0', '{', '{',
                              '{', '<', 'D', '3', '4', '5', '6',  0x60, 'h', 'a', 'l',
                              'b', 'y', 'G', 'I', 'O', 'Q', 0xFE, 'd',  's'};
const char* const kOperands[] = {"0001", "0002", "0003", "0007", "0100", "2377", "hr05",
                                 "hr77", "tm05", "ct03", "0000", "2400", "    "};
const char* const kTexts[] = {" 0100 ", "0010  ", "LABEL ", "      ", " 0000 "};

uint8_t Code(Bytes& in) {
    const uint8_t b = in.Next();
    return b < 0xE0 ? kCodes[b % sizeof(kCodes)] : in.Next();
}

void Field(Bytes& in, uint8_t* field, int length, const char* const* table, size_t count) {
    const uint8_t b = in.Next();
    if (b < 0xF0) {
        std::copy_n(table[b % count], length, field);
    } else {
        for (int i = 0; i < length; ++i) field[i] = in.Next();
    }
}

void DrawGrid(Bytes& in, diagram::Diagram& d, bool keep_rails) {
    diagram::LadderGrid& g = d.grid;
    const int top = (in.Next() | (in.Next() << 8)) % diagram::kRows;
    for (int row = top; row < diagram::kRows && !in.empty(); ++row) {
        for (int column = keep_rails ? 0 : 1; column < diagram::kColumns; ++column) {
            const uint8_t code = Code(in);
            g.cell(column, row) = code;
            if (column == 0) continue;
            Field(in, g.operand(column, row), diagram::kOperandLen, kOperands,
                  std::size(kOperands));
            Field(in, g.text(column, row), diagram::kTextLen, kTexts, std::size(kTexts));
        }
        if (!keep_rails) diagram::ApplyRailMark(g, row);
    }
}

std::vector<uint8_t> ReadAll(const char* name) { return fuzz::ReadFile(name); }

// An accepted program: whole records, one END and only at the end, a listing line for each.
// (Upper block halves whose lower half is never coded leave nothing but the END.)
void CheckProgram(bool with_listing) {
    const std::vector<uint8_t> code = ReadAll(fuzz::ScratchPath("FUZZ.cod").c_str());
    if (code.size() < 3 || code.size() % 3 != 0) __builtin_trap();
    for (size_t i = 0; i < code.size(); i += 3) {
        const bool last = i + 3 == code.size();
        const plc::Instruction ins = plc::DecodeRecord(&code[i]);
        if ((ins.opcode == plc::OpEnd) != last) __builtin_trap();
        if (plc::KindOf(ins.opcode) == plc::InstrKind::Undefined) __builtin_trap();
    }
    if (!with_listing) return;
    const std::vector<uint8_t> listing = ReadAll(fuzz::ScratchPath("FUZZ.LST").c_str());
    size_t lines = 0;
    for (size_t i = 0; i + 1 < listing.size(); ++i)
        lines += listing[i] == '\r' && listing[i + 1] == '\n';
    if (lines != code.size() / 3) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Fresh<diagram::Diagram> diagram;
    const fuzz::Fresh<compiler::CompilerState> state;
    Bytes in(data, size);
    const uint8_t flags = in.Next();
    const bool with_listing = flags & 1;
    diagram::NewDiagram(*diagram);
    diagram->edit.last_used_row = (flags & 2) ? diagram::kRows - 1 : in.Next() * 2;
    DrawGrid(in, *diagram, flags & 4);
    // The files go into the scratch folder by their full name; the current directory is left
    // alone for libFuzzer's relative paths.
    const compiler::CompileRequest req{fuzz::ScratchPath("FUZZ"), with_listing, "lo{e veze"};
    compiler::CompileResult result = compiler::CompileDiagram(*diagram, req, *state);
    compiler::CloseCompileFiles(*state, result);
    if (result.ok()) CheckProgram(with_listing);
    if (result.error_row < 0 || result.error_row >= diagram::kRows) __builtin_trap();
    return 0;
}
