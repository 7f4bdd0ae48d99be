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

inline constexpr char kLineOptionsUsage[] = "[--port DEVICE] [--baud N] [--address C]";

struct LineTarget {
    std::string device;
    std::string setting;  // where the device was named: --port, PLCDESK_COM1, PLCDESK_COM2
    plclink::LinkSettings settings;
};

// What a command on the line came to: the link's result, or the device's problem when the
// device could not be used (the PLC was then never asked).
struct LineOutcome {
    plclink::LinkResult result = plclink::LinkResult::kSuccess;
    std::string device_problem;  // empty when the device was fine
};

struct LineOptions {
    LineTarget target;
    std::vector<std::string> words;  // what is not a line option
    std::string error;               // why the options were refused; empty when they were not
};

// The line options among args, the rest in words.
LineOptions ParseLineOptions(std::span<const std::string> args);

// Whether o holds exactly `names` plain words and no problem; otherwise the usage or the
// problem is written on err (exit status kExitUsageOrFile).
bool LineOptionsOk(const LineOptions& o, size_t names, const char* command, std::string_view usage,
                   std::ostream& err);

// Runs command on a serial line to the target in real time.
LineOutcome WithPlcLine(const LineTarget& target,
                        const std::function<plclink::LinkResult(plclink::SerialLink&)>& command);

// The device's problem (kExitDevice), or the result's message in UTF-8 on out (success) or err;
// returns the exit status.
int ReportResult(const LineTarget& target, const LineOutcome& outcome,
                 plclink::PlcCommand plc_command, const char* command, std::ostream& out,
                 std::ostream& err);
// The device's problem on err as "plctool COMMAND: DEVICE (SETTING): why"; kExitDevice.
int ReportDeviceProblem(const LineTarget& target, const LineOutcome& outcome, const char* command,
                        std::ostream& err);

}  // namespace plctool
