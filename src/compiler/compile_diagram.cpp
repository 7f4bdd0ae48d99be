#include "compiler/compile_diagram.h"

#include "compiler/compile_messages.h"
#include "platform/disk_error.h"

namespace compiler {

using namespace diagram;

namespace {

std::string TrimmedName(std::string_view name) {
    const size_t end = name.find_last_not_of(' ');
    return std::string(end == std::string_view::npos ? std::string_view()
                                                     : name.substr(0, end + 1));
}

bool OpenFiles(const CompileRequest& req, CompileFiles& files) {
    files.with_listing = req.with_listing;
    files.code_created = files.listing_created = files.write_failed = false;
    if (req.with_listing) {
        files.listing_created = files.listing.Create(ListingFileName(req.name), files.listing_text);
        if (!files.listing_created) return false;
    }
    files.code_created = files.code.Create(CodeFileName(req.name));
    return files.code_created;
}

CompileResult Failed(std::string message, int row) {
    return CompileResult{std::move(message), row, CompileError::kInDiagram, {}};
}

CompileResult DiskFull(int row) {
    return CompileResult{pc::kDiskErrorText, row, CompileError::kDiskFull, {}};
}

CompileResult CompileBlocks(diagram::Diagram& d, const CompileRequest& req, CompilerState& st) {
    const diagram::LadderGrid& grid = d.grid;
    const int last = d.edit.last_used_row;
    bool any_block = false;
    for (int row = 0; row <= last; ++row) {
        if (grid.cell(0, row) != diagram::CodeRungStart) continue;
        any_block = true;
        if (auto failure = AnalyseBlock(grid, row, req.conn_error_text, st.analysis)) {
            return Failed(*failure, row);
        }
        if (auto failure = CodeBlock(grid, st.analysis.block, st.codegen, st.files)) {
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

std::string CodeFileName(std::string_view name) { return TrimmedName(name) + ".cod"; }
std::string ListingFileName(std::string_view name) { return TrimmedName(name) + ".LST"; }

CompileResult CompileDiagram(diagram::Diagram& d, const CompileRequest& req, CompilerState& st) {
    ResetCodeGen(st.codegen);
    if (!OpenFiles(req, st.files)) {
        CompileResult result{pc::kDiskErrorFatalText, 0, CompileError::kFilesNotCreated, {}};
        result.uncreated_file = st.files.with_listing && !st.files.listing_created
                                    ? ListingFileName(req.name)
                                    : CodeFileName(req.name);
        return result;
    }
    if (diagram::FindLastUsedRow(d)) return Failed(msg::kEmptyDiagram, 0);
    if (auto failure = CheckWholeGrid(d.grid, d.edit.last_used_row, req.conn_error_text)) {
        return Failed(failure->message, failure->row);
    }
    return CompileBlocks(d, req, st);
}

namespace {

// Both files in place of the old ones, the listing first; false when a replace failed. A run
// killed in between leaves each file whole, the old or the new.
bool CommitFiles(CompileFiles& files) {
    if (files.listing_created) {
        if (!files.listing.Commit()) return false;
        files.listing_created = false;
    }
    if (!files.code.Commit()) return false;
    files.code_created = false;
    return true;
}

}  // namespace

void CloseCompileFiles(CompilerState& st, CompileResult& result) {
    CompileFiles& files = st.files;
    const bool listing_closed = files.listing.Close();
    const bool code_closed = files.code.Close();
    if (result.ok() && (!listing_closed || !code_closed)) result = DiskFull(result.error_row);
    if (result.ok() && files.code_created && !CommitFiles(files))
        result = DiskFull(result.error_row);
    if (!result.ok()) {
        if (files.code_created) files.code.Erase();
        if (files.listing_created) files.listing.Erase();
    }
    files.code_created = files.listing_created = files.write_failed = false;
}

}  // namespace compiler
