// The watch mode's refreshes per second against the wire limit: monitor snapshots read back to
// back, as the mode reads them (its look between the bytes counted), from the built plcemu on a
// pseudo-terminal, in wall time. The limit is one snapshot's characters both ways at the
// rate's character time, counted once against the virtual PLC in program time.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "host/headless_host.h"
#include "link/monitor_snapshot.h"
#include "link_bench_support.h"
#include "platform/pc.h"
#include "plcemu/line_rate.h"
#include "plcemu/virtual_plc.h"
#include "serialdev/tty_serial_line.h"
#include "support/quiet_ports.h"
#include "support/temp_dir.h"

extern char** environ;

namespace {

using link_bench::BaudIndex;
using link_bench::CountingLine;

// Characters of one snapshot, both ways together.
uint64_t SnapshotCharacters() {
    plc_test::QuietPorts ports;
    pc::Pc machine(ports.host());
    CountingLine line;
    machine.com1.attach(&line);
    plclink::LinkState link;
    plclink::SerialLink serial(machine, link);
    serial.InitPort({BaudIndex(9600), 1, 'A'});
    plclink::MonitorSnapshot shot;
    plclink::ReadMonitorSnapshot(serial, shot);
    serial.WaitTransmitterEmpty();
    return line.chars;
}

// plcemu on a pty linked at path, until destroyed.
class Plcemu {
public:
    explicit Plcemu(const std::string& path) {
        std::string exe = std::string(PLCDESK_BIN_DIR) + "/plcemu";
        std::string link = "--link";
        std::string at = path;
        char* argv[] = {exe.data(), link.data(), at.data(), nullptr};
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
        ok_ = posix_spawn(&pid_, exe.c_str(), &fa, nullptr, argv, environ) == 0;
        posix_spawn_file_actions_destroy(&fa);
        for (int i = 0; ok_ && i < 500 && access(path.c_str(), F_OK) != 0; ++i) usleep(10000);
    }
    ~Plcemu() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool ok() const { return ok_; }

private:
    pid_t pid_ = -1;
    bool ok_ = false;
};

void BM_WatchRefreshes(benchmark::State& state) {
    const auto rate = static_cast<uint32_t>(state.range(0));
    const int snapshots = rate == 9600 ? 3 : 10;
    const double wire_limit =
        1e6 / static_cast<double>(plcemu::CharactersUs(SnapshotCharacters(), rate));
    plc_test::TempDir dir;
    const std::string path = dir / "plc";
    Plcemu emu(path);
    if (!emu.ok()) {
        state.SkipWithError("plcemu did not start");
        return;
    }
    double per_second = 0;
    for (auto _ : state) {
        host::HeadlessHost machine(host::HeadlessOptions{});
        serialdev::TtySerialLine device("COM1", path);
        machine.pc().com1.attach(&device);
        plclink::LinkState link;
        plclink::SerialLink line(machine.pc(), link);
        line.InitPort({BaudIndex(rate), 1, 'A'});
        // The headless host ends a program whose key script is used up at its next key look:
        // the hook only counts here.
        uint64_t looks = 0;
        line.set_wait_hook([&looks] { ++looks; });
        plclink::MonitorSnapshot shot;
        if (plclink::ReadMonitorSnapshot(line, shot) != plclink::LinkResult::kSuccess) {
            state.SkipWithError("the first snapshot failed");
            break;
        }
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < snapshots; ++i) {
            if (const plclink::LinkResult r = plclink::ReadMonitorSnapshot(line, shot);
                r != plclink::LinkResult::kSuccess) {
                state.SkipWithError(("snapshot " + std::to_string(i + 1) + " failed: result " +
                                     std::to_string(static_cast<int>(r)))
                                        .c_str());
                break;
            }
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        per_second = snapshots / took.count();
        state.counters["looks_per_snapshot"] = static_cast<double>(looks) / (snapshots + 1);
        machine.pc().com1.attach(nullptr);
    }
    state.counters["refreshes_per_s"] = per_second;
    state.counters["wire_limit_per_s"] = wire_limit;
    state.counters["of_limit"] = per_second / wire_limit;
}

BENCHMARK(BM_WatchRefreshes)
    ->Arg(9600)
    ->Arg(57600)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
