// plcgate's command line, and the link defaults it takes from plc.h51 as the workbench's tools
// do: the rate (byte 9), the COM port (byte 10, whose device PLCDESK_COM1 or PLCDESK_COM2
// names) and the PLC's address (the last byte).
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "gateway/modbus_server.h"
#include "link/link_settings.h"

namespace gateway {

struct GatewayOptions {
    std::string device;
    std::string device_setting;  // where the device was named: --port or PLCDESK_COM1/2
    plclink::LinkSettings link;
    ServerOptions server;
    bool quiet = false;
    bool stats = false;
    bool help = false;
};

struct GatewayOptionsParse {
    GatewayOptions options;
    std::string error;  // empty when the line was good
};

// The link settings plc.h51 holds, found where plcdesk finds it (the user's copy, the current
// directory, PATH, beside the program, its share folder); nothing when there is none or it is
// not a plc.h51. why: the reason then.
std::optional<plclink::LinkSettings> LinkDefaults(std::string& why);

GatewayOptionsParse ParseGatewayOptions(const std::vector<std::string>& args);

std::string GatewayUsage();

}  // namespace gateway
