/*
 * Prints a saved diagram without the editor's screens. The arguments are reduced to a PrintRequest
 * holding the name, the page-gap choice and one printer setting, which comes from a file option or
 * else from the environment. Print loads the diagram and the stored printer pictures, builds the
 * pages as printer bytes and feeds them to a Printer whose sink decides whether they end as raw
 * bytes, PDF or PNG. Nothing is sent until the pages are known to exist, so an empty diagram
 * starts no job.
 */
#include "print_subcommand.h"

#include <ctime>
#include <memory>
#include <optional>
#include <ostream>

#include "auxfile/aux_data_file.h"
#include "conn_error_text.h"
#include "diagram/ladder_grid.h"
#include "host/printer_choice.h"
#include "ladder/print_pages.h"
#include "platform/printer.h"
#include "tool_diagram.h"

namespace plctool {

namespace {

constexpr int kPrinted = 0, kPrinterFailed = 1, kUsageOrFile = 2;

struct PrintRequest {
    std::string name;
    bool page_gaps = false;
    pc::PrinterSetting printer;
};

void Help(std::ostream& out) {
    out << "usage: " << kPrintUsage << "\n"
        << "Prints NAME.sav of the current directory as the editor's F12 does.\n"
        << "  --gap        keep rungs together on a page (the printer makes its own page gaps)\n"
        << "  --raw FILE   the printer's exact bytes into FILE\n"
        << "  --pdf FILE   the pages as a PDF\n"
        << "  --png DIR    one PNG per page in DIR\n"
        << "Without a file option the pages go where " << host::kPrinterVariable << " says:\n"
        << "  " << pc::kPrinterChoices << "\n"
        << "(pdf writes NAME-print.pdf here).\n"
        << "PDF and PNG pages are on " << host::kPaperVariable
        << " (a4 or letter), else the locale's paper, else letter.\n";
}

// Records the one output that may be chosen. It returns false both for a second choice and for an
// empty target and changes nothing in either case; the caller tells the two apart by looking at
// the target.
bool TakeSink(pc::PrinterKind kind, const std::string& target, PrintRequest& r, bool& chosen) {
    if (chosen || target.empty()) return false;
    chosen = true;
    r.printer.kind = kind;
    r.printer.target = target;
    return true;
}

std::optional<PrintRequest> ParseArgs(std::span<const std::string> args, std::string& problem) {
    PrintRequest r;
    bool sink_chosen = false;
    std::optional<diagram::DiagramName> name;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A missing value and an empty one look the same from here on, and TakeSink refuses both.
        const std::string next = i + 1 < args.size() ? args[i + 1] : "";
        if (a == "--gap") {
            r.page_gaps = true;
        } else if (a == "--raw" || a == "--pdf" || a == "--png") {
            const pc::PrinterKind kind = a == "--raw"   ? pc::PrinterKind::kRaw
                                         : a == "--pdf" ? pc::PrinterKind::kPdf
                                                        : pc::PrinterKind::kPng;
            if (!TakeSink(kind, next, r, sink_chosen)) {
                problem = next.empty() ? a + " needs a file" : "only one of --raw, --pdf, --png";
                return std::nullopt;
            }
            // Steps over the value, which would otherwise be read as the diagram name on the next
            // turn.
            ++i;
        } else if (!name && (name = diagram::DiagramName::FromWord(a))) {
            // The condition above assigns name as it tests it. A word that is no diagram name
            // leaves it empty and ends up as unexpected, and so does a second name, since one is
            // already held.
            r.name = name->str();
        } else {
            problem = "unexpected " + a;
            return std::nullopt;
        }
    }
    if (!name) {
        problem = "a diagram NAME of 1 to 8 characters is needed";
        return std::nullopt;
    }
    // The environment is consulted only when no file option was given, so an unusable value there
    // does not stop a print to a named file.
    if (!sink_chosen) {
        const std::string value = host::PrinterVariableValue();
        const std::optional<pc::PrinterSetting> s = pc::ParsePrinterSetting(value);
        if (!s) {
            problem = std::string(host::kPrinterVariable) + " is '" + value + "'; it must be " +
                      pc::kPrinterChoices;
            return std::nullopt;
        }
        r.printer = *s;
    }
    return r;
}

// Failures before the job starts give the usage-or-file status, and failures of the printer itself
// give kPrinterFailed.
int Print(const PrintRequest& r, std::ostream& out, std::ostream& err) {
    auto diagram = std::make_unique<diagram::Diagram>();
    if (!LoadToolDiagram(r.name, "print", *diagram, err)) return kUsageOrFile;
    std::string problem;
    const std::unique_ptr<auxfile::AuxData> aux = ReadAuxData(problem);
    if (!aux) {
        err << "plctool print: " << problem << '\n';
        return kUsageOrFile;
    }
    const auto pages = ladder::BuildPrintPages(diagram->grid, aux->printer_pictures, r.page_gaps);
    // Checked before the sink is made, so an empty diagram does not touch the printer.
    if (pages.empty()) {
        err << "plctool print: " << r.name << ".sav is empty; nothing to print\n";
        return kUsageOrFile;
    }
    pc::PrinterSetting setting = r.printer;
    // Paper matters just for sinks that render pages. A bad paper variable is a warning and
    // printing goes on with whatever PaperFromEnvironment returns.
    if (pc::RendersPages(setting.kind)) {
        const std::string paper = host::PaperVariableProblem();
        if (!paper.empty()) err << "plctool print: " << paper << '\n';
        setting.paper = host::PaperFromEnvironment();
    }
    pc::Printer printer(pc::MakePrinterSink(setting));
    printer.start_job({.name = r.name, .printed = std::time(nullptr)});
    for (const auto& page : pages) {
        for (const uint8_t b : page) {
            // Each byte is checked, and the first failure ends the job at once, so no later page
            // is sent. The job is closed before the problem text is read and reported.
            if (printer.write(b) != pc::doserr::kOk) {
                printer.end_job();
                err << "plctool print: printer error: " << printer.problem() << '\n';
                return kPrinterFailed;
            }
        }
    }
    // Closing the job can fail even though each byte was accepted, so success is announced only
    // after this test.
    if (printer.end_job() != pc::doserr::kOk) {
        err << "plctool print: printer error: " << printer.problem() << '\n';
        return kPrinterFailed;
    }
    out << r.name << ": " << pages.size() << (pages.size() == 1 ? " page\n" : " pages\n");
    return kPrinted;
}

}  // namespace

int PrintCommand(std::span<const std::string> args, std::string_view, std::ostream& out,
                 std::ostream& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        Help(out);
        return kPrinted;
    }
    // ParseArgs only fills in the reason; the message and the usage line are written here,
    // whatever the reason was.
    std::string problem;
    const std::optional<PrintRequest> request = ParseArgs(args, problem);
    if (!request) {
        err << "plctool print: " << problem << "\nusage: " << kPrintUsage << '\n';
        return kUsageOrFile;
    }
    return Print(*request, out, err);
}

}  // namespace plctool
