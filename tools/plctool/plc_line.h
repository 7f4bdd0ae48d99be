// What the PLC subcommands share: the line options (--port, --baud, --address, defaults from
// plc.h51 and the COM port's device variable as plcdesk has them), a stand-in PC whose COM1 is
// that device, and the exit status and message of a LinkResult.
#pragma once
#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "link/link_result.h"
#include "link/link_settings.h"
#include "link/serial_port.h"

namespace plctool {

// Exit status of a PLC subcommand: the LinkResult's code (0 success, 1..10), or this one for a
// usage error, a missing device or a file the command cannot use before the PLC is asked.
inline constexpr int kNotAPlcResult = 11;

inline constexpr char kLineOptionsUsage[] = "[--port DEVICE] [--baud N] [--address C]";

struct LineTarget {
    std::string device;
    plclink::LinkSettings settings;
};

struct LineOptions {
    LineTarget target;
    std::vector<std::string> words;  // what is not a line option
    std::string error;               // why the options were refused; empty when they were not
};

// The line options among args, the rest in words.
LineOptions ParseLineOptions(std::span<const std::string> args);

// Whether o holds exactly `names` plain words and no problem; otherwise the usage or the
// problem is written on err.
bool LineOptionsOk(const LineOptions& o, size_t names, const char* command, std::string_view usage,
                   std::ostream& err);

// Runs command on a serial line to the target in real time; the result it returns.
plclink::LinkResult WithPlcLine(
    const LineTarget& target,
    const std::function<plclink::LinkResult(plclink::SerialLink&)>& command);

// The result's message in UTF-8 on out (success) or err; returns its exit status.
int ReportResult(plclink::LinkResult r, plclink::PlcCommand plc_command, const char* command,
                 std::ostream& out, std::ostream& err);

}  // namespace plctool
