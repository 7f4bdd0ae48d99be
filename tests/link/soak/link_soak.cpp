// The link soak: plcdesk's link commands and plctool's (download, upload, run, stop, monitor,
// watch)
// against plcemu on a pseudo-terminal, transaction after transaction, with faults from plcemu's
// fault table and line rates drawn at random for every round (a fresh plcemu per round). Every
// transaction must end with a link result within its bound; no code file is half-written or
// lost (each is compared after every step); no pending or temporary file, file descriptor or
// child process is left; plcemu's resident memory stays flat over a round.
//   link_soak [--transactions=N] [--lanes=K] [--seed=S]
// Lanes run side by side, each with its own plcemu and folder. Exit status 0 when every check
// held; the figures go to standard output, each failure to standard error.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "link/link_result.h"
#include "link/monitor_texts.h"
#include "plcemu/plcemu_options.h"
#include "support/temp_dir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string kBin = PLCDESK_BIN_DIR;
// The longest a transaction may take: the link's own time-outs are a few seconds, a delayed
// answer adds five.
constexpr auto kBound = std::chrono::seconds(25);
// plcemu's resident memory may grow by this much over a round (its buffers warming up).
constexpr long kRssSlackKb = 2048;
// Rates of the link settings (BaudNames), and their index in plc.h51.
constexpr std::array<int, 7> kRates = {1200, 2400, 4800, 9600, 19200, 28800, 57600};
constexpr int kFirstRate = 3;  // rounds draw from 9600 up: slower rates only stretch the run
constexpr uint32_t kBaudOffset = 9;

const char* const kFaultKinds[] = {"none",    "cut",  "delay1500", "digit", "nonhex", "odd",
                                   "length",  "long", "endless",   "crlf",  "nul3",   "stale",
                                   "address", "echo", "eE",        "eX",    "baud"};
const char* const kFaultSteps[] = {"any",  "select", "echo",   "block", "write",
                                   "line", "status", "mblock", "stop",  "resume"};

// Two programs to send: LD 0001, OUT 0100, END and LD 0002, AND NOT 0003, OUT 0101, END.
const std::string kProgramA("\x01\x01\x87\x04\x40\x87\x00\x00\x00", 9);
const std::string kProgramB("\x01\x02\x87\x09\x03\x87\x04\x41\x87\x00\x00\x00", 12);

// What a lane's folder may hold between transactions, in lower case.
const char* const kExpectedNames[] = {"plc.h51", "a.cod", "b.cod", "up.cod", "dn.cod"};

std::mutex report_mutex;
std::atomic<int> failures{0};

struct Figures {
    long transactions = 0;
    std::map<std::string, long> results;  // "tool download 0", "desk upload fail", ...
    std::map<std::string, double> slowest;
    long rss_growth_kb = 0;
    long rounds = 0;
};

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The file of that name in any case (the programs look names up so); nothing when there is none.
std::optional<std::string> ReadIfThere(const fs::path& dir, const std::string& name) {
    for (const auto& e : fs::directory_iterator(dir)) {
        if (Lower(e.path().filename()) == Lower(name)) return Read(e.path());
    }
    return std::nullopt;
}

int CountEntries(const fs::path& dir) {
    std::error_code ec;
    int n = 0;
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        ++n;
    }
    return n;
}

long RssKb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("VmRSS:")) return std::atol(line.c_str() + 6);
    }
    return -1;
}

// Processes whose parent is this one: plcemu of the lanes only, between transactions.
int Children() {
    const std::string me = std::to_string(::getpid());
    int n = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("/proc", ec)) {
        const std::string name = e.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string stat = Read(e.path() / "stat");
        const size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        // pid (comm) state ppid ...
        char state = 0;
        int ppid = 0;
        if (std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &ppid) == 2 &&
            std::to_string(ppid) == me) {
            ++n;
        }
    }
    return n;
}

class Lane {
public:
    Lane(int number, uint32_t seed, long quota) : number_(number), rng_(seed), quota_(quota) {}

    void Run() {
        fs::create_directories(work_);
        fs::copy_file(kBin + "/plc.h51", work_ / "plc.h51");
        Write(work_ / "a.cod", kProgramA);
        Write(work_ / "b.cod", kProgramB);
        while (figures.transactions < quota_ && failures.load() < 20) Round();
    }

    Figures figures;

private:
    void Fail(const std::string& what) {
        ++failures;
        std::lock_guard<std::mutex> lock(report_mutex);
        std::fprintf(stderr, "lane %d, transaction %ld (%s): %s\n", number_, figures.transactions,
                     round_text_.c_str(), what.c_str());
    }

    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    void DrawFaults(std::vector<std::string>& args) {
        for (int f = Pick(3); f > 0; --f) {
            const std::string step = kFaultSteps[Pick(std::size(kFaultSteps))];
            std::string spec = std::string(kFaultKinds[Pick(std::size(kFaultKinds))]) + "@" + step;
            if ((step == "block" || step == "line" || step == "mblock") && Pick(2))
                spec += std::to_string(1 + Pick(3));
            if (Pick(2)) spec += "x" + std::to_string(1 + Pick(3));
            args.push_back("--fault");
            args.push_back(spec);
            round_text_ += " " + spec;
        }
    }

    // A fresh plcemu with faults and a rate drawn for the round; a run of transactions on it.
    void Round() {
        ++figures.rounds;
        rate_ = kRates[kFirstRate + Pick(static_cast<int>(kRates.size()) - kFirstRate)];
        std::vector<std::string> args = {
            kBin + "/plcemu",      "--link",     link_.string(),          "--baud",
            std::to_string(rate_), "--write-ms", std::to_string(Pick(40))};
        round_text_ = std::to_string(rate_) + " bit/s";
        const size_t plain = args.size();
        // Some kinds make no sense at some steps; plcemu refuses those, and they are drawn again.
        do {
            args.resize(plain);
            round_text_.resize(round_text_.find(" bit/s") + 6);
            DrawFaults(args);
        } while (!plcemu::ParseCommandLine(std::vector<std::string>(args.begin() + 1, args.end()))
                      .error.empty());
        std::string aux = Read(work_ / "plc.h51");
        aux[kBaudOffset] =
            static_cast<char>(std::find(kRates.begin(), kRates.end(), rate_) - kRates.begin());
        Write(work_ / "plc.h51", aux);

        if (!StartPlcemu(args)) return;
        known_.reset();  // a new PLC: its program is whatever it starts with
        const int rounds_left = static_cast<int>(quota_ - figures.transactions);
        const int length = std::min(rounds_left, 5 + Pick(16));
        long rss_first = -1;
        int fds_first = -1;
        for (int t = 0; t < length; ++t) {
            Transaction();
            if (t == std::min(2, length - 1)) {  // its buffers have grown to their size
                rss_first = RssKb(emu_);
                fds_first = CountEntries("/proc/" + std::to_string(emu_) + "/fd");
            }
        }
        const long rss_last = RssKb(emu_);
        const int fds_last = CountEntries("/proc/" + std::to_string(emu_) + "/fd");
        if (fds_last != fds_first) {
            Fail("plcemu's descriptors went from " + std::to_string(fds_first) + " to " +
                 std::to_string(fds_last));
        }
        figures.rss_growth_kb = std::max(figures.rss_growth_kb, rss_last - rss_first);
        if (rss_last - rss_first > kRssSlackKb) {
            Fail("plcemu's resident memory grew from " + std::to_string(rss_first) + " kB to " +
                 std::to_string(rss_last) + " kB");
        }
        StopPlcemu();
    }

    bool StartPlcemu(const std::vector<std::string>& args) {
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) {
            Fail("no pipe");
            return false;
        }
        std::vector<char*> argv;
        std::vector<std::string> copy = args;
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        // Under the address sanitizer freed memory waits in a quarantine, which would show as
        // growth; without one, what plcemu keeps is what it holds.
        std::vector<std::string> env;
        std::string asan = "ASAN_OPTIONS=quarantine_size_mb=0:thread_local_quarantine_size_kb=0";
        for (char** e = environ; *e; ++e) {
            const std::string_view v = *e;
            if (v.starts_with("ASAN_OPTIONS=")) {
                asan += ":" + std::string(v.substr(13));
            } else {
                env.emplace_back(v);
            }
        }
        env.push_back(asan);
        std::vector<char*> envp;
        for (auto& v : env) envp.push_back(v.data());
        envp.push_back(nullptr);
        // plcemu serves until it is told to stop: it goes with the lane's thread, should the
        // soak itself be killed.
        emu_ = ::fork();
        if (emu_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::dup2(out[1], 1);
            ::execve(copy[0].c_str(), argv.data(), envp.data());
            ::_exit(127);
        }
        ::close(out[1]);
        emu_out_ = out[0];
        if (emu_ < 0) {
            Fail("plcemu did not start");
            ::close(emu_out_);
            return false;
        }
        std::string line;
        const auto end = Clock::now() + std::chrono::seconds(10);
        while (Clock::now() < end) {
            pollfd p{emu_out_, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            char c = 0;
            if (::read(emu_out_, &c, 1) != 1 || c == '\n') break;
            line += c;
        }
        if (line != "ready " + link_.string()) {
            Fail("plcemu said \"" + line + "\"");
            StopPlcemu();
            return false;
        }
        return true;
    }

    void StopPlcemu() {
        ::kill(emu_, SIGTERM);
        int status = 0;
        ::waitpid(emu_, &status, 0);
        ::close(emu_out_);
        emu_ = -1;
    }

    struct Ending {
        int status = -1;  // exit status; -1 when it did not exit by itself
        double seconds = 0;
    };

    // Runs argv with the environment added, stdout and stderr to files in the lane's folder;
    // a run past the bound is killed and counts as a failure.
    Ending Spawn(std::vector<std::string> argv, const std::vector<std::string>& env_added) {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        env.insert(env.end(), env_added.begin(), env_added.end());
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addchdir_np(&fa, work_.c_str());
        posix_spawn_file_actions_addopen(&fa, 1, (dir_ / "out.txt").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&fa, 2, (dir_ / "err.txt").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<char*> a, e;
        for (auto& s : argv) a.push_back(s.data());
        a.push_back(nullptr);
        for (auto& s : env) e.push_back(s.data());
        e.push_back(nullptr);
        pid_t pid = -1;
        const auto start = Clock::now();
        const int spawned = posix_spawn(&pid, a[0], &fa, nullptr, a.data(), e.data());
        posix_spawn_file_actions_destroy(&fa);
        if (spawned != 0) return {};
        int status = 0;
        for (;;) {
            const pid_t done = ::waitpid(pid, &status, WNOHANG);
            if (done == pid) break;
            if (Clock::now() - start > kBound) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                Fail(argv[0] + " " + (argv.size() > 1 ? argv[1] : "") + " passed its bound");
                return {};
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, seconds};
    }

    // One transaction by plctool or plcdesk, then the checks of the folder.
    void Transaction() {
        static const char* const kCommands[] = {"download", "upload",  "stop",
                                                "run",      "monitor", "watch"};
        const std::string command = kCommands[Pick(6)];
        // plcdesk starts slower: a third of the transactions; its watch mode needs a diagram
        // in the editor, so watching is plctool's.
        const bool desk = command != "watch" && Pick(3) == 0;
        // Names in lower case, as the key scripts type them; plctool takes them in upper case.
        const std::string program = Pick(2) ? "a" : "b";
        const std::string target = Pick(2) ? "up" : "dn";  // upload into one of two files
        const std::optional<std::string> target_before = ReadIfThere(work_, target + ".cod");
        const std::string a_before = Read(work_ / "a.cod"), b_before = Read(work_ / "b.cod");

        bool ok = false;
        Ending end;
        std::string who = desk ? "desk " : "tool ";
        if (desk) {
            end = Desk(command, program, target, ok);
        } else {
            std::vector<std::string> argv = {kBin + "/plctool", command};
            if (command == "download") argv.push_back(program);
            if (command == "upload") argv.push_back(target);
            if (command == "watch") argv.insert(argv.end(), {"--count", "2"});
            for (const std::string& s : {std::string("--port"), link_.string(),
                                         std::string("--baud"), std::to_string(rate_)})
                argv.push_back(s);
            end = Spawn(argv, {"ASAN_OPTIONS=detect_leaks=1"});
            // The exit status is the link result: 0..10.
            if (end.status < 0 || end.status > 10) {
                Fail("plctool " + command + " ended with " + std::to_string(end.status) + ": " +
                     Read(dir_ / "err.txt"));
            }
            ok = end.status == 0;
        }
        ++figures.transactions;
        const std::string key = who + command;
        ++figures.results[key + (ok ? " done" : " failed")];
        figures.slowest[key] = std::max(figures.slowest[key], end.seconds);
        CheckFiles(command, ok, program, target, target_before, a_before, b_before);
    }

    // plcdesk with a key script for the command, its link window on the PLC's line; ok when
    // the window showed the command's success.
    Ending Desk(const std::string& command, const std::string& program, const std::string& target,
                bool& ok) {
        std::string keys;
        using plclink::PlcCommand;
        PlcCommand plc_command = PlcCommand::kMonitor;
        if (command == "download") {
            keys = "Right s \"" + program + "\" Enter Space", plc_command = PlcCommand::kDownload;
        }
        if (command == "upload") {
            keys = "Right d \"" + target + "\" Enter Space", plc_command = PlcCommand::kUpload;
        }
        if (command == "stop") keys = "Right k Space", plc_command = PlcCommand::kStop;
        if (command == "run") keys = "Right r Space", plc_command = PlcCommand::kResume;
        if (command == "monitor") keys = "Right m Esc", plc_command = PlcCommand::kMonitor;
        Write(dir_ / "keys.txt", keys + "\n");
        fs::remove(dir_ / "log.txt");
        const Ending end =
            Spawn({kBin + "/plcdesk", "/FAST"},
                  {"PLCDESK_HOST=headless", "PLCDESK_KEYS=" + (dir_ / "keys.txt"),
                   "PLCDESK_LOG=" + (dir_ / "log.txt"), "PLCDESK_COM1=" + link_.string(),
                   "XDG_CONFIG_HOME=" + (dir_ / "config"), "XDG_STATE_HOME=" + (dir_ / "state"),
                   "PATH=/nonexistent", "ASAN_OPTIONS=detect_leaks=1"});
        constexpr int kScriptUsedUp = 2;
        if (end.status != kScriptUsedUp) {
            Fail("plcdesk " + command + " ended with " + std::to_string(end.status) + ": " +
                 Read(dir_ / "out.txt"));
            return end;
        }
        // The window names a link result, whatever it was.
        std::vector<std::string> texts;
        std::ifstream in(dir_ / "log.txt");
        for (std::string l; std::getline(in, l);) {
            if (l.starts_with("text ")) texts.push_back(l);
        }
        const auto shown = [&](std::string_view s) {
            return std::any_of(texts.begin(), texts.end(), [&](const std::string& l) {
                return l.ends_with("\"" + std::string(s) + "\"");
            });
        };
        bool any_result = false;
        for (int r = 0; r <= 10; ++r) {
            const auto result = static_cast<plclink::LinkResult>(r);
            const std::string_view text = plclink::LinkResultMessage(result, plc_command);
            if (!text.empty() && shown(text)) {
                any_result = true;
                if (r == 0) ok = true;
            }
        }
        if (command == "monitor") {
            if (shown("U/I+INTERNI RELEJI")) any_result = ok = true;
            for (const auto r :
                 {plclink::LinkResult::kNoAnswer, plclink::LinkResult::kCommunication,
                  plclink::LinkResult::kWrongFormat}) {
                if (shown(plclink::MonitorFailureReason(r))) any_result = true;
            }
        }
        if (!any_result) Fail("plcdesk " + command + " showed no link result");
        return end;
    }

    void CheckFiles(const std::string& command, bool ok, const std::string& program,
                    const std::string& target, const std::optional<std::string>& target_before,
                    const std::string& a_before, const std::string& b_before) {
        if (Read(work_ / "a.cod") != a_before || Read(work_ / "b.cod") != b_before)
            Fail("a downloaded code file changed");
        if (command == "download") {
            if (ok) {
                known_ = program == "a" ? kProgramA : kProgramB;
            } else {
                known_.reset();  // the PLC may hold the old program or the new one
            }
        }
        if (command == "upload") {
            const std::optional<std::string> now = ReadIfThere(work_, target + ".cod");
            if (!ok) {
                if (now != target_before) Fail("a failed upload changed " + target + ".cod");
            } else if (!now || now->empty() || now->size() % 3 != 0 ||
                       now->substr(now->size() - 3) != std::string(3, '\0')) {
                Fail("an upload left " + target + ".cod that is no whole code file");
            } else {
                if (known_ && *now != *known_) Fail("an upload did not give the PLC's program");
                known_ = *now;
            }
        }
        for (const auto& e : fs::directory_iterator(work_)) {
            const std::string name = Lower(e.path().filename());
            if (std::find(std::begin(kExpectedNames), std::end(kExpectedNames), name) ==
                std::end(kExpectedNames)) {
                Fail("left in the folder: " + name);
                fs::remove_all(e.path());
            }
        }
        if (CountEntries(work_) > static_cast<int>(std::size(kExpectedNames))) {
            Fail("a file in two cases");
        }
    }

    int number_;
    std::mt19937 rng_;
    long quota_;
    plc_test::TempDir dir_;
    fs::path work_ = dir_.path() / "work";
    fs::path link_ = dir_.path() / "plc";
    int rate_ = 9600;
    std::string round_text_;
    pid_t emu_ = -1;
    int emu_out_ = -1;
    std::optional<std::string> known_;
};

long Option(int argc, char** argv, const std::string& name, long fallback) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.starts_with("--" + name + "=")) return std::atol(a.c_str() + name.size() + 3);
    }
    return fallback;
}

}  // namespace

int main(int argc, char** argv) {
    const long transactions = Option(argc, argv, "transactions", 200);
    const int lanes = static_cast<int>(std::max(1L, Option(argc, argv, "lanes", 4)));
    const uint32_t seed = static_cast<uint32_t>(Option(
        argc, argv, "seed", static_cast<long>(Clock::now().time_since_epoch().count() & 0xFFFFFF)));
    std::printf("link soak: %ld transactions in %d lanes, seed %u\n", transactions, lanes, seed);
    std::fflush(stdout);
    const int fds_before = CountEntries("/proc/self/fd");
    const auto start = Clock::now();
    std::vector<std::unique_ptr<Lane>> all;
    for (int i = 0; i < lanes; ++i) {
        const long quota = transactions / lanes + (i < transactions % lanes ? 1 : 0);
        all.push_back(std::make_unique<Lane>(i, seed + static_cast<uint32_t>(i), quota));
    }
    {
        std::vector<std::thread> threads;
        for (auto& lane : all) threads.emplace_back([&lane] { lane->Run(); });
        for (auto& t : threads) t.join();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (Children() != 0) {
        ++failures;
        std::fprintf(stderr, "child processes left: %d\n", Children());
    }
    Figures sum;
    for (const auto& lane : all) {
        sum.transactions += lane->figures.transactions;
        sum.rounds += lane->figures.rounds;
        sum.rss_growth_kb = std::max(sum.rss_growth_kb, lane->figures.rss_growth_kb);
        for (const auto& [k, n] : lane->figures.results) sum.results[k] += n;
        for (const auto& [k, s] : lane->figures.slowest)
            sum.slowest[k] = std::max(sum.slowest[k], s);
    }
    all.clear();  // the lanes' folders go
    const int fds_after = CountEntries("/proc/self/fd");
    if (fds_after != fds_before) {
        ++failures;
        std::fprintf(stderr, "descriptors of the soak itself: %d before, %d after\n", fds_before,
                     fds_after);
    }
    std::printf("%ld transactions, %ld plcemu rounds, %.0f s; plcemu grew by %ld kB at most\n",
                sum.transactions, sum.rounds, seconds, sum.rss_growth_kb);
    for (const auto& [k, n] : sum.results) std::printf("  %-24s %6ld\n", k.c_str(), n);
    for (const auto& [k, s] : sum.slowest) std::printf("  slowest %-16s %6.2f s\n", k.c_str(), s);
    std::printf("%d failures\n", failures.load());
    return failures.load() == 0 ? 0 : 1;
}
