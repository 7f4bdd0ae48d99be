// The gateway under load, as a timed tool run: plcemu on a pseudo-terminal at 57600 bit/s with
// a running program, plcgate between it and N libmodbus clients that each poll every period.
// Every request must be answered (values or exception 0Bh; a time-out is a hang), the 99th
// percentile of the latency must stay under the snapshot period plus 100 ms, and plcgate's
// resident memory must stay flat. Exit status 1 when one of them does not hold.
//
//   gateway_load [--seconds S] [--clients N] [--period-ms MS]   (60, 50, 100; 10 s for short)
#include <arpa/inet.h>
#include <fcntl.h>
#include <modbus/modbus.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/free_port.h"

// Handed to posix_spawn so that the children inherit this process's environment; POSIX leaves its
// declaration to the program.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
// The folder of the built programs, set by the build as a macro that must expand to a string
// literal.
const std::string kBin = PLCDESK_BIN_DIR;

// Starts a program with empty input and its two outputs sent to files, and returns its pid or -1.
// The arguments are taken by value because posix_spawn wants writable char pointers, which point
// into this copy. args[0] must be a path, as posix_spawn does not search PATH.
pid_t Spawn(std::vector<std::string> args, const std::string& out, const std::string& err) {
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0].c_str(), &fa, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    return pid;
}

// A file that does not exist yet reads as an empty string, which WaitFor relies on while a child
// is still starting.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Reads the whole file again every 50 ms until the text turns up, and gives false once the time is
// over. It does not watch the process itself, so a child that dies early still costs the full
// wait.
bool WaitFor(const std::string& path, const std::string& text, int seconds) {
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < end) {
        if (ReadAll(path).find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Looks for the line of /proc status that begins with VmRSS: and reads the number after those 6
// characters; atol skips the blanks and stops at the unit. Gives -1 when there is no such line, as
// for a process that has gone.
long RssKb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string l; std::getline(in, l);) {
        if (l.rfind("VmRSS:", 0) == 0) return std::atol(l.c_str() + 6);
    }
    return -1;
}

// Shared by all client threads, which change it only under mu; main reads it without the lock once
// they are joined. Each request adds one latency and one count, while a client that cannot connect
// at the start adds to other alone.
struct Tally {
    std::mutex mu;
    std::vector<uint32_t> latency_us;
    long values = 0, target_failed = 0, hangs = 0, other = 0;
};

// The body of one client thread: a connection of its own, and requests until the common end time.
// A request begun just before the end is still finished, so the thread can outlast it by up to the
// 5 s response time-out or more.
void Poll(int port, int period_ms, Clock::time_point end, Tally& t) {
    modbus_t* ctx = modbus_new_tcp("127.0.0.1", port);
    modbus_set_response_timeout(ctx, 5, 0);
    modbus_set_slave(ctx, 1);
    if (modbus_connect(ctx) != 0) {
        std::lock_guard lock(t.mu);
        t.other += 1;
        modbus_free(ctx);
        return;
    }
    // libmodbus stores one byte for each bit read, so the buffer needs as many bytes as bits are
    // asked for.
    uint8_t bits[1216];
    uint16_t regs[125];
    auto next = Clock::now();
    for (int i = 0; Clock::now() < end; ++i) {
        const auto start = Clock::now();
        // Even passes read registers and odd ones read bits, so both kinds of request load the
        // gateway equally.
        const int rc = i % 2 ? modbus_read_input_bits(ctx, 0, 1216, bits)
                             : modbus_read_input_registers(ctx, 200, 65, regs);
        // Kept at once, because the calls that follow may change errno before it is examined.
        const int err = errno;
        const auto us = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
        {
            std::lock_guard lock(t.mu);
            t.latency_us.push_back(static_cast<uint32_t>(us.count()));
            if (rc >= 0) {
                t.values += 1;
            } else if (err == EMBXGTAR) {
                // Exception 0Bh means that the gateway answered but the device behind it did not;
                // this counts as an answer and does not fail the run.
                t.target_failed += 1;
            } else if (err == ETIMEDOUT) {
                t.hangs += 1;
            } else {
                t.other += 1;
            }
        }
        if (rc < 0 && err != EMBXGTAR) {  // a broken connection: connect again
            // After an exception reply the connection is still in step and is kept. After a
            // time-out a late reply could be taken for the answer to the next request, so the
            // socket is replaced.
            modbus_close(ctx);
            modbus_connect(ctx);
        }
        // The due time moves on from the last due time, not from now, so slow replies do not lower
        // the request rate. With a period of 100 ms and a first reply after 250 ms, the turns due
        // at 100 and 200 ms follow at once, and the client is back in step at 300 ms.
        next += std::chrono::milliseconds(period_ms);
        std::this_thread::sleep_until(next);
    }
    modbus_close(ctx);
    modbus_free(ctx);
}

}  // namespace

// Starts the emulator, loads a program into it, starts the gateway on the same line, runs the
// clients while sampling the gateway's memory, then stops both and judges the figures. Exit status
// 2 means that the set-up failed and nothing was measured.
int main(int argc, char** argv) {
    int seconds = 60, clients = 50, period_ms = 100;
    // Options come in pairs of name and value; a last name without a value and unknown names are
    // ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        const int v = std::atoi(argv[i + 1]);
        if (a == "--seconds") seconds = v;
        if (a == "--clients") clients = v;
        if (a == "--period-ms") period_ms = v;
    }
    // The pid in the name keeps runs at the same time apart.
    const fs::path dir = fs::temp_directory_path() / ("gateway-load-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string link = (dir / "plc").string();
    const pid_t plc = Spawn({kBin + "/plcemu", "--link", link, "--baud", "57600", "--address", "A",
                             "--on", "0001", "--on", "0002"},
                            (dir / "plc.out").string(), (dir / "plc.err").string());
    if (plc < 0 || !WaitFor((dir / "plc.out").string(), "ready", 10)) {
        std::fprintf(stderr, "gateway_load: plcemu did not start\n");
        return 2;
    }
    // LD 0001, TIM 07 preset 50, LD TIM07, OUT 0100, LD 0002, OUT 0101, END.
    std::ofstream(dir / "LOAD.cod", std::ios::binary) << std::string(
        "\x01\x01\x87\x87\x32\x00\x01\x47\x8c\x04\x40\x87\x01\x02\x87\x04\x41"
        "\x87\x00\x00\x00",
        21);
    // The cd lets plctool find LOAD.cod by its bare name, and the quotes hold paths with blanks
    // together. The download must be over before plcgate is started on the same link.
    const std::string download = "cd '" + dir.string() + "' && '" + kBin +
                                 "/plctool' download LOAD --port '" + link +
                                 "' --baud 57600 --address A >/dev/null";
    if (std::system(download.c_str()) != 0) {
        std::fprintf(stderr, "gateway_load: the download failed\n");
        kill(plc, SIGTERM);
        return 2;
    }
    const int port = plc_test::FreePort();
    const pid_t gate = Spawn({kBin + "/plcgate", "--port", link, "--baud", "57600", "--address",
                              "A", "--listen", "127.0.0.1:" + std::to_string(port), "--stats"},
                             (dir / "gate.out").string(), (dir / "gate.err").string());
    // The clients start only after plcgate has reported the PLC, so its start-up does not count in
    // the latencies.
    if (gate < 0 || !WaitFor((dir / "gate.err").string(), "PLC answering", 10)) {
        std::fprintf(stderr, "gateway_load: plcgate did not start\n%s",
                     ReadAll((dir / "gate.err").string()).c_str());
        kill(plc, SIGTERM);
        return 2;
    }

    Tally tally;
    const auto start = Clock::now();
    const auto end = start + std::chrono::seconds(seconds);
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        // std::thread copies its arguments, and a Tally cannot be copied because of its mutex,
        // hence std::ref. The join below keeps tally alive for as long as the threads use it.
        threads.emplace_back(Poll, port, period_ms, end, std::ref(tally));
    }
    // Resident memory once the clients are in, then every 5 s.
    std::this_thread::sleep_for(std::chrono::seconds(std::min(2, seconds)));
    const long rss_first = RssKb(gate);
    long rss_max = rss_first, rss_last = rss_first;
    // Sleeps only if the whole 5 s fit before the end. A 10 s run samples at about 2 and 7 s; a 60
    // s run goes on to about 57 s.
    while (Clock::now() + std::chrono::seconds(5) < end) {
        std::this_thread::sleep_for(std::chrono::seconds(5));
        rss_last = RssKb(gate);
        rss_max = std::max(rss_max, rss_last);
    }
    for (auto& t : threads) t.join();
    // Has to be read before the SIGTERM, while the process still has memory to report.
    rss_last = RssKb(gate);
    kill(gate, SIGTERM);
    // Waiting for the exit makes sure that gate.out holds all that plcgate writes while stopping
    // before it is read below.
    waitpid(gate, nullptr, 0);
    kill(plc, SIGTERM);
    waitpid(plc, nullptr, 0);

    const std::string stats = ReadAll((dir / "gate.out").string());
    unsigned long snapshots = 0;
    // Expects the count at the very start of the output. If the text differs, snapshots stays 0
    // and the run fails at the check below.
    std::sscanf(stats.c_str(), "snapshots %lu", &snapshots);
    // The mean over the planned run time: 300 snapshots in 60 s give 200 ms.
    const double period_ms_measured =
        snapshots ? 1000.0 * seconds / static_cast<double>(snapshots) : 0.0;
    std::vector<uint32_t>& l = tally.latency_us;
    std::sort(l.begin(), l.end());
    // Needs the latencies sorted. The rank is cut to a whole number and held within the list: with
    // 50 samples, 0.99 gives 49.5 and so the last one, index 49. Microseconds become milliseconds,
    // and an empty list gives 0.
    auto pct = [&l](double q) {
        return l.empty() ? 0.0
                         : l[std::min(l.size() - 1, static_cast<size_t>(q * l.size()))] / 1000.0;
    };
    const double p99 = pct(0.99);
    std::printf("%d clients every %d ms for %d s\n", clients, period_ms, seconds);
    std::printf("requests %zu: values %ld, exception 0Bh %ld, hangs %ld, other failures %ld\n",
                l.size(), tally.values, tally.target_failed, tally.hangs, tally.other);
    std::printf("latency p50 %.1f ms, p90 %.1f ms, p99 %.1f ms, max %.1f ms\n", pct(0.5), pct(0.9),
                p99, l.empty() ? 0.0 : l.back() / 1000.0);
    std::printf("snapshot period %.0f ms (%lu snapshots)\n", period_ms_measured, snapshots);
    std::printf("plcgate resident memory: %ld kB after 2 s, %ld kB at most, %ld kB at the end\n",
                rss_first, rss_max, rss_last);
    std::printf("plcgate --stats:\n%s", stats.c_str());
    // What plcgate said about the PLC and its line (the clients' lines left out).
    std::istringstream log(ReadAll((dir / "gate.err").string()));
    for (std::string l; std::getline(log, l);) {
        if (l.find("client ") == std::string::npos) std::printf("%s\n", l.c_str());
    }
    fs::remove_all(dir);

    bool ok = true;
    if (tally.hangs || tally.other) {
        std::printf("FAIL: %ld requests were not answered\n", tally.hangs + tally.other);
        ok = false;
    }
    // With a measured period of 200 ms the 99th percentile must stay below 300 ms. Without
    // snapshots there is no period to compare with, so that fails by itself.
    if (snapshots == 0 || p99 >= period_ms_measured + 100.0) {
        std::printf("FAIL: p99 %.1f ms is not under the snapshot period plus 100 ms\n", p99);
        ok = false;
    }
    // Flat: no growth beyond a little slack for allocator pages after the first 2 s.
    if (rss_last > rss_first + 1024) {
        std::printf("FAIL: resident memory grew by %ld kB\n", rss_last - rss_first);
        ok = false;
    }
    std::printf(ok ? "PASS\n" : "");
    return ok ? 0 : 1;
}
