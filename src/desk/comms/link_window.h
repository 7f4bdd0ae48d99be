// The communication column's PLC commands in their pop-up window (download, upload, stop,
// resume), and the monitor.
#pragma once
#include "desk/desk.h"
#include "desk/menu_commands.h"
#include "link/link_result.h"

namespace desk {

// The whole modal run of one command, from InitPort to the covered rectangle put back.
MenuAfter LinkMenuCommand(Desk& desk, plclink::PlcCommand command);

MenuAfter DownloadEntry(Desk& desk);
MenuAfter UploadEntry(Desk& desk);
MenuAfter StopEntry(Desk& desk);
MenuAfter ResumeEntry(Desk& desk);
MenuAfter MonitorEntry(Desk& desk);

}  // namespace desk
