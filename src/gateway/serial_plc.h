// The PLC on a host serial device, reached by the workbench's own link code: a stand-in PC
// whose COM1 is the device, run in program time that waits for the wall clock whenever it
// waits for the line, so time-outs last what they say.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "gateway/plc_access.h"
#include "link/link_settings.h"

namespace gateway {

class SerialPlc final : public PlcAccess {
public:
    // usable(false, why) when the device stops being usable, usable(true, "") when it opens
    // again: each change told once, never at every try in between.
    using UsableChanged = std::function<void(bool usable, const std::string& why)>;

    // setting: where the user named the device (--port, PLCDESK_COM1), which advice names.
    SerialPlc(const std::string& device, const std::string& setting,
              const plclink::LinkSettings& settings, UsableChanged device_changed);
    ~SerialPlc() override;

    // Each command programs the port first, which also opens a device that was gone.
    plclink::LinkResult ReadSnapshot(plclink::MonitorSnapshot& shot) override;
    plclink::LinkResult RunStop(plclink::PlcCommand command) override;

private:
    struct Machine;
    std::unique_ptr<Machine> m_;
};

}  // namespace gateway
