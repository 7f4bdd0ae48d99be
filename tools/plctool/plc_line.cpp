/*
 * Gives the PLC subcommands their serial line and a common way to report what became of it.
 * Options are parsed into a LineTarget, with stored settings as defaults and the command line
 * overriding them. WithPlcLine then attaches the named device to the first COM port of a simulated
 * PC and runs the caller's command on it. Its outcome holds either a device problem or a link
 * result, and the problem has to be looked at first. Parsing only records an error; LineOptionsOk
 * is what prints it.
 */
#include "plc_line.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <memory>

#include "auxfile/aux_data_file.h"
#include "conn_error_text.h"
#include "english_messages.h"
#include "exit_status.h"
#include "host/headless_host.h"
#include "link/link_settings.h"
#include "serialdev/tty_serial_line.h"

namespace plctool {

namespace {

constexpr uint32_t kUartClock = 115200;

// Turns a rate into its index in the divisor table by dividing the clock by each divisor: a
// divisor of 12 gives 115200 / 12 = 9600. The whole word must be a number, so "9600x" is refused,
// as is an empty word.
std::optional<uint8_t> BaudIndexOf(std::string_view word) {
    uint32_t rate = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), rate);
    if (ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
    for (int i = 0; i < plclink::kBaudCount; ++i) {
        if (kUartClock / plclink::kBaudDivisors[i] == rate) return static_cast<uint8_t>(i);
    }
    return std::nullopt;
}

// Any port number other than 2 reads the variable of COM1. An unset variable gives an empty
// string, which the caller reports as a missing device.
std::string DeviceOfPort(int com_port) {
    const char* v = std::getenv(com_port == 2 ? "PLCDESK_COM2" : "PLCDESK_COM1");
    return v ? v : "";
}

}  // namespace

// An option that stands last without its value is not an error here: it lands in words, where
// LineOptionsOk refuses it because it starts with "--". If an option is repeated, the last value
// counts.
LineOptions ParseLineOptions(std::span<const std::string> args) {
    LineOptions o;
    std::optional<std::string> port;
    std::optional<uint8_t> baud, address;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool has_value = i + 1 < args.size();
        if (a == "--port" && has_value) {
            port = args[++i];
        } else if (a == "--baud" && has_value) {
            baud = BaudIndexOf(args[++i]);
            if (!baud) {
                o.error = "--baud takes 1200, 2400, 4800, 9600, 19200, 28800 or 57600: " + args[i];
                return o;
            }
        } else if (a == "--address" && has_value) {
            const std::string& c = args[++i];
            if (c.size() != 1 || !plclink::IsPlcAddress(static_cast<uint8_t>(c[0]))) {
                o.error = "--address takes one character from $ to ` (24h..80h): " + c;
                return o;
            }
            address = static_cast<uint8_t>(c[0]);
        } else {
            o.words.push_back(a);
        }
    }
    std::string problem;
    const std::unique_ptr<auxfile::AuxData> aux = ReadAuxData(problem);
    // Stored settings come first and the options overwrite them one by one, so --baud alone still
    // keeps the stored address.
    if (aux) o.target.settings = {aux->baud_index, aux->com_port, aux->plc_address};
    if (baud) o.target.settings.baud_index = *baud;
    if (address) o.target.settings.plc_address = *address;
    // Without the stored file there is no default for rate or address, so both must have been
    // given. --port alone is not enough.
    if (!aux && !(baud && address)) {
        o.error = problem + "; give --baud and --address";
        return o;
    }
    // Device and setting depend on the COM port from the stored settings, so they have to be
    // chosen before com_port is set to 1 below. An empty --port value is caught by the same test
    // as an unset variable.
    o.target.device = port ? *port : DeviceOfPort(o.target.settings.com_port);
    o.target.setting = port                              ? "--port"
                       : o.target.settings.com_port == 2 ? "PLCDESK_COM2"
                                                         : "PLCDESK_COM1";
    if (o.target.device.empty()) {
        const std::string var = o.target.settings.com_port == 2 ? "PLCDESK_COM2" : "PLCDESK_COM1";
        o.error = "no serial device for COM" + std::to_string(o.target.settings.com_port) +
                  ": give --port DEVICE or set " + var;
    }
    // The device is COM1 of the stand-in PC, whatever port plc.h51 names.
    o.target.settings.com_port = 1;
    return o;
}

bool LineOptionsOk(const LineOptions& o, size_t names, const char* command, std::string_view usage,
                   std::ostream& err) {
    // The words are checked before the recorded error, so a wrong number of words or an unknown
    // option gives the usage text, even when an option value was bad as well.
    const bool words_ok = o.words.size() == names &&
                          std::none_of(o.words.begin(), o.words.end(),
                                       [](const std::string& w) { return w.starts_with("--"); });
    if (!words_ok) {
        err << usage << '\n';
        return false;
    }
    if (!o.error.empty()) {
        err << "plctool " << command << ": " << o.error << '\n';
        return false;
    }
    return true;
}

LineOutcome WithPlcLine(const LineTarget& target,
                        const std::function<plclink::LinkResult(plclink::SerialLink&)>& command) {
    host::HeadlessHost machine(host::HeadlessOptions{});
    serialdev::TtySerialLine device("COM1", target.device);
    LineOutcome outcome;
    // Installed before the device is attached and the port set up, so a problem met in either step
    // is already recorded. The first reason is kept, and later ones do not replace it.
    device.set_problem_report(
        [&outcome](serialdev::DeviceProblem, const std::string& why) {
            if (outcome.device_problem.empty()) outcome.device_problem = why;
        },
        target.setting);
    machine.pc().com1.attach(&device);
    plclink::LinkState state;
    plclink::SerialLink line(machine.pc(), state);
    line.InitPort(target.settings);
    // A device that could not be opened is told at once; the PLC is not asked.
    if (outcome.device_problem.empty()) outcome.result = command(line);
    // The device is a local that is destroyed before the machine, so it is detached first and the
    // port is not left pointing at it.
    machine.pc().com1.attach(nullptr);
    return outcome;
}

int ReportDeviceProblem(const LineTarget& target, const LineOutcome& outcome, const char* command,
                        std::ostream& err) {
    return Fail(err, command,
                target.device + " (" + target.setting + "): " + outcome.device_problem,
                kExitDevice);
}

int ReportResult(const LineTarget& target, const LineOutcome& outcome,
                 plclink::PlcCommand plc_command, const char* command, std::ostream& out,
                 std::ostream& err) {
    // Has to precede the use of the result, which is still kSuccess if the command did not run.
    if (!outcome.device_problem.empty()) return ReportDeviceProblem(target, outcome, command, err);
    const plclink::LinkResult r = outcome.result;
    const std::string text = LinkResultText(r, plc_command);
    if (r == plclink::LinkResult::kSuccess) {
        out << text << '\n';
    } else {
        err << "plctool " << command << ": " << text << '\n';
        // For some failures the command may have taken effect on the PLC all the same; the second
        // line tells the user so, and the exit status stays that of the link result.
        if (plclink::OutcomeUnknown(plc_command, r)) {
            err << "plctool " << command << ": " << UnsureOutcomeText() << '\n';
        }
    }
    return ExitOf(r);
}

}  // namespace plctool
