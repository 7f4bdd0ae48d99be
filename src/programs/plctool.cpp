// plctool: the workbench's own code for batch use, one subcommand per task.
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "compile_subcommand.h"
#include "conn_error_text.h"
#include "create_subcommand.h"
#include "download_subcommand.h"
#include "exit_status.h"
#include "export_subcommand.h"
#include "merge_subcommand.h"
#include "monitor_subcommand.h"
#include "print_subcommand.h"
#include "render_command.h"
#include "run_stop_subcommand.h"
#include "sim_command.h"
#include "upload_subcommand.h"
#include "watch_subcommand.h"
#include "xref_command.h"

namespace {

using Run = int (*)(std::span<const std::string> args, std::string_view conn_error_text,
                    std::ostream& out, std::ostream& err);

// One row of the command table. The views do not own their text, so it must last as long as the
// program, as string literals do.
struct Subcommand {
    std::string_view name;
    std::string_view usage;
    Run run;
    bool compiles = false;  // it needs the compiler's message from plc.h51
};

// Usage prints the rows in this order. A row that leaves out the last field does not compile
// anything; compile, sim and export set it. A usage text of two lines brings its own indent for
// the second, since Usage indents only the first.
constexpr Subcommand kSubcommands[] = {
    {"compile", "plctool compile NAME        NAME.sav to NAME.cod and NAME.LST",
     plctool::CompileCommand, true},
    {"merge", "plctool merge NAME1 NAME2 [...] [--listing]", plctool::MergeCommand},
    {"create", "plctool create NAME [--names N2,N3,...] [--blank-rows K] [--force]",
     plctool::CreateCommand},
    {"sim",
     "plctool sim NAME|FILE [--scans N] [--on RELAY]... [--scenario FILE] [--trace]\n"
     "                      [--vcd FILE [--period MS]]",
     plctool::SimCommand, true},
    {"print", plctool::kPrintUsage, plctool::PrintCommand},
    {"render", "plctool render NAME --png FILE | --svg FILE [--rows A-B]", plctool::RenderCommand},
    {"xref", "plctool xref NAME [--json]  operands, their uses and findings", plctool::XrefCommand},
    {"export", plctool::kExportUsage, plctool::ExportCommand, true},
    {"download", "plctool download NAME [--port DEVICE] [--baud N] [--address C]",
     plctool::DownloadCommand},
    {"upload", "plctool upload NAME [--port DEVICE] [--baud N] [--address C]",
     plctool::UploadCommand},
    {"run", "plctool run [--port DEVICE] [--baud N] [--address C]", plctool::RunCommand},
    {"stop", "plctool stop [--port DEVICE] [--baud N] [--address C]", plctool::StopCommand},
    {"monitor", "plctool monitor [--json] [--port DEVICE] [--baud N] [--address C]",
     plctool::MonitorCommand},
    {"watch",
     "plctool watch [--json] [--interval-ms MS] [--count N] [--port DEVICE] [--baud N] "
     "[--address C]",
     plctool::WatchCommand},
};

// The caller picks the stream: stdout when help was asked for, stderr when it follows an error.
void Usage(std::ostream& out) {
    out << "usage:\n";
    for (const Subcommand& s : kSubcommands) out << "  " << s.usage << '\n';
    out << "  plctool --help | --version\n"
        << "  plctool COMMAND --help     what COMMAND does and which exit status it gives\n"
        << "NAME is a diagram or program name; its files are found whatever their case.\n"
        << plctool::kExitStatusText;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> words(argv + 1, argv + argc);
    if (words.empty()) {
        Usage(std::cerr);
        return plctool::kExitUsageOrFile;
    }
    // Only the first word is looked at here, so "plctool sim --help" passes by and reaches the
    // subcommand.
    if (words[0] == "--help" || words[0] == "-h" || words[0] == "help") {
        Usage(std::cout);
        return plctool::kExitDone;
    }
    if (words[0] == "--version") {
        std::cout << "plctool " << PLCDESK_VERSION << '\n';
        return plctool::kExitDone;
    }
    // Must follow the checks for help and version, which begin with a dash too. Options belong
    // after the command: "plctool --json xref A" is refused here.
    if (words[0].starts_with("-")) {
        std::cerr << "plctool: unknown option " << words[0] << '\n';
        Usage(std::cerr);
        return plctool::kExitUsageOrFile;
    }
    for (const Subcommand& s : kSubcommands) {
        if (words[0] != s.name) continue;
        // A view into words, without a copy: "sim A --trace" hands over "A" and "--trace". words
        // lives until main returns, so the view holds throughout the call.
        const std::span<const std::string> args = std::span(words).subspan(1);
        // Help needs no compiler message, so it is answered before the message is read and works
        // even when that would fail. This holds only for help as the sole argument; "compile A
        // --help" takes the ordinary way.
        if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
            return s.run(args, "", std::cout, std::cerr);
        }
        if (!s.compiles) return s.run(args, "", std::cout, std::cerr);
        std::string problem;
        // Read only for the rows that compile, so the others run without it. The result must stay
        // alive during the call below, because run receives just a view of the text.
        const auto conn_error_text = plctool::ReadConnErrorText(problem);
        if (!conn_error_text) {
            std::cerr << "plctool: " << problem << '\n';
            return plctool::kExitUsageOrFile;
        }
        return s.run(args, *conn_error_text, std::cout, std::cerr);
    }
    // Reached only when no row matched. Names are compared exactly, so "Compile" or a shortened
    // "comp" ends here.
    std::cerr << "plctool: unknown command " << words[0] << '\n';
    Usage(std::cerr);
    return plctool::kExitUsageOrFile;
}
