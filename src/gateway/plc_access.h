// What the poller asks of the PLC: a monitor snapshot, and run or stop. The serial PLC does it
// on the link; tests and the fuzzer give a PLC of their own.
#pragma once
#include "link/link_result.h"
#include "link/monitor_snapshot.h"

namespace gateway {

class PlcAccess {
public:
    virtual ~PlcAccess() = default;
    virtual plclink::LinkResult ReadSnapshot(plclink::MonitorSnapshot& shot) = 0;
    // 'r' resumes the PLC's program, 'k' stops it.
    virtual plclink::LinkResult RunStop(plclink::PlcCommand command) = 0;
};

}  // namespace gateway
