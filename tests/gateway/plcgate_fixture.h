// The built plcgate between plcemu on a pseudo-terminal and a real Modbus client: the
// processes, the program the PLC runs, and the clients mbpoll and python3-pymodbus.
#pragma once
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/free_port.h"
#include "support/temp_dir.h"

// POSIX leaves this declaration to the program. It is handed to posix_spawn so that the children
// get the test's environment.
extern char** environ;

namespace gateway_test {

namespace fs = std::filesystem;
inline const std::string kBin = PLCDESK_BIN_DIR;
inline const std::string kSource = PLCDESK_SOURCE_DIR;
// The emulator, the gateway and the tools are all started with this address and rate; the two ends
// of the line have to agree on them.
inline constexpr char kAddress[] = "A";
inline constexpr char kBaud[] = "57600";

// A program of the tools' own, its standard input on a pipe, its output in files.
class Process {
public:
    // The arguments are taken by value because argv needs pointers to writable characters, which
    // must stay valid until posix_spawn returns. The first one is the program's path, as PATH is
    // not searched.
    Process(std::vector<std::string> args, const std::string& out, const std::string& err) {
        int in[2];
        // With O_CLOEXEC the child inherits neither end by accident; the copy made onto descriptor
        // 0 does stay open. A write end left open in a child would keep the reader from ever
        // seeing the end of its input.
        EXPECT_EQ(pipe2(in, O_CLOEXEC), 0);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, in[0], 0);
        // The file is extended and not cleared, so a program started again writes after the output
        // of the one before.
        posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        EXPECT_EQ(posix_spawn(&pid_, args[0].c_str(), &fa, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&fa);
        close(in[0]);
        in_ = in[1];
    }
    ~Process() {
        // The child is ended and waited for before its input is closed, so no process outlives its
        // object.
        End();
        close(in_);
    }
    void Type(const std::string& line) {
        const std::string l = line + "\n";
        EXPECT_EQ(write(in_, l.data(), l.size()), static_cast<ssize_t>(l.size()));
    }
    // SIGTERM and the exit status.
    int End() {
        // Besides giving the status again, this keeps -1 away from kill, which would then signal
        // every process the user may signal.
        if (pid_ < 0) return status_;
        kill(pid_, SIGTERM);
        return Wait();
    }
    int Wait() {
        int st = 0;
        // This waits without a limit and sends no signal, so the program must already be on its
        // way out.
        waitpid(pid_, &st, 0);
        pid_ = -1;
        // A program ended by a signal has no exit status and gives -1; one that handles SIGTERM
        // and exits gives its own.
        status_ = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        return status_;
    }

private:
    pid_t pid_ = -1;
    int in_ = -1;
    int status_ = -1;
};

inline std::string ReadAll(const std::string& path) {
    // A file that does not exist yet reads as empty, so callers can poll for a text before the
    // program has created its output.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Tries until what holds or the seconds are over.
inline bool Eventually(int seconds, const std::function<bool()>& what) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (what()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // One last try after the deadline, so a condition that came true during the final pause still
    // counts; with 0 seconds it is tried once.
    return what();
}

inline bool ProgramFound(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// The Python that has pymodbus: Debian's own first (a user's pyenv may lack it).
inline std::string PythonWithPymodbus() {
    for (const char* p : {"/usr/bin/python3", "python3"}) {
        const std::string probe = std::string(p) + " -c 'import pymodbus' >/dev/null 2>&1";
        if (std::system(probe.c_str()) == 0) return p;
    }
    return {};
}

struct Reading {
    int status = -1;
    std::string text;
    std::map<int, int> values;  // address: value

    int At(int address) const {
        const auto it = values.find(address);
        // An address missing from the output gives -1, which keeps it apart from a value of 0.
        return it == values.end() ? -1 : it->second;
    }
};

class PlcgateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test's body from running.
        if (!ProgramFound("mbpoll"))
            GTEST_SKIP() << "mbpoll is not installed (apt-get install mbpoll)";
        StartPlc();
        // LD 0001, TIM 07 preset 50, LD TIM07, OUT 0100, LD 0002, OUT 0101, END.
        const std::string code(
            "\x01\x01\x87\x87\x32\x00\x01\x47\x8c\x04\x40\x87\x01\x02\x87"
            "\x04\x41\x87\x00\x00\x00",
            21);
        // The string was built with its length, 21, because the code contains zero bytes; from the
        // pointer alone it would end after five. The file is closed at the end of this statement,
        // before plctool reads it.
        std::ofstream(dir_ / "DEMO.cod", std::ios::binary) << code;
        // A loaded machine may make the odd exchange time out; a download can be sent again.
        ASSERT_TRUE(Eventually(60, [&] {
            return Shell(Tool("plctool") + " download DEMO" + LineArgs() + " >/dev/null 2>&1") == 0;
        }));
    }

    void StartPlc() {
        // The emulator makes the pseudo-terminal reachable under link_, which the gateway and the
        // tools take as their serial port, so nothing may use it before the ready line.
        plc_.emplace(std::vector<std::string>{kBin + "/plcemu", "--link", link_, "--baud", kBaud,
                                              "--address", kAddress},
                     dir_ / "plc.out", dir_ / "plc.err");
        ASSERT_TRUE(Eventually(
            10, [&] { return ReadAll(dir_ / "plc.out").find("ready") != std::string::npos; }));
    }
    void QuitPlc() {
        plc_->Type("quit");
        EXPECT_EQ(plc_->Wait(), 0);
        plc_.reset();
        // The output file is extended on a restart, so an old ready line would let the next
        // StartPlc go on too early.
        fs::remove(dir_ / "plc.out");
    }
    // The line of plcemu's "status".
    std::string PlcStatus() {
        // The size is taken before the command is typed, so the search starts after all earlier
        // output.
        const size_t before = ReadAll(dir_ / "plc.out").size();
        plc_->Type("status");
        std::string line;
        Eventually(5, [&] {
            const std::string all = ReadAll(dir_ / "plc.out");
            const size_t end = all.find('\n', before);
            // Without the newline the answer may be only half written, so it tries again. If none
            // comes in 5 s the result is an empty string.
            if (end == std::string::npos) return false;
            line = all.substr(before, end - before);
            return true;
        });
        return line;
    }

    void StartGate(const std::vector<std::string>& extra) {
        port_ = plc_test::FreePort();
        std::vector<std::string> args = {
            kBin + "/plcgate", "--port",   link_,
            "--baud",          kBaud,      "--address",
            kAddress,          "--listen", "127.0.0.1:" + std::to_string(port_),
            "--max-age",       "300"};
        args.insert(args.end(), extra.begin(), extra.end());
        gate_.emplace(args, dir_ / "gate.out", dir_ / "gate.err");
        // The gateway reports on standard error; waiting for this text means that the line to the
        // PLC already works. The log is printed if it does not come.
        ASSERT_TRUE(Eventually(10, [&] { return GateSaid("PLC answering"); })) << GateLog();
    }
    bool GateSaid(const std::string& s) const { return GateLog().find(s) != std::string::npos; }
    std::string GateLog() const { return ReadAll(dir_ / "gate.err"); }

    // mbpoll once: type 0 coils, 1 discrete inputs, 3 input registers; or one value written.
    Reading Mbpoll(int type, int address, int count, const std::string& write = "") {
        const std::string out = dir_ / "mbpoll.txt";
        Reading r;
        // Mbpoll asks unit 1 once, with addresses counted from 0 and a time limit of 8 s. To
        // write, the count is left out and the value follows the host.
        r.status = Shell("mbpoll -m tcp -p " + std::to_string(port_) + " -a 1 -t " +
                         std::to_string(type) + " -r " + std::to_string(address) +
                         (write.empty() ? " -c " + std::to_string(count) : std::string()) +
                         " -0 -1 -o 8 127.0.0.1 " + write + " >'" + out + "' 2>&1");
        r.text = ReadAll(out);
        std::istringstream lines(r.text);
        for (std::string l; std::getline(lines, l);) {
            int a = 0, v = 0;
            // Only lines such as "[258]: 1" give both numbers; headings and messages are passed
            // over.
            if (std::sscanf(l.c_str(), "[%d]: %d", &a, &v) == 2) r.values[a] = v;
        }
        return r;
    }

    // Mbpoll until it gets an answer that is no exception: a loaded machine may make the odd
    // snapshot fail, which gives 0Bh until the next one succeeds.
    Reading Read(int type, int address, int count, const std::string& write = "") {
        Reading r;
        Eventually(20, [&] {
            // A write that failed is sent again too, so it should be one that does no harm when
            // repeated. After 20 s the last failed reading is returned, and the caller has to look
            // at its status.
            r = Mbpoll(type, address, count, write);
            return r.status == 0;
        });
        return r;
    }

    std::string LineArgs() const {
        return std::string(" --port '") + link_ + "' --baud " + kBaud + " --address " + kAddress;
    }
    std::string Tool(const std::string& name) const { return "'" + kBin + "/" + name + "'"; }
    int Shell(const std::string& command) const {
        // Commands run in the temporary folder, so DEMO is found by its bare name.
        const int status = std::system(("cd '" + dir_.path().string() + "' && " + command).c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The folder comes first because link_ is made from it and because it must go last: the
    // gateway ends first, then the emulator, and only then is the folder with their files
    // destroyed.
    plc_test::TempDir dir_;
    std::string link_ = dir_ / "plc";
    std::optional<Process> plc_;
    std::optional<Process> gate_;
    int port_ = 0;
};

}  // namespace gateway_test
