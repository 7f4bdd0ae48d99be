/*
 * Runs the diagram creator without a user at the screen. ParseOptions collects in advance the
 * answers the creator may ask for, and OptionDialogs hands them out during the run and notes what
 * was asked. Report then combines the creator's result with those notes into messages and an exit
 * status. Existing outputs are checked before the creator starts, so a refusal there leaves the
 * directory untouched.
 */
#include "create_subcommand.h"

#include <deque>
#include <memory>
#include <optional>
#include <ostream>

#include "compiler/merge_programs.h"
#include "creator/create_diagrams.h"
#include "creator/creator_status.h"
#include "diagram/diagram_name.h"
#include "english_messages.h"
#include "exit_status.h"
#include "platform/dos_file.h"
#include "platform/dos_system.h"

namespace plctool {

namespace {

struct CreateOptions {
    std::string name;
    // Names for the second and later diagrams, used in the order given.
    std::deque<std::string> names;
    int blank_rows = creator::kFirstBlankRows;
    bool force = false;  // existing diagrams and listings may be replaced
};

// Answers the creator's questions from the options. It must live until Report has run, which reads
// the missing name and the blanked ranges from it.
class OptionDialogs : public creator::CreatorDialogs {
public:
    // Copies the names, because NextDiagramName uses up its own queue while the options stay whole
    // for Report.
    explicit OptionDialogs(const CreateOptions& o) : names_(o.names), rows_(o.blank_rows) {}
    void ShowStatus(const std::string&) override {}
    std::optional<std::string> NextDiagramName(int number) override {
        if (names_.empty()) {
            // Remembers which diagram had no name, so that Report can say so once the creator has
            // stopped as cancelled.
            missing_ = number;
            return std::nullopt;
        }
        std::string n = names_.front();
        names_.pop_front();
        return n;
    }
    // Gives the same number of rows for each range and records the range, for example "12-30", for
    // the report.
    creator::BlankRowsAnswer AskBlankRows(int first, int last, int) override {
        blanked_.push_back(std::to_string(first) + "-" + std::to_string(last));
        return {rows_, true};
    }
    int missing() const { return missing_; }
    const std::vector<std::string>& blanked() const { return blanked_; }

private:
    std::deque<std::string> names_;
    const int rows_;
    int missing_ = 0;
    std::vector<std::string> blanked_;
};

// Returns nothing for any word that does not fit, and the caller then shows the usage text.
// Options and NAME may come in any order, and a repeated --names adds to the list.
std::optional<CreateOptions> ParseOptions(std::span<const std::string> args) {
    CreateOptions o;
    bool named = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--force") {
            // An option that needs a value but is the last word fails this test, then the name
            // test because of its dash, and is refused.
            o.force = true;
        } else if ((a == "--names" || a == "--blank-rows") && i + 1 < args.size()) {
            const std::string& v = args[++i];
            if (a == "--names") {
                size_t start = 0;
                // Cuts the list at its commas. For "A,B" the first comma is at 1, giving "A" and
                // start 2; no further comma is found, so the huge count makes substr run to the
                // end and give "B".
                for (;;) {
                    const size_t comma = v.find(',', start);
                    const auto n = diagram::DiagramName::FromWord(v.substr(start, comma - start));
                    if (!n) return std::nullopt;
                    o.names.push_back(n->str());
                    if (comma == std::string::npos) break;
                    start = comma + 1;
                }
            } else {
                // One or two digits only, so stoi below can neither throw nor overflow.
                if (v.empty() || v.size() > 2 ||
                    v.find_first_not_of("0123456789") != std::string::npos) {
                    return std::nullopt;
                }
                o.blank_rows = std::stoi(v);
                if (o.blank_rows > creator::kMaxBlankRows) return std::nullopt;
            }
        } else if (!named && !a.empty() && a[0] != '-') {
            const auto n = diagram::DiagramName::FromWord(a, diagram::kCodeExtension);
            if (!n) return std::nullopt;
            o.name = n->str();
            named = true;
        } else {
            return std::nullopt;
        }
    }
    if (!named) return std::nullopt;
    return o;
}

int Report(const creator::CreateResult& r, const OptionDialogs& dialogs, const CreateOptions& o,
           std::ostream& out, std::ostream& err) {
    // Handled first and on its own: the diagrams already written are removed again and are not
    // listed on out.
    if (r.status == creator::status::kCancelled) {
        // Nothing is left half done: the same command with --names starts afresh.
        for (const std::string& n : r.written) {
            pc::DosFile file;
            file.assign(n + diagram::kSavExtension);
            file.erase();
            // The result is dropped, so a diagram that cannot be erased does not change the
            // message or the exit status.
            file.io_result();
        }
        return Fail(err, "create",
                    "diagram " + std::to_string(dialogs.missing()) + " needs a name (--names)",
                    kExitFailed);
    }
    // Printed for failures too, since these diagrams remain on disk after an error later in the
    // program.
    for (const std::string& n : r.written) out << n << ".sav\n";
    for (const std::string& b : dialogs.blanked()) {
        out << "instructions " << b << ": too complicated, " << o.blank_rows << " blank rows\n";
    }
    if (r.status == creator::status::kOk) {
        out << r.listing_base << ".L$T\n";
        return kExitDone;
    }
    // A file that could not be written gives status 2; errors in the code file itself fall through
    // to status 1 below.
    if (!r.unwritten_file.empty()) {
        err << "plctool create: " << r.unwritten_file << ": " << CreatorStatusText(r.status)
            << "; the last diagram and the listing stay as they were\n";
        return kExitUsageOrFile;
    }
    const std::string listing = r.listing_base + ".L$T";
    // In this case the listing is named on out although the command fails, and a second message
    // about it follows the error.
    if (r.status == creator::status::kEndBeforeFileEnd) out << listing << '\n';
    err << "plctool create: " << o.name << ".cod: " << CreatorStatusText(r.status) << '\n';
    if (r.status == creator::status::kEndBeforeFileEnd) {
        err << "plctool create: " << EndBeforeFileEndText(r.diagrams_begun, listing) << '\n';
    }
    return kExitFailed;
}

// The first diagram or listing the run could replace that exists already, else nothing. The
// listing is multipl#.L$T once the program makes a second diagram, as the editor's creator
// names it.
std::optional<std::string> ExistingOutput(const CreateOptions& o) {
    // Lists what the run could write, not what it will: how many diagrams the program makes is not
    // known yet. A name in --names therefore counts even if it turns out not to be needed, and
    // NAME.L$T counts even when the listing goes to the shared name.
    std::vector<std::string> files = {o.name + diagram::kSavExtension, o.name + ".L$T"};
    for (const std::string& n : o.names) files.push_back(n + diagram::kSavExtension);
    if (!o.names.empty()) files.push_back(std::string(creator::kMultipleListingBase) + ".L$T");
    for (const std::string& f : files) {
        if (compiler::FileExistsHere(f)) return f;
    }
    return std::nullopt;
}

}  // namespace

int CreateCommand(std::span<const std::string> args, std::string_view, std::ostream& out,
                  std::ostream& err) {
    // Help is recognised only as the sole word; next to others it reaches ParseOptions and is
    // refused as an unknown option.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << kCreateUsage << "\n"
            << "Turns NAME.cod of the current directory into diagrams (NAME.sav, then the\n"
            << "--names for programs of more than 400 rows) and the listing NAME.L$T, or\n"
            << "multipl#.L$T when the program makes more than one diagram. An existing diagram\n"
            << "or listing is replaced only with --force.\n"
            << "Exit status: 0 created, 1 stopped (an existing file without --force, a diagram\n"
            << "without a name, the code file's own error), 2 usage, or files not created (the\n"
            << "last diagram and its listing stay as they were).\n";
        return kExitDone;
    }
    const std::optional<CreateOptions> o = ParseOptions(args);
    if (!o) {
        err << kCreateUsage << "\n"
            << "NAME, N2...: names of 1 to 8 characters; K: 0 to 17\n";
        return kExitUsageOrFile;
    }
    // The check runs even with --force, which only overrides its result.
    if (const std::optional<std::string> existing = ExistingOutput(*o); existing && !o->force) {
        return Fail(err, "create", *existing + " exists; give --force to replace it", kExitFailed);
    }
    pc::DosSystem dos;
    auto state = std::make_unique<creator::CreatorState>();
    OptionDialogs dialogs(*o);
    const creator::CreateResult r = creator::CreateDiagrams(dos, o->name, dialogs, *state);
    return Report(r, dialogs, *o, out, err);
}

}  // namespace plctool
