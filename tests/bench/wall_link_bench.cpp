// Serial efficiency in wall time: the workbench's link on a pseudo-terminal against the virtual
// PLC run by plcemu's own runner in a thread, as plctool (the headless host) and plcdesk's window
// (its link wait pacer, without the window) run it. Efficiency is the time the wire needs for
// every character both ways over the wall time the command took. A full-size download without
// the EEPROM write, its upload, and a monitor snapshot with its 50 ms pause.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "host/headless_host.h"
#include "host/link_wait_pacing.h"
#include "link/link_protocol.h"
#include "link/monitor_snapshot.h"
#include "link/program_codec.h"
#include "link/program_transfer.h"
#include "link_bench_support.h"
#include "platform/pc.h"
#include "plcemu/line_rate.h"
#include "plcemu/pty_port.h"
#include "plcemu/pty_runner.h"
#include "plcemu/virtual_plc.h"
#include "serialdev/tty_serial_line.h"
#include "support/quiet_ports.h"

namespace {

using link_bench::FullSizeCode;

// Measures how much of a command's wall time the characters on the wire fill, with the link and
// the PLC in separate threads joined by a pseudo-terminal. PtyPlc runs the PLC and counts
// characters; WallEfficiency opens its device, attaches it to a machine of either the headless
// host or WindowClockPorts, prepares the PLC, and times one command. WallUs, the steady clock in
// microseconds, gives both ends of that span, whichever host runs the link.
uint64_t WallUs() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

// plcemu's PLC on a pseudo-terminal in a thread, counting the characters both ways.
class PtyPlc {
public:
    PtyPlc() : plc_(Options()) {
        // Opened at 9600 for every benchmark; the rate under test goes to InitPort later, as an
        // index.
        port_.open(9600);
        if (pipe(quit_) != 0) quit_[0] = quit_[1] = -1;
        plcemu::RunnerHooks hooks;
        hooks.byte_in = [this](uint8_t, uint64_t, uint32_t) { ++chars; };
        hooks.byte_out = [this](uint8_t, uint64_t) { ++chars; };
        runner_ = std::make_unique<plcemu::PtyRunner>(plc_, port_, hooks);
        // Started last, since the thread uses the runner, the port, the PLC and the pipe.
        thread_ = std::thread([this] { runner_->run(-1, quit_[0]); });
    }
    // The byte on the pipe tells run() to end and join() waits for it, so the pipe is closed and
    // the members are destroyed only when the thread no longer uses them.
    ~PtyPlc() {
        const char q = 'q';
        (void)!write(quit_[1], &q, 1);
        thread_.join();
        ::close(quit_[0]);
        ::close(quit_[1]);
    }
    const std::string& device() const { return port_.slave_name(); }
    // Raised in the runner's hooks while the benchmark's thread reads and resets it, hence atomic.
    std::atomic<uint64_t> chars{0};

private:
    static plcemu::PlcOptions Options() {
        plcemu::PlcOptions o;
        o.real_time = true;
        o.turnaround_us = 0;  // as plcemu's command line sets it
        // Applies to every command here, so the download figures hold no EEPROM write time.
        o.write_time_us = 0;
        return o;
    }
    plcemu::VirtualPlc plc_;
    plcemu::PtyPort port_;
    int quit_[2] = {-1, -1};
    std::unique_ptr<plcemu::PtyRunner> runner_;
    std::thread thread_;
};

// The window host's clock without the window: real time, link waits through its pacer.
class WindowClockPorts : public plc_test::QuietPorts {
public:
    uint64_t now_us() override { return WallUs() - start_; }
    void idle_until(uint64_t t_us) override {
        const uint64_t now = now_us();
        // The test also keeps the unsigned subtraction from wrapping when t_us has already passed.
        if (t_us > now) std::this_thread::sleep_for(std::chrono::microseconds(t_us - now));
    }
    void serial_wait(pc::SerialLine& line, const pc::SerialWait& wait) override {
        pacer_.poll(line, wait.starts, wait_, wait.tx_empty_us);
    }

private:
    uint64_t start_ = WallUs();
    host::LinkWaitPacer pacer_;
    // The clock callable captures this, so the object has to stay at its address; WallEfficiency
    // holds it by unique_ptr.
    host::RealTimeWait wait_{
        [this] { return now_us(); }, [] {},
        [](uint64_t us) { std::this_thread::sleep_for(std::chrono::microseconds(us)); }};
};

enum class Command { kDownload, kUpload, kMonitor };

void WallEfficiency(benchmark::State& state, Command command, bool window) {
    const auto rate = static_cast<uint32_t>(state.range(0));
    const uint8_t baud_index = rate == 9600 ? 3 : 6;
    const plclink::Compressed c = plclink::CompressCode(FullSizeCode());
    double efficiency = 0;
    for (auto _ : state) {
        // Declared first and so destroyed last: the PLC's thread and its pseudo-terminal outlive
        // the device and the machine that use them.
        PtyPlc plc;
        serialdev::TtySerialLine device("COM1", plc.device());
        std::unique_ptr<host::HeadlessHost> headless;
        std::unique_ptr<WindowClockPorts> window_ports;
        std::unique_ptr<pc::Pc> window_pc;
        pc::Pc* machine = nullptr;
        // Points at whichever host was built, so the monitor's pause hook is the same code for
        // both.
        pc::Clock* clock = nullptr;
        if (window) {
            window_ports = std::make_unique<WindowClockPorts>();
            window_pc = std::make_unique<pc::Pc>(window_ports->host());
            machine = window_pc.get();
            clock = window_ports.get();
        } else {
            headless = std::make_unique<host::HeadlessHost>(host::HeadlessOptions{});
            machine = &headless->pc();
            clock = headless.get();
        }
        machine->com1.attach(&device);
        plclink::LinkState link;
        plclink::SerialLink serial(*machine, link);
        serial.InitPort({baud_index, 1, 'A'});
        if (command != Command::kDownload) plclink::DownloadProgram(serial, c.words, c.presets);
        // The pause and the second InitPort come before the start is taken, so neither they nor
        // the preparing download add to the measured time.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        serial.InitPort({baud_index, 1, 'A'});
        plc.chars = 0;
        const uint64_t start = WallUs();
        plclink::LinkResult r = plclink::LinkResult::kSuccess;
        if (command == Command::kDownload) {
            r = plclink::DownloadProgram(serial, c.words, c.presets);
        } else if (command == Command::kUpload) {
            r = plclink::FetchProgram(serial).result;
            plclink::SendRelease(serial);
        } else {
            plclink::MonitorSnapshot shot;
            plclink::SnapshotHooks hooks;
            hooks.blocks_done = [clock] { clock->idle_until(clock->now_us() + 50000); };
            r = plclink::ReadMonitorSnapshot(serial, shot, hooks);
        }
        serial.WaitTransmitterEmpty();
        // Taken before the settling loop, whose sleeps would otherwise count as command time.
        const uint64_t sent_by = WallUs();
        // The last characters the workbench sent may still be on their way to the PLC.
        const uint64_t settle = WallUs() + 500000;
        uint64_t counted = plc.chars;
        // Ends when a 20 ms sleep brings no new character, or once 500 ms are over. With 3000
        // counted and 3012 after the sleep it goes round again; with 3012 the second time it
        // stops.
        while (WallUs() < settle) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (plc.chars == counted) break;
            counted = plc.chars;
        }
        machine->com1.attach(nullptr);
        if (r != plclink::LinkResult::kSuccess) state.SkipWithError("the command failed");
        const uint64_t elapsed = sent_by - start;
        // Manual time is in seconds, hence the division; it covers the command alone, not the
        // set-up.
        state.SetIterationTime(static_cast<double>(elapsed) / 1e6);
        efficiency =
            static_cast<double>(plcemu::CharactersUs(counted, rate)) / static_cast<double>(elapsed);
    }
    state.counters["efficiency"] = efficiency;
}

void BM_WallDownloadNoEepromWrite(benchmark::State& s) {
    WallEfficiency(s, Command::kDownload, false);
}
void BM_WallUpload(benchmark::State& s) { WallEfficiency(s, Command::kUpload, false); }
void BM_WallMonitor(benchmark::State& s) { WallEfficiency(s, Command::kMonitor, false); }
void BM_WallWindowDownloadNoEepromWrite(benchmark::State& s) {
    WallEfficiency(s, Command::kDownload, true);
}
void BM_WallWindowUpload(benchmark::State& s) { WallEfficiency(s, Command::kUpload, true); }
void BM_WallWindowMonitor(benchmark::State& s) { WallEfficiency(s, Command::kMonitor, true); }

// One iteration per rate, since each pass overwrites efficiency. UseManualTime makes the library
// report the value given to SetIterationTime.
#define WALL_BENCH(name)                                                          \
    BENCHMARK(name)->Arg(9600)->Arg(57600)->Iterations(1)->UseManualTime()->Unit( \
        benchmark::kMillisecond)
WALL_BENCH(BM_WallDownloadNoEepromWrite);
WALL_BENCH(BM_WallUpload);
WALL_BENCH(BM_WallMonitor);
WALL_BENCH(BM_WallWindowDownloadNoEepromWrite);
WALL_BENCH(BM_WallWindowUpload);
WALL_BENCH(BM_WallWindowMonitor);

}  // namespace
