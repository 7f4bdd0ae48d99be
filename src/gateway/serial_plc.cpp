#include "gateway/serial_plc.h"

#include <algorithm>

#include "link/monitor_snapshot.h"
#include "link/program_transfer.h"
#include "link/serial_port.h"
#include "platform/pc.h"
#include "serialdev/tty_serial_line.h"
#include "serialdev/wire_pacing.h"

namespace gateway {

namespace {

// The stand-in PC's surroundings: program time that jumps over waits, except that while the
// link waits on the device it may not run ahead of the wall clock. No keys, sound or screen.
class LineHost final : public pc::Clock,
                       public pc::KeySource,
                       public pc::SoundSink,
                       public pc::EventLog,
                       public pc::ChildHooks {
public:
    uint64_t now_us() override { return now_us_; }
    void idle_until(uint64_t t_us) override { now_us_ = std::max(now_us_, t_us); }
    void serial_wait(pc::SerialLine& line, const pc::SerialWait& wait) override {
        const uint64_t before = now_us_;
        idle_until(wait.until_us);
        wire_.wait(line, wait, before, now_us_);
    }
    void on_keyboard_look(bool) override {}
    void speaker(uint64_t, unsigned) override {}
    void text(int, int, int, std::string_view) override {}
    void message(std::string_view) override {}
    void child_starting(std::vector<std::string>&) override {}
    void child_ended() override {}

    pc::HostPorts ports() { return {*this, *this, *this, *this, *this}; }

private:
    uint64_t now_us_ = 0;
    serialdev::WirePacing wire_;
};

}  // namespace

struct SerialPlc::Machine {
    Machine(const std::string& device, const std::string& setting, const plclink::LinkSettings& s,
            UsableChanged changed)
        : settings(s), tty("COM1", device), pc(host.ports()), line(pc, state) {
        // A device that is not usable is tried again at every command: only its changes are
        // told, with the first problem's reason.
        tty.set_problem_report(
            [this, changed](serialdev::DeviceProblem, const std::string& why) {
                if (usable && changed) changed(false, why);
                usable = false;
            },
            setting);
        tty.set_state_watch([this, changed](const std::string& state) {
            if (state.empty() && !usable && changed) changed(true, "");
            if (state.empty()) usable = true;
        });
        pc.com1.attach(&tty);
    }
    ~Machine() { pc.com1.attach(nullptr); }

    plclink::LinkSettings settings;
    LineHost host;
    bool usable = true;  // as last told; the first failure is told
    serialdev::TtySerialLine tty;
    pc::Pc pc;
    plclink::LinkState state;
    plclink::SerialLink line;
};

SerialPlc::SerialPlc(const std::string& device, const std::string& setting,
                     const plclink::LinkSettings& settings, UsableChanged device_changed)
    : m_(std::make_unique<Machine>(device, setting, settings, std::move(device_changed))) {
    // The device is COM1 of the stand-in PC, whatever port plc.h51 names.
    m_->settings.com_port = 1;
}

SerialPlc::~SerialPlc() = default;

plclink::LinkResult SerialPlc::ReadSnapshot(plclink::MonitorSnapshot& shot) {
    m_->line.InitPort(m_->settings);
    return plclink::ReadMonitorSnapshot(m_->line, shot);
}

plclink::LinkResult SerialPlc::RunStop(plclink::PlcCommand command) {
    m_->line.InitPort(m_->settings);
    return plclink::RunStopCommand(m_->line, command);
}

}  // namespace gateway
