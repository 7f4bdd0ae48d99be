// Compiling the diagram in the grid into NAME.cod and, when asked, NAME.LST: the whole-grid
// checks, then block by block the network analysis and the code, then END. The editor's
// compile command and the simulator call CompileDiagram and then CloseCompileFiles; plctool
// does the same. All working tables live in a CompilerState that the caller owns, so nothing
// is allocated per compile.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "compiler/code_generation.h"
#include "compiler/network_analysis.h"
#include "diagram/ladder_grid.h"

namespace compiler {

struct CompileRequest {
    std::string name;  // program name, up to 8 characters; trailing blanks are dropped
    bool with_listing = true;
    std::string_view conn_error_text;  // ConnErrorText of the auxiliary data file
    // The code only in CompileFiles::code's buffer (memory_records), no file and no listing;
    // CloseCompileFiles is not needed then.
    bool in_memory = false;
};

// What a compile that failed ran into; each caller answers the kinds differently.
enum class CompileError : uint8_t {
    kNone,
    kInDiagram,        // the diagram's fault, at error_row
    kDiskFull,         // writing, closing or replacing the files failed: pc::kDiskErrorText
    kFilesNotCreated,  // pc::kDiskErrorFatalText: the editor ends the program
};

struct CompileResult {
    std::string message;  // CompileMessage: empty on success, else the error text
    int error_row = 0;    // ErrorRow: the row the editor shows for the error
    CompileError error = CompileError::kNone;
    std::string uncreated_file;  // kFilesNotCreated: the name of the file not created
    // kDiskFull after the files were complete: the compiled file that could not take its
    // place. Neither file was replaced.
    std::string unreplaced_file;
    bool ok() const { return error == CompileError::kNone; }
    bool files_not_created() const { return error == CompileError::kFilesNotCreated; }
};

struct CompilerState {
    AnalysisState analysis;
    CodeGenState codegen;
    CompileFiles files;
};

// Compiles d under req.name. LastUsedRow is made exact first. The files stay open.
CompileResult CompileDiagram(diagram::Diagram& d, const CompileRequest& req, CompilerState& st);

// Closes both files; after a success they replace the old NAME.cod and NAME.LST as a pair,
// after a failure both are erased and the old files stay. A close or replace that fails turns
// a success into the disk message, so a short file is never taken as compiled, and a listing
// never stands beside code it does not describe.
void CloseCompileFiles(CompilerState& st, CompileResult& result);

// The file names of a compile: the diagram name and ".cod" / ".LST".
std::string CodeFileName(std::string_view name);
std::string ListingFileName(std::string_view name);

}  // namespace compiler
