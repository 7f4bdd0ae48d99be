/*
 * Turns rows of text into ladder diagrams and compiles them in a throwaway folder. A row is split
 * at blanks, each token becomes one grid cell with its operand and text, and the finished diagram
 * goes to CompileSketch. That runs the compiler under the name TEST, closes its files and copies
 * them into memory before the folder disappears. Records builds expected code bytes to hold
 * against that copy.
 */
#include "compile_fixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "compiler/code_file.h"

namespace compiler_test {

namespace fs = std::filesystem;
using namespace diagram;

// The old folder is noted before the switch. The current folder belongs to the whole process, so
// folders that overlap have to end in reverse order.
TempFolder::TempFolder() : previous_(fs::current_path().string()) { fs::current_path(dir_.path()); }

// The folder itself goes with dir_, once the current folder is back outside it.
TempFolder::~TempFolder() { fs::current_path(previous_); }

namespace {

// Any character without a case here is its own cell code, such as the contacts '0' and '1'.
uint8_t CodeOf(char c) {
    switch (c) {
        case '-':
            return diagram::CodeHLine;
        case '|':
            return diagram::CodeVLine;
        case '.':
            return diagram::CodeBlank;
        case '#':
            return diagram::CodeComment;
        default:
            return static_cast<uint8_t>(c);
    }
}

// Runs of blanks count as one separator and no token is empty, which lets PlaceCell read token[0].
std::vector<std::string> Split(std::string_view cells) {
    std::vector<std::string> tokens;
    size_t i = 0;
    while (i < cells.size()) {
        while (i < cells.size() && cells[i] == ' ') ++i;
        const size_t start = i;
        while (i < cells.size() && cells[i] != ' ') ++i;
        if (i > start) tokens.emplace_back(cells.substr(start, i - start));
    }
    return tokens;
}

// The operand lies between ':' and '/', the text after '/': "5:ct01/0005__" gives code '5',
// operand ct01 and the text 0005 followed by two blanks. The colon has to come before the slash.
void PlaceCell(diagram::LadderGrid& g, int column, int row, const std::string& token) {
    g.cell(column, row) = CodeOf(token[0]);
    const size_t colon = token.find(':');
    const size_t slash = token.find('/');
    if (colon != std::string::npos) {
        diagram::SetOperand(
            g, column, row,
            token.substr(colon + 1,
                         slash == std::string::npos ? std::string::npos : slash - colon - 1));
    }
    if (slash != std::string::npos) {
        std::string text = token.substr(slash + 1);
        for (char& ch : text) ch = ch == '_' ? ' ' : ch;
        diagram::SetText(g, column, row, text);
    }
}

}  // namespace

Sketch::Sketch() : d_(std::make_unique<diagram::Diagram>()) {
    diagram::NewDiagram(*d_);
    d_->edit.last_used_row = diagram::kRows - 1;
}

Sketch& Sketch::Row(int row, std::string_view cells) {
    diagram::LadderGrid& g = d_->grid;
    const std::vector<std::string> tokens = Split(cells);
    int column = 1;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i] == ">") {
            // In "1:0001 > <:0100" one token follows, so wire fills columns 2 to 11 and the coil
            // lands in column 12.
            const int after = static_cast<int>(tokens.size() - i - 1);
            while (column <= 12 - after) g.cell(column++, row) = diagram::CodeHLine;
            continue;
        }
        PlaceCell(g, column++, row, tokens[i]);
    }
    // Has to follow the cells, as the rail mark depends on column 1.
    diagram::ApplyRailMark(g, row);
    return *this;
}

// A file that cannot be opened gives an empty vector.
std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool FileExists(const std::string& path) { return fs::exists(path); }

Compiled CompileSketch(diagram::Diagram& d, bool with_listing) {
    TempFolder folder;
    auto st = std::make_unique<compiler::CompilerState>();
    compiler::CompileRequest req{"TEST", with_listing, kConnError};
    Compiled out;
    out.result = compiler::CompileDiagram(d, req, *st);
    compiler::CloseCompileFiles(*st, out.result);
    out.code_kept = FileExists("TEST.cod");
    out.listing_kept = FileExists("TEST.LST");
    out.code = ReadFileBytes("TEST.cod");
    const std::vector<uint8_t> listing = ReadFileBytes("TEST.LST");
    out.listing.assign(listing.begin(), listing.end());
    size_t pos = 0;
    while (pos < out.listing.size()) {
        const size_t end = out.listing.find("\r\n", pos);
        if (end == std::string::npos) break;
        // Skips the four digits and the blank: "0000 LD      0001" ends at 17, so twelve
        // characters from 5 are kept and the next line starts at 19.
        out.lines.push_back(out.listing.substr(pos + 5, end - pos - 5));
        pos = end + 2;
    }
    return out;
}

// EncodeRecord fills one kRecordSize buffer per instruction, and the buffers are joined in program
// order.
std::vector<uint8_t> Records(std::initializer_list<plc::Instruction> program) {
    std::vector<uint8_t> bytes;
    for (const plc::Instruction& ins : program) {
        uint8_t record[plc::kRecordSize];
        plc::EncodeRecord(ins, record);
        bytes.insert(bytes.end(), record, record + plc::kRecordSize);
    }
    return bytes;
}

}  // namespace compiler_test
