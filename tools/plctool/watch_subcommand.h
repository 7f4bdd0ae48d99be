// plctool watch [--json] [--interval-ms MS] [--count N]: the monitor's snapshot read again and
// again, one line per snapshot, until interrupted or N lines are out.
#pragma once
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "link/monitor_snapshot.h"

namespace plctool {

int WatchCommand(std::span<const std::string> args, std::string_view conn_error_text,
                 std::ostream& out, std::ostream& err);

// One snapshot as one line: JSON (the status fields, the designations of every relay, holding
// relay, timer and counter bit that is on, and every timer and counter with a preset or a
// value) or text, with its number and its time in milliseconds after the first read began.
std::string WatchLine(const plclink::MonitorSnapshot& shot, bool json, unsigned number,
                      uint64_t at_ms);

}  // namespace plctool
