// plcgate: reads the PLC over its serial line as the monitor does and serves the newest
// snapshot to any number of Modbus TCP clients. One line on stderr per change of state (the
// PLC answering or not, the device gone or back, a client come or gone); --stats prints the
// counts and latencies on exit.
#include <csignal>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>
#include <vector>

#include "gateway/gateway_options.h"
#include "gateway/modbus_server.h"
#include "gateway/poller.h"
#include "gateway/serial_plc.h"

namespace {

std::atomic<bool> g_stop{false};

void OnSignal(int) { g_stop.store(true); }

const char* Reason(plclink::LinkResult r) {
    switch (r) {
        case plclink::LinkResult::kNoAnswer:
            return "no answer";
        case plclink::LinkResult::kCommunication:
            return "bad lines after the retries (a lower rate may help)";
        default:
            return "answers in a wrong format";
    }
}

}  // namespace

int main(int argc, char** argv) {
    const gateway::GatewayOptionsParse parsed =
        gateway::ParseGatewayOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::cerr << "plcgate: " << parsed.error << '\n' << gateway::GatewayUsage();
        return 2;
    }
    const gateway::GatewayOptions& o = parsed.options;
    if (o.help) {
        std::cout << gateway::GatewayUsage();
        return 0;
    }
    std::mutex log_mu;  // the poller's thread logs too
    auto log = [&](const std::string& line) {
        if (o.quiet) return;
        std::lock_guard lock(log_mu);
        std::cerr << "plcgate: " << line << std::endl;
    };

    gateway::SerialPlc plc(o.device, o.device_setting, o.link,
                           [&](bool usable, const std::string& why) {
                               log(usable ? "serial device " + o.device + " is back"
                                          : "serial device " + o.device + " not usable: " + why +
                                                "; it is opened again until it is back");
                           });
    gateway::Poller poller(plc, [&](bool answering, plclink::LinkResult why) {
        log(answering ? std::string("PLC answering")
                      : std::string("PLC not answering: ") + Reason(why));
    });
    gateway::ModbusServer server(poller, o.server, log);
    if (const std::string why = server.Listen(); !why.empty()) {
        std::cerr << "plcgate: " << why << '\n';
        return 1;
    }
    log("listening on " + o.server.host + ":" + std::to_string(server.bound_port()) + " for unit " +
        std::to_string(o.server.unit) + ", PLC on " + o.device);

    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    poller.Start();
    server.Serve(g_stop);
    poller.Stop();
    if (o.stats) std::cout << gateway::StatsText(server.stats()) << std::flush;
    return 0;
}
