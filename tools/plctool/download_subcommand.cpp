/*
 * Checks a program's code file, compresses it and sends it to the PLC. Refusals that need no PLC,
 * such as a bad name, a missing file or a wrong size, end the command before WithPlcLine is
 * called. After that, the compressor's result and the transfer's result leave through the same
 * ReportResult call.
 */
#include "download_subcommand.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "diagram/diagram_name.h"
#include "english_messages.h"
#include "exit_status.h"
#include "link/program_codec.h"
#include "link/program_transfer.h"
#include "plc_line.h"

namespace plctool {

namespace {

constexpr char kUsage[] = "usage: plctool download NAME [--port DEVICE] [--baud N] [--address C]";

}  // namespace

int DownloadCommand(std::span<const std::string> args, std::string_view, std::ostream& out,
                    std::ostream& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << kUsage
            << "\nSends NAME.cod (any case) into the PLC. Exit status: 0 done, 1 no answer, 2\n"
               "usage or a code file missing or bad, 3..7 as the message says, 11 the device\n"
               "cannot be used.\n";
        return kExitDone;
    }
    const LineOptions o = ParseLineOptions(args);
    if (!LineOptionsOk(o, 1, "download", kUsage, err)) return kExitUsageOrFile;
    const std::optional<diagram::DiagramName> name =
        diagram::DiagramName::FromWord(o.words[0], diagram::kCodeExtension);
    if (!name) return Fail(err, "download", "not a program name: " + o.words[0], kExitUsageOrFile);
    const std::string path = name->File(diagram::kCodeExtension);
    std::ifstream in(name->FoundFile(diagram::kCodeExtension), std::ios::binary);
    // Remembered because a file that did not open and an empty one both give an empty vector; only
    // the first must be reported as missing.
    const bool opened = in.is_open();
    const std::vector<uint8_t> code((std::istreambuf_iterator<char>(in)), {});
    const plclink::CodeFileCheck check =
        opened ? plclink::CheckCodeFileSize(static_cast<uint32_t>(code.size()))
               : plclink::CodeFileCheck::kMissing;
    if (check != plclink::CodeFileCheck::kFits) {
        return Fail(err, "download", path + ": " + CodeFileCheckText(check), kExitUsageOrFile);
    }
    const plclink::Compressed c = plclink::CompressCode(code);
    // Starts out with the compressor's result, so a failure there reaches ReportResult without the
    // line being used; only a successful compression lets the transfer replace it.
    LineOutcome r{c.result, {}};
    if (c.result == plclink::LinkResult::kSuccess) {
        r = WithPlcLine(o.target, [&c](plclink::SerialLink& line) {
            return plclink::DownloadProgram(line, c.words, c.presets);
        });
    }
    return ReportResult(o.target, r, plclink::PlcCommand::kDownload, "download", out, err);
}

}  // namespace plctool
