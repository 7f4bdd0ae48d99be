// plctool monitor [--json]: one snapshot of the PLC's state, as text or as JSON.
#pragma once
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "link/monitor_snapshot.h"

namespace plctool {

int MonitorCommand(std::span<const std::string> args, std::string_view conn_error_text,
                   std::ostream& out, std::ostream& err);

// The snapshot as one JSON object: status, relays (the designations of those on), holding
// relays, timers and counters.
std::string SnapshotJson(const plclink::MonitorSnapshot& shot);
// The same as lines of text, as the monitor's screen words it.
std::string SnapshotText(const plclink::MonitorSnapshot& shot);

}  // namespace plctool
