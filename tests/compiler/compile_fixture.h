// Helpers of the compiler tests: diagrams sketched row by row, and compiles run in a fresh
// temporary folder whose files are read back.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/compile_diagram.h"
#include "diagram/ladder_grid.h"
#include "support/temp_dir.h"

namespace compiler_test {

// The current folder is a new temporary folder while this lives.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string path() const { return dir_.path().string(); }

private:
    plc_test::TempDir dir_;
    std::string previous_;
};

// A diagram written row by row. A row is a list of cells for columns 1, 2, ... separated by
// blanks: a cell code ('-' for the horizontal wire '{', '|' for the vertical wire, '.' for a
// blank, '#' for a comment cell), optionally followed by ":operand" and "/text" (a '_' in
// the text stands for a blank). The cell ">" fills with horizontal wire so that the cells
// after it end in column 12. Rail marks follow column 1; LastUsedRow is left at 399 for
// FindLastUsedRow to make exact.
class Sketch {
public:
    Sketch();
    Sketch& Row(int row, std::string_view cells);
    diagram::Diagram& diagram() { return *d_; }

private:
    std::unique_ptr<diagram::Diagram> d_;
};

std::vector<uint8_t> ReadFileBytes(const std::string& path);
bool FileExists(const std::string& path);

inline constexpr char kConnError[] = "lo{e veze";

struct Compiled {
    compiler::CompileResult result;
    std::vector<uint8_t> code;       // NAME.cod as written
    std::string listing;             // NAME.LST as written
    std::vector<std::string> lines;  // listing lines without their numbers and CR LF
    bool code_kept = false;          // the files exist after CloseCompileFiles
    bool listing_kept = false;
};

// Compiles d as "TEST" in a temporary folder, closes the files and reads them back.
Compiled CompileSketch(diagram::Diagram& d, bool with_listing = true);

// Bytes of instructions, three per record.
std::vector<uint8_t> Records(std::initializer_list<plc::Instruction> program);

}  // namespace compiler_test
