// plctool tells its user in English what went wrong; where the workbench has a text of its own
// for the same cause, that text follows in quotes, in UTF-8, so that it can be matched with what
// the screen shows. The screen keeps its own texts: these sentences are plctool's alone.
#pragma once
#include <string>
#include <string_view>

#include "compiler/compile_diagram.h"
#include "compiler/merge_programs.h"
#include "creator/creator_status.h"
#include "link/link_result.h"
#include "link/program_transfer.h"

namespace plctool {

// english (the program's text in UTF-8, quoted).
std::string WithOwnText(std::string_view english, std::string_view own_text);

// A link command's result as plctool writes it: on stdout for kSuccess, else on stderr.
std::string LinkResultText(plclink::LinkResult result, plclink::PlcCommand command);
// The line under a stop or resume whose answer went wrong.
std::string UnsureOutcomeText();
// A monitor snapshot that could not be read.
std::string MonitorFailureText(plclink::LinkResult result);
// A code file the download refuses before the PLC is asked; empty for kFits.
std::string CodeFileCheckText(plclink::CodeFileCheck check);

// What is wrong with a diagram that does not compile (kInDiagram), or the disk's failure
// (kDiskFull, kFilesNotCreated). conn_error_text is the message plc.h51 gives for connections
// that do not fit.
std::string CompileErrorText(const compiler::CompileResult& result,
                             std::string_view conn_error_text);
// A diagram file that cannot be taken.
std::string BadDiagramFileText();

// A merge that failed (failure other than kNone), and the warning of a listing left out.
std::string MergeFailureText(const compiler::MergeResult& result);
std::string MergeNoListingText();

// The creator's status (not kOk, not kCancelled), with the status byte of a program error;
// and the two lines of kEndBeforeFileEnd as one, listing the listing file written.
std::string CreatorStatusText(creator::CreatorStatus status);
std::string EndBeforeFileEndText(int diagrams_begun, const std::string& listing);

}  // namespace plctool
