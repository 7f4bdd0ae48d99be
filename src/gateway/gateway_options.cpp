/*
 * Turns the command line into the gateway's options and completes the link settings from the
 * stored tool data. Parsing stops at the first bad argument and hands back the reason in the
 * result's error text. Rate, address and device from the command line are held aside until the
 * stored defaults have been read, so that they override them wherever they stand on the line. The
 * serial device is settled last, because the variable that names it depends on the COM port in the
 * finished link settings.
 */
#include "gateway/gateway_options.h"

#include <charconv>
#include <cstdlib>
#include <memory>

#include "auxfile/tool_aux_data.h"

namespace gateway {

namespace {

constexpr uint32_t kUartClock = 115200;

// The whole text has to be one number within low..high: "12x", an empty text and a value too big
// for T all fail. On failure out keeps its old value.
template <typename T>
bool Number(const std::string& text, T low, T high, T& out) {
    T v{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < low || v > high) return false;
    out = v;
    return true;
}

}  // namespace

std::optional<plclink::LinkSettings> LinkDefaults(std::string& why) {
    const std::unique_ptr<auxfile::AuxData> aux = auxfile::ReadToolAuxData(why);
    if (!aux) return std::nullopt;
    return plclink::LinkSettings{aux->baud_index, aux->com_port, aux->plc_address};
}

GatewayOptionsParse ParseGatewayOptions(const std::vector<std::string>& args) {
    GatewayOptionsParse r;
    GatewayOptions& o = r.options;
    auto fail = [&r](const std::string& why) {
        r.error = why;
        return r;
    };
    std::optional<std::string> port;
    std::optional<uint8_t> baud, address;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Help returns before the defaults are read, so it works without link settings or a
        // device. Arguments after it are not looked at, but an error before it has already ended
        // the parse.
        if (a == "--help" || a == "-h") {
            o.help = true;
            return r;
        }
        if (a == "--allow-run-stop") {
            o.server.allow_run_stop = true;
            continue;
        }
        if (a == "--quiet") {
            o.quiet = true;
            continue;
        }
        if (a == "--stats") {
            o.stats = true;
            continue;
        }
        const bool takes_value = a == "--port" || a == "--baud" || a == "--address" ||
                                 a == "--listen" || a == "--unit" || a == "--max-age";
        if (!takes_value) return fail("unknown argument " + a);
        if (i + 1 >= args.size()) return fail(a + " needs a value");
        // The next argument is taken as the value whatever it looks like: after --port, even
        // "--quiet" becomes the device name.
        const std::string& v = args[++i];
        if (a == "--port") {
            port = v;
        } else if (a == "--baud") {
            uint32_t rate = 0;
            bool known = false;
            if (Number<uint32_t>(v, 1, kUartClock, rate)) {
                for (int k = 0; k < plclink::kBaudCount; ++k) {
                    // The option gives a rate, but the link settings keep an index into the
                    // divisor table. A divisor of 12 stands for 115200 / 12 = 9600, so 9600
                    // selects the index of that entry.
                    if (kUartClock / plclink::kBaudDivisors[k] == rate) {
                        baud = static_cast<uint8_t>(k);
                        known = true;
                    }
                }
            }
            if (!known) {
                return fail("--baud takes 1200, 2400, 4800, 9600, 19200, 28800 or 57600: " + v);
            }
        } else if (a == "--address") {
            if (v.size() != 1 || !plclink::IsPlcAddress(static_cast<uint8_t>(v[0]))) {
                return fail("--address takes one character from $ to ` (24h..80h): " + v);
            }
            address = static_cast<uint8_t>(v[0]);
        } else if (a == "--listen") {
            if (!SplitListenAddress(v, o.server.host, o.server.port)) {
                return fail("--listen takes HOST:PORT, such as 127.0.0.1:1502: " + v);
            }
        } else if (a == "--unit") {
            int unit = 0;
            // The unit identifiers a Modbus TCP server may carry.
            if (!Number(v, 0, 255, unit) || (unit > 247 && unit != 255)) {
                return fail("--unit takes 0 to 247, or 255: " + v);
            }
            o.server.unit = unit;
        } else {
            if (!Number(v, 0, 3600000, o.server.max_age_ms)) {
                return fail("--max-age takes 0 to 3600000 ms: " + v);
            }
        }
    }
    std::string why;
    const std::optional<plclink::LinkSettings> defaults = LinkDefaults(why);
    if (defaults) o.link = *defaults;
    // Without stored defaults both the rate and the address must come from the command line; one
    // alone is not enough.
    if (!defaults && !(baud && address)) return fail(why + "; give --baud and --address");
    if (baud) o.link.baud_index = *baud;
    if (address) o.link.plc_address = *address;
    if (port) {
        o.device = *port;
        o.device_setting = "--port";
    } else {
        const char* var = o.link.com_port == 2 ? "PLCDESK_COM2" : "PLCDESK_COM1";
        const char* dev = std::getenv(var);
        // A variable that is set but empty counts as not set.
        if (!dev || !*dev) {
            return fail("no serial device for COM" + std::to_string(o.link.com_port) +
                        ": give --port DEVICE or set " + var);
        }
        o.device = dev;
        o.device_setting = var;
    }
    return r;
}

std::string GatewayUsage() {
    return "usage: plcgate [--port DEV] [--baud N] [--address A] [--listen HOST:PORT]\n"
           "               [--unit ID] [--max-age MS] [--allow-run-stop] [--quiet] [--stats]\n"
           "Serves the PLC's relays, timers and counters to Modbus TCP clients, on\n"
           "127.0.0.1:1502 unless --listen says otherwise. Modbus has no authentication:\n"
           "listen on other addresses only on a network you trust.\n";
}

}  // namespace gateway
