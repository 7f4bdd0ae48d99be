#include "upload_subcommand.h"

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
               "by a complete upload.\nExit status: the link result (0 done, 1..10 as the message "
               "says), 11 usage or device.\n";
        return 0;
    }
    const LineOptions o = ParseLineOptions(args);
    if (!LineOptionsOk(o, 1, "upload", kUsage, err)) return kNotAPlcResult;
    std::string name = o.words[0];
    if (name.ends_with(".cod")) name.resize(name.size() - 4);
    const std::string path = name + ".cod";
    const plclink::LinkResult r = WithPlcLine(o.target, [&path](plclink::SerialLink& line) {
        return plclink::UploadProgram(line, path);
    });
    return ReportResult(r, plclink::PlcCommand::kUpload, "upload", out, err);
}

}  // namespace plctool
