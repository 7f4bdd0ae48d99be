// The honest wire of plcemu: a 4 KB burst each way through its pseudo-terminal, timed against
// the wire time at the rate the other side set. error_pct is how far the burst's real duration
// is from 4095 character times (first byte to last); it should stay within 1 %.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>
#include <vector>

#include "plcemu/line_rate.h"
#include "plcemu/pty_port.h"
#include "plcemu/pty_runner.h"
#include "plcemu/virtual_plc.h"

namespace {

constexpr size_t kBurst = 4096;

double NowS() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A virtual PLC on its own pseudo-terminal, run in a thread; the far end opened at rate.
class PtyPlc {
public:
    PtyPlc(uint32_t rate, bool babble) : plc_(Options(babble)) {
        port_.open(rate);
        fd_ = ::open(port_.slave_name().c_str(), O_RDWR | O_NOCTTY);
        termios t{};
        tcgetattr(fd_, &t);
        cfmakeraw(&t);
        cfsetispeed(&t, plcemu::SpeedOfRate(rate));
        cfsetospeed(&t, plcemu::SpeedOfRate(rate));
        tcsetattr(fd_, TCSANOW, &t);
        if (pipe(quit_) != 0) quit_[0] = quit_[1] = -1;
        plcemu::RunnerHooks hooks;
        hooks.byte_in = [this](uint8_t, uint64_t, uint32_t) {
            std::lock_guard<std::mutex> lock(mu_);
            arrivals_.push_back(NowS());
        };
        runner_ = std::make_unique<plcemu::PtyRunner>(plc_, port_, hooks);
        thread_ = std::thread([this] { runner_->run(-1, quit_[0]); });
    }
    ~PtyPlc() {
        const char q = 'q';
        (void)!write(quit_[1], &q, 1);
        thread_.join();
        ::close(fd_);
        ::close(quit_[0]);
        ::close(quit_[1]);
    }
    int fd() const { return fd_; }
    std::vector<double> arrivals() {
        std::lock_guard<std::mutex> lock(mu_);
        return arrivals_;
    }

private:
    static plcemu::PlcOptions Options(bool babble) {
        plcemu::PlcOptions o;
        o.real_time = true;
        o.turnaround_us = 0;  // as plcemu's command line sets it
        if (babble) o.faults.push_back(*plcemu::ParseFault("endless@select").spec);
        return o;
    }

    plcemu::VirtualPlc plc_;
    plcemu::PtyPort port_;
    int fd_ = -1;
    int quit_[2] = {-1, -1};
    std::mutex mu_;
    std::vector<double> arrivals_;
    std::unique_ptr<plcemu::PtyRunner> runner_;
    std::thread thread_;
};

void Report(benchmark::State& state, double elapsed_s, uint32_t rate) {
    const double wire_s = static_cast<double>(plcemu::CharactersUs(kBurst - 1, rate)) / 1e6;
    state.SetIterationTime(elapsed_s);
    state.counters["wire_ms"] = wire_s * 1000;
    state.counters["error_pct"] = 100.0 * (elapsed_s - wire_s) / wire_s;
}

// From the PLC to the workbench: an endless answer, read until 4 KB have come.
void BM_PlcemuBurstOut(benchmark::State& state) {
    const auto rate = static_cast<uint32_t>(state.range(0));
    for (auto _ : state) {
        PtyPlc plc(rate, true);
        (void)!write(plc.fd(), "#A\n", 3);
        size_t got = 0;
        double first = 0, last = 0;
        char buf[512];
        while (got < kBurst) {
            const ssize_t n = read(plc.fd(), buf, std::min(sizeof buf, kBurst - got));
            if (n <= 0) break;
            if (got == 0) first = NowS();
            got += static_cast<size_t>(n);
            last = NowS();
        }
        // The first read took one byte or more; its time counts as the first byte's.
        Report(state, last - first, rate);
        (void)!write(plc.fd(), "#\xF4\n", 3);
    }
}

// From the workbench to the PLC: 4 KB written at once, timed as the PLC takes the bytes.
void BM_PlcemuBurstIn(benchmark::State& state) {
    const auto rate = static_cast<uint32_t>(state.range(0));
    for (auto _ : state) {
        PtyPlc plc(rate, false);
        std::vector<char> burst(kBurst, 'x');
        burst.back() = '\n';
        (void)!write(plc.fd(), burst.data(), burst.size());
        const double wire_s = static_cast<double>(plcemu::CharactersUs(kBurst, rate)) / 1e6;
        std::this_thread::sleep_for(std::chrono::duration<double>(wire_s + 0.3));
        const auto arrivals = plc.arrivals();
        if (arrivals.size() != kBurst) {
            state.SkipWithError("not every byte reached the PLC");
            return;
        }
        Report(state, arrivals.back() - arrivals.front(), rate);
    }
}

}  // namespace

BENCHMARK(BM_PlcemuBurstOut)
    ->Arg(9600)
    ->Arg(57600)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlcemuBurstIn)
    ->Arg(9600)
    ->Arg(57600)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
