#include "download_subcommand.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "link/program_codec.h"
#include "link/program_transfer.h"
#include "plc_line.h"
#include "yu_text.h"

namespace plctool {

namespace {

constexpr char kUsage[] = "usage: plctool download NAME [--port DEVICE] [--baud N] [--address C]";

// NAME as typed, with ".cod" added unless it names a code file already.
std::string CodePath(const std::string& name) {
    return name.ends_with(".cod") ? name : name + ".cod";
}

}  // namespace

int DownloadCommand(std::span<const std::string> args, std::string_view, std::ostream& out,
                    std::ostream& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << kUsage
            << "\nSends NAME.cod into the PLC. Exit status: the link result (0 done, "
               "1..10 as the message says), 11 usage, device or file.\n";
        return 0;
    }
    const LineOptions o = ParseLineOptions(args);
    if (!LineOptionsOk(o, 1, "download", kUsage, err)) return kNotAPlcResult;
    const std::string path = CodePath(o.words[0]);
    std::ifstream in(path, std::ios::binary);
    const bool opened = in.is_open();
    const std::vector<uint8_t> code((std::istreambuf_iterator<char>(in)), {});
    const plclink::CodeFileCheck check =
        opened ? plclink::CheckCodeFileSize(static_cast<uint32_t>(code.size()))
               : plclink::CodeFileCheck::kMissing;
    if (check != plclink::CodeFileCheck::kFits) {
        err << "plctool download: " << path << ": "
            << YuToUtf8(plclink::CodeFileCheckMessage(check)) << '\n';
        return kNotAPlcResult;
    }
    const plclink::Compressed c = plclink::CompressCode(code);
    plclink::LinkResult r = c.result;
    if (c.result == plclink::LinkResult::kSuccess) {
        r = WithPlcLine(o.target, [&c](plclink::SerialLink& line) {
            return plclink::DownloadProgram(line, c.words, c.presets);
        });
    }
    return ReportResult(r, plclink::PlcCommand::kDownload, "download", out, err);
}

}  // namespace plctool
