/*
 * Copies the program in the PLC into a code file named after the one plain word. Options and name
 * are checked first, so a usage error ends before the line is used; then the transfer runs on the
 * opened line and its outcome becomes the message and exit status.
 */
#include "upload_subcommand.h"

#include "diagram/diagram_name.h"
#include "exit_status.h"
#include "link/program_transfer.h"
#include "plc_line.h"

namespace plctool {

namespace {

constexpr char kUsage[] = "usage: plctool upload NAME [--port DEVICE] [--baud N] [--address C]";

}  // namespace

int UploadCommand(std::span<const std::string> args, std::string_view, std::ostream& out,
                  std::ostream& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << kUsage
            << "\nReads the PLC's program into NAME.cod; an existing NAME.cod is replaced only "
               "by a complete upload.\nExit status: 0 done, 1 no answer, 2 usage, 4..10 as the "
               "message says, 11 the device cannot be used.\n";
        return kExitDone;
    }
    const LineOptions o = ParseLineOptions(args);
    if (!LineOptionsOk(o, 1, "upload", kUsage, err)) return kExitUsageOrFile;
    // Reads words[0], so it has to follow the check for one word above. The name keeps its case as
    // typed.
    const std::optional<diagram::DiagramName> name = diagram::DiagramName::FromWord(
        o.words[0], diagram::kCodeExtension, diagram::NameCase::kAsTyped);
    if (!name) return Fail(err, "upload", "not a program name: " + o.words[0], kExitUsageOrFile);
    const std::string path = name->File(diagram::kCodeExtension);
    const LineOutcome r = WithPlcLine(o.target, [&path](plclink::SerialLink& line) {
        return plclink::UploadProgram(line, path);
    });
    return ReportResult(o.target, r, plclink::PlcCommand::kUpload, "upload", out, err);
}

}  // namespace plctool
