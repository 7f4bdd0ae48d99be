// What an export takes from a diagram: its code, compiled in memory as the compile command
// compiles it, and the texts the code does not carry: the operand labels and the comment rows.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/compile_diagram.h"
#include "diagram/ladder_grid.h"
#include "plc/instruction_set.h"

namespace iec {

// The diagram's code, or the compile message and row of a diagram that does not compile.
// Writes no file. LastUsedRow is made exact first.
compiler::CompileResult CompileInMemory(diagram::Diagram& d, std::string_view conn_error_text,
                                        compiler::CompilerState& st,
                                        std::vector<plc::Instruction>& code);

struct Notes {
    std::map<int, std::string> labels;  // bit index: the first label a cell gives it, UTF-8
    // Rung number: the lines of the comment rows above it (those below the last rung go to
    // the last rung), UTF-8, trailing blanks dropped, empty lines left out.
    std::map<int, std::vector<std::string>> comments;
};

Notes NotesOf(const diagram::Diagram& d);

}  // namespace iec
