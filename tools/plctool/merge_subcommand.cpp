/*
 * Joins several compiled diagrams into one program from the command line. The words are first
 * turned into a checked list of names, then each code file is looked for, and after that the
 * buffers are allocated and the request is filled. MergePrograms does the joining, and what
 * remains is turning its result into messages and an exit status. Results go to out and refusals
 * to err, so a caller can tell them apart by stream as well as by status.
 */
#include "merge_subcommand.h"

#include <algorithm>
#include <optional>
#include <ostream>
#include <vector>

#include "compiler/compile_diagram.h"
#include "compiler/merge_programs.h"
#include "diagram/diagram_name.h"
#include "english_messages.h"
#include "exit_status.h"
#include "platform/dos_system.h"

namespace plctool {

namespace {

constexpr int kMerged = kExitDone, kRefused = kExitFailed, kUsage = kExitUsageOrFile;

struct MergeArgs {
    std::vector<std::string> names;
    bool listing = false;
};

// The names and the option, or the reason they cannot be taken.
std::optional<MergeArgs> ParseArgs(std::span<const std::string> args, std::string& problem) {
    MergeArgs parsed;
    for (const std::string& word : args) {
        if (word == "--listing") {
            parsed.listing = true;
            continue;
        }
        const std::optional<diagram::DiagramName> dname = diagram::DiagramName::FromWord(word);
        if (!dname) {
            problem = "not a diagram name: " + word;
            return std::nullopt;
        }
        const std::string& name = dname->str();
        // The text held by the DiagramName is compared and stored, not the word as typed. The
        // order of the list is the order of the arguments, and it is handed to the merge
        // unchanged.
        if (std::find(parsed.names.begin(), parsed.names.end(), name) != parsed.names.end()) {
            problem = name + " is given twice";
            return std::nullopt;
        }
        parsed.names.push_back(name);
    }
    const int n = static_cast<int>(parsed.names.size());
    // Counted after the loop, so a bad or repeated name is reported ahead of a wrong number of
    // names. With no names n is 0 and the count is refused here. The message spells the limits out
    // as text, separately from the two constants.
    if (n < compiler::kMinMergeFiles || n > compiler::kMaxMergeFiles) {
        problem = "2 to 12 diagram names are merged";
        return std::nullopt;
    }
    return parsed;
}

}  // namespace

int MergeCommand(std::span<const std::string> args, std::string_view /*conn_error_text*/,
                 std::ostream& out, std::ostream& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << kMergeUsage << "\n"
            << "Merges NAME1.cod NAME2.cod ... of the current directory into multipl#.cod;\n"
            << "with --listing also their listings into MULTIPL#.LST.\n"
            << "Exit status: 0 merged, 1 refused (a code file of a bad format, no room, a\n"
            << "listing that cannot be merged), 2 usage, a code file missing, or files not\n"
            << "created (the old merged files stay).\n";
        return kMerged;
    }
    std::string problem;
    const std::optional<MergeArgs> parsed = ParseArgs(args, problem);
    if (!parsed) {
        err << kMergeUsage << "\n"
            << "plctool merge: " << problem << '\n';
        return kUsage;
    }
    // The merge itself says only "bad format" for a file that is not there.
    for (const std::string& name : parsed->names) {
        const std::string code = compiler::CodeFileName(name);
        if (!compiler::FileExistsHere(code)) return Fail(err, "merge", code + " not found", kUsage);
    }
    // Both buffers belong to this function and stay alive until it returns, so they outlast the
    // merge that works in them.
    std::vector<uint8_t> work_buffer(compiler::kMaxMergeCodeSize);
    std::vector<uint8_t> text_buffer(compiler::kMergeTextBytes);
    pc::DosSystem dos;
    compiler::MergeRequest req;
    req.names = parsed->names;
    req.with_listing = parsed->listing;
    req.disk_free = dos.disk_free();
    req.work_buffer = work_buffer;
    req.text_buffer = text_buffer;
    const compiler::MergeResult result = compiler::MergePrograms(req);
    // Must come before the general failure test: a disk error that names a file ends with the
    // usage-or-file status, while one without a file name falls through to the next test and
    // counts as refused.
    if (result.failure == compiler::MergeFailure::kDiskError && !result.file.empty()) {
        err << "plctool merge: " << result.file
            << " cannot be replaced; the merged files stay as they were\n";
        return kUsage;
    }
    if (!result.ok()) {
        err << "plctool merge: " << MergeFailureText(result) << '\n';
        return kRefused;
    }
    out << compiler::kMergedCodeName << ": " << result.records
        << (result.records == 1 ? " instruction\n" : " instructions\n");
    if (result.listing_made) out << compiler::kMergedListingName << '\n';
    // A dropped listing is a note on err and not a failure: the code file was merged, so the
    // status is still kMerged.
    if (result.listing_dropped) {
        err << "plctool merge: " << MergeNoListingText() << '\n';
    }
    return kMerged;
}

}  // namespace plctool
