/*
 * Resumes or stops the program in the PLC. The two entry points differ in the command and its name
 * and share one path: a lone help word prints the usage, otherwise the options are parsed and
 * checked, the command is run on the opened line, and the outcome becomes the message and exit
 * status.
 */
#include "run_stop_subcommand.h"

#include "exit_status.h"
#include "link/program_transfer.h"
#include "plc_line.h"

namespace plctool {

namespace {

int RunStop(std::span<const std::string> args, plclink::PlcCommand plc_command, const char* command,
            std::ostream& out, std::ostream& err) {
    const std::string usage = std::string("usage: plctool ") + command + " " + kLineOptionsUsage;
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << usage << (plc_command == plclink::PlcCommand::kResume ? "\nResumes" : "\nStops")
            << " the program in the PLC. Exit status: 0 done, 1 no answer, 2 usage, 4 not known\n"
               "whether it took effect, 7 wrong echo, 11 the device cannot be used.\n";
        return kExitDone;
    }
    const LineOptions o = ParseLineOptions(args);
    // Checked before WithPlcLine, so a usage error ends here and sends nothing to the PLC.
    if (!LineOptionsOk(o, 0, command, usage, err)) return kExitUsageOrFile;
    const LineOutcome r = WithPlcLine(o.target, [plc_command](plclink::SerialLink& line) {
        return plclink::RunStopCommand(line, plc_command);
    });
    return ReportResult(o.target, r, plc_command, command, out, err);
}

}  // namespace

int RunCommand(std::span<const std::string> args, std::string_view, std::ostream& out,
               std::ostream& err) {
    return RunStop(args, plclink::PlcCommand::kResume, "run", out, err);
}

int StopCommand(std::span<const std::string> args, std::string_view, std::ostream& out,
                std::ostream& err) {
    return RunStop(args, plclink::PlcCommand::kStop, "stop", out, err);
}

}  // namespace plctool
