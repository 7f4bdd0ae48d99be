// Serial efficiency of the PLC commands against the virtual PLC in program time: the time the
// wire needs for every character both ways, over the time the command took. A full-size
// download (with and without the PLC's EEPROM write), its upload, and a monitor snapshot with and
// without the 50 ms pause before its release.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "link/link_protocol.h"
#include "link/monitor_snapshot.h"
#include "link/program_codec.h"
#include "link/program_transfer.h"
#include "link_bench_support.h"
#include "platform/pc.h"
#include "plcemu/line_rate.h"
#include "plcemu/virtual_plc.h"
#include "support/quiet_ports.h"

namespace {

using link_bench::BaudIndex;
using link_bench::CountingLine;
using link_bench::FullSizeCode;

// Runs one serial command per pass against a virtual PLC and reports how much of the elapsed
// virtual time the characters on the wire account for. Efficiency takes a rate and a Command,
// builds a fresh machine, line and link, prepares the PLC if needed, then times the command by
// ports.now. CountingLine sits between the link and the PLC and supplies the character count. The
// BM_ functions only choose the Command.
enum class Command { kDownload, kDownloadNoWrite, kUpload, kMonitor, kMonitorNoPause };

void Efficiency(benchmark::State& state, Command command) {
    const auto rate = static_cast<uint32_t>(state.range(0));
    double efficiency = 0;
    for (auto _ : state) {
        plc_test::QuietPorts ports;
        pc::Pc machine(ports.host());
        plcemu::PlcOptions options;
        options.initial_rate = rate;
        if (command == Command::kDownloadNoWrite) options.write_time_us = 0;
        CountingLine line(options);
        const bool download = command == Command::kDownload || command == Command::kDownloadNoWrite;
        machine.com1.attach(&line);
        plclink::LinkState link;
        plclink::SerialLink serial(machine, link);
        serial.InitPort({BaudIndex(rate), 1, 'A'});
        const plclink::Compressed c = plclink::CompressCode(FullSizeCode());
        // Upload and monitor start from a PLC that has been sent the program. Each pass builds a
        // new PLC, so this download is repeated, outside the timed span.
        if (!download) {
            plclink::DownloadProgram(serial, c.words, c.presets);
        }
        // The measured command starts 100 ms of virtual time after the port set-up and any
        // preparing download; the count is reset and the start taken after that, so neither
        // includes them.
        ports.now += 100000;
        line.chars = 0;
        const uint64_t start = ports.now;
        plclink::LinkResult r = plclink::LinkResult::kSuccess;
        if (download) {
            r = plclink::DownloadProgram(serial, c.words, c.presets);
        } else if (command == Command::kUpload) {
            r = plclink::FetchProgram(serial).result;
            // The release is part of the timed upload: its characters and its time both count.
            plclink::SendRelease(serial);
        } else {
            plclink::MonitorSnapshot shot;
            plclink::SnapshotHooks hooks;
            // For kMonitorNoPause the hook stays empty. Otherwise it moves virtual time on by
            // 50000 us, which adds to elapsed without sending anything itself.
            if (command == Command::kMonitor) {
                hooks.blocks_done = [&ports] { ports.idle_until(ports.now + 50000); };
            }
            r = plclink::ReadMonitorSnapshot(serial, shot, hooks);
        }
        // Elapsed is read only after this wait; otherwise characters already counted could lack
        // their wire time.
        serial.WaitTransmitterEmpty();
        if (r != plclink::LinkResult::kSuccess) state.SkipWithError("the command failed");
        const uint64_t elapsed = ports.now - start;
        // Characters worth 900000 us of wire time in a command of 1000000 us give 0.9.
        efficiency = static_cast<double>(plcemu::CharactersUs(line.chars, rate)) /
                     static_cast<double>(elapsed);
    }
    state.counters["efficiency"] = efficiency;
}

void BM_DownloadEfficiency(benchmark::State& s) { Efficiency(s, Command::kDownload); }
void BM_DownloadEfficiencyNoEepromWrite(benchmark::State& s) {
    Efficiency(s, Command::kDownloadNoWrite);
}
void BM_UploadEfficiency(benchmark::State& s) { Efficiency(s, Command::kUpload); }
void BM_MonitorEfficiency(benchmark::State& s) { Efficiency(s, Command::kMonitor); }
void BM_MonitorEfficiencyNoPause(benchmark::State& s) { Efficiency(s, Command::kMonitorNoPause); }

BENCHMARK(BM_DownloadEfficiency)
    ->Arg(9600)
    ->Arg(57600)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DownloadEfficiencyNoEepromWrite)
    ->Arg(9600)
    ->Arg(57600)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UploadEfficiency)->Arg(9600)->Arg(57600)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MonitorEfficiency)
    ->Arg(9600)
    ->Arg(57600)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MonitorEfficiencyNoPause)
    ->Arg(9600)
    ->Arg(57600)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
