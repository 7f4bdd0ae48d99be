/*
 * Drives a compile in two calls that share one CompilerState. CompileDiagram opens the outputs,
 * checks the grid, then analyses and codes one block at a time and ends with END.
 * CloseCompileFiles must follow when files are written, also after a failure, because only it
 * closes them and then either puts them in place or erases them. The created flags in CompileFiles
 * carry from the first call to the second what there is to commit or erase.
 */
#include "compiler/compile_diagram.h"

#include <vector>

#include "compiler/compile_messages.h"
#include "diagram/diagram_name.h"
#include "platform/disk_error.h"
#include "platform/replace_together.h"

namespace compiler {

using namespace diagram;

namespace {

bool OpenFiles(const CompileRequest& req, CompileFiles& files) {
    files.with_listing = req.with_listing && !req.in_memory;
    // Cleared before anything is created, so that after a failure halfway the flags name just the
    // files this compile made.
    files.code_created = files.listing_created = files.write_failed = false;
    if (req.in_memory) {
        files.code.CreateInMemory();
        return true;
    }
    if (files.with_listing) {
        // The listing comes first: when it fails, the code file is not tried, and CompileDiagram
        // relies on this order to name the file at fault.
        files.listing_created = files.listing.Create(ListingFileName(req.name), files.listing_text);
        if (!files.listing_created) return false;
    }
    files.code_created = files.code.Create(CodeFileName(req.name));
    return files.code_created;
}

CompileResult Failed(std::string message, int row) {
    CompileResult result;
    result.message = std::move(message);
    result.error_row = row;
    result.error = CompileError::kInDiagram;
    return result;
}

CompileResult DiskFull(int row) {
    CompileResult result = Failed(pc::kDiskErrorText, row);
    result.error = CompileError::kDiskFull;
    return result;
}

CompileResult CompileBlocks(diagram::Diagram& d, const CompileRequest& req, CompilerState& st) {
    const diagram::LadderGrid& grid = d.grid;
    const int last = d.edit.last_used_row;
    bool any_block = false;
    for (int row = 0; row <= last; ++row) {
        if (grid.cell(0, row) != diagram::CodeRungStart) continue;
        any_block = true;
        // The analysis leaves its result in st.analysis.block, which CodeBlock must use up before
        // the next rung start is analysed.
        if (auto failure = AnalyseBlock(grid, row, req.conn_error_text, st.analysis)) {
            return Failed(*failure, row);
        }
        if (auto failure = CodeBlock(grid, st.analysis.block, st.codegen, st.files)) {
            // CodeBlock returns a message for both kinds of failure; write_failed tells a disk
            // error from a fault in the diagram.
            return st.files.write_failed ? DiskFull(row) : Failed(*failure, row);
        }
    }
    if (!any_block) return Failed(msg::kNoInputs, last);
    if (auto failure = CodeEnd(st.codegen, st.files)) {
        return st.files.write_failed ? DiskFull(last) : Failed(*failure, last);
    }
    // The buffers are written out now, so that a full disk is reported here.
    if (!st.files.code.Flush()) return DiskFull(last);
    if (st.files.with_listing && !st.files.listing.Flush()) return DiskFull(last);
    return CompileResult{};
}

}  // namespace

std::string CodeFileName(std::string_view name) {
    return DiagramName::FromField(name).File(kCodeExtension);
}
std::string ListingFileName(std::string_view name) {
    return DiagramName::FromField(name).File(kListingExtension);
}

CompileResult CompileDiagram(diagram::Diagram& d, const CompileRequest& req, CompilerState& st) {
    ResetCodeGen(st.codegen);
    if (!OpenFiles(req, st.files)) {
        CompileResult result = Failed(pc::kDiskErrorFatalText, 0);
        result.error = CompileError::kFilesNotCreated;
        result.uncreated_file = st.files.with_listing && !st.files.listing_created
                                    ? ListingFileName(req.name)
                                    : CodeFileName(req.name);
        return result;
    }
    // Also sets last_used_row, which the checks below read, so it has to run before them.
    if (diagram::FindLastUsedRow(d)) return Failed(msg::kEmptyDiagram, 0);
    if (auto failure = CheckWholeGrid(d.grid, d.edit.last_used_row, req.conn_error_text)) {
        return Failed(failure->message, failure->row);
    }
    return CompileBlocks(d, req, st);
}

namespace {

// Both files in place of the old ones, or neither; false (with the name of the file that
// could not be replaced) when the replace failed.
bool CommitFiles(CompileFiles& files, CompileResult& result) {
    std::vector<std::string> targets;
    if (files.listing_created) targets.push_back(files.listing.target());
    targets.push_back(files.code.target());
    const pc::ReplaceOutcome replaced = pc::ReplaceTogether(targets);
    if (!replaced.ok) {
        result = DiskFull(result.error_row);
        result.unreplaced_file = targets[replaced.failed];
        return false;
    }
    files.code_created = files.listing_created = false;
    return true;
}

}  // namespace

void CloseCompileFiles(CompilerState& st, CompileResult& result) {
    CompileFiles& files = st.files;
    // Both files are closed before either result is tested, so a failed listing does not leave the
    // code file open.
    const bool listing_closed = files.listing.Close();
    const bool code_closed = files.code.Close();
    // Only a success is turned into the disk message; an earlier error keeps its own text and row.
    if (result.ok() && (!listing_closed || !code_closed)) result = DiskFull(result.error_row);
    if (result.ok() && files.code_created) CommitFiles(files, result);
    // Tested afresh rather than as an else, since CommitFiles may just have turned the result into
    // a failure, and then the pending files must go too.
    if (!result.ok()) {
        if (files.code_created) files.code.Erase();
        if (files.listing_created) files.listing.Erase();
    }
    files.code_created = files.listing_created = files.write_failed = false;
}

}  // namespace compiler
