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
#include "platform/pc.h"
#include "plcemu/line_rate.h"
#include "plcemu/virtual_plc.h"
#include "support/quiet_ports.h"

namespace {

class CountingLine : public pc::SerialLine {
public:
    CountingLine(uint32_t rate, bool eeprom_write) : plc(Options(rate, eeprom_write)) {}
    void configure(uint32_t baud, uint8_t lcr) override { plc.configure(baud, lcr); }
    void transmit(uint8_t byte, uint64_t now_us) override {
        ++chars;
        plc.transmit(byte, now_us);
    }
    std::optional<uint8_t> receive(uint64_t now_us) override {
        const auto b = plc.receive(now_us);
        if (b) ++chars;
        return b;
    }
    std::optional<uint64_t> next_arrival_us() const override { return plc.next_arrival_us(); }
    uint64_t quiet_until_us(uint64_t now_us) const override { return plc.quiet_until_us(now_us); }
    static plcemu::PlcOptions Options(uint32_t rate, bool eeprom_write) {
        plcemu::PlcOptions o;
        o.initial_rate = rate;
        if (!eeprom_write) o.write_time_us = 0;
        return o;
    }
    plcemu::VirtualPlc plc;
    uint64_t chars = 0;
};

uint8_t BaudIndex(uint32_t rate) { return rate == 9600 ? 3 : 6; }

// A program as large as the EEPROM takes: LD and OUT pairs up to 2046 bytes, then END.
std::vector<uint8_t> FullSizeCode() {
    std::vector<uint8_t> code;
    for (int i = 0; i < 1022; ++i) {
        const uint16_t w = static_cast<uint16_t>(0x8700 + i % 1024);
        code.insert(code.end(), {static_cast<uint8_t>(i % 2 ? 4 : 1), static_cast<uint8_t>(w),
                                 static_cast<uint8_t>(w >> 8)});
    }
    code.insert(code.end(), {0, 0, 0});
    return code;
}

enum class Command { kDownload, kDownloadNoWrite, kUpload, kMonitor, kMonitorNoPause };

void Efficiency(benchmark::State& state, Command command) {
    const auto rate = static_cast<uint32_t>(state.range(0));
    double efficiency = 0;
    for (auto _ : state) {
        plc_test::QuietPorts ports;
        pc::Pc machine(ports.host());
        CountingLine line(rate, command != Command::kDownloadNoWrite);
        const bool download = command == Command::kDownload || command == Command::kDownloadNoWrite;
        machine.com1.attach(&line);
        plclink::LinkState link;
        plclink::SerialLink serial(machine, link);
        serial.InitPort({BaudIndex(rate), 1, 'A'});
        const plclink::Compressed c = plclink::CompressCode(FullSizeCode());
        if (!download) {
            plclink::DownloadProgram(serial, c.words, c.presets);
        }
        ports.now += 100000;
        line.chars = 0;
        const uint64_t start = ports.now;
        plclink::LinkResult r = plclink::LinkResult::kSuccess;
        if (download) {
            r = plclink::DownloadProgram(serial, c.words, c.presets);
        } else if (command == Command::kUpload) {
            r = plclink::FetchProgram(serial).result;
            plclink::SendRelease(serial);
        } else {
            plclink::MonitorSnapshot shot;
            plclink::SnapshotHooks hooks;
            if (command == Command::kMonitor) {
                hooks.blocks_done = [&ports] { ports.idle_until(ports.now + 50000); };
            }
            r = plclink::ReadMonitorSnapshot(serial, shot, hooks);
        }
        serial.WaitTransmitterEmpty();
        if (r != plclink::LinkResult::kSuccess) state.SkipWithError("the command failed");
        const uint64_t elapsed = ports.now - start;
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
