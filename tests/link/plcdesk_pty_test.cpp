// The built plcdesk and plctool against the plcemu program on a pseudo-terminal, as a user with
// a PLC on a serial adapter runs them: a compiled diagram into the PLC and back byte for byte,
// stop and resume, and the monitor.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "compile_fixture.h"
#include "diagram/diagram_file.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
const std::string kBin = PLCDESK_BIN_DIR;

// plcemu in the background, its standard output on a pipe.
class Plcemu {
public:
    explicit Plcemu(std::vector<std::string> args) {
        int out[2];
        EXPECT_EQ(pipe(out), 0);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, out[1], 1);
        const std::string path = kBin + "/plcemu";
        args.insert(args.begin(), path);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        EXPECT_EQ(posix_spawn(&pid_, path.c_str(), &fa, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&fa);
        close(out[1]);
        out_ = out[0];
    }
    ~Plcemu() {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        close(out_);
    }
    std::string ReadLine() {
        std::string line;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < end) {
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            char c = 0;
            if (read(out_, &c, 1) != 1) break;
            if (c == '\n') return line;
            line += c;
        }
        return line + "<timeout>";
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
};

class PtyTest : public ::testing::Test {
protected:
    PtyTest() : plc_({"--link", (dir_ / "plc")}) {
        fs::create_directories(work_);
        EXPECT_EQ(plc_.ReadLine(), "ready " + (dir_ / "plc"));
        fs::copy_file(kBin + "/plc.h51", work_ / "plc.h51");
    }

    int Shell(const std::string& command) {
        const int status = std::system(("cd '" + work_.string() + "' && " + command).c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // plcdesk under the headless host with COM1 on the PLC's line; its exit status.
    int Plcdesk(const std::string& script) {
        std::ofstream(dir_ / "keys.txt") << script;
        fs::remove(log_);
        return Shell("env PLCDESK_HOST=headless PLCDESK_KEYS='" + (dir_ / "keys.txt") +
                     "' PLCDESK_LOG='" + log_ + "' PLCDESK_COM1='" + (dir_ / "plc") +
                     "' XDG_CONFIG_HOME='" + (dir_ / "config") + "' PATH=/nonexistent '" + kBin +
                     "/plcdesk' /FAST >'" + (dir_ / "out.txt") + "' 2>&1");
    }
    bool Texted(const std::string& s) const {
        std::ifstream in(log_);
        for (std::string l; std::getline(in, l);) {
            if (l.starts_with("text ") && l.ends_with("\"" + s + "\"")) return true;
        }
        return false;
    }
    void WriteDemoDiagram() {
        compiler_test::Sketch s;
        s.Row(0, "y 1:0001 1:0002 y > <:0100")
            .Row(1, "O 1:0003 1:0004 Q")
            .Row(2, "1:0005 > <:tm07/_0020_");
        diagram::Diagram& d = s.diagram();
        diagram::FindLastUsedRow(d);
        const std::vector<uint8_t> bytes = diagram::EncodeDiagram(d);
        std::ofstream(work_ / "demo.sav", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

    plc_test::TempDir dir_;
    fs::path work_ = dir_.path() / "work";
    std::string log_ = dir_ / "log.txt";
    Plcemu plc_;
};

constexpr int kScriptUsedUp = 2;

TEST_F(PtyTest, PlcdeskDownloadsACompiledDiagramAndUploadsItBackByteForByte) {
    WriteDemoDiagram();
    ASSERT_EQ(Shell("'" + kBin + "/plctool' compile demo >/dev/null"), 0);
    ASSERT_EQ(Plcdesk("Right s \"demo\" Enter Space"), kScriptUsedUp);
    EXPECT_TRUE(Texted("Program uspe{no preba~en na PLC."));
    ASSERT_EQ(Plcdesk("Right d \"back\" Enter Space"), kScriptUsedUp);
    EXPECT_TRUE(Texted("Program uspe{no u~itan sa PLC-a."));
    EXPECT_EQ(compiler_test::ReadFileBytes((work_ / "back.cod").string()),
              compiler_test::ReadFileBytes((work_ / "DEMO.cod").string()));
    EXPECT_FALSE(fs::exists(work_ / "temp img. f#"));

    // plctool gives the same program back.
    ASSERT_EQ(
        Shell("'" + kBin + "/plctool' upload tool --port '" + (dir_ / "plc") + "' >/dev/null"), 0);
    EXPECT_EQ(compiler_test::ReadFileBytes((work_ / "tool.cod").string()),
              compiler_test::ReadFileBytes((work_ / "DEMO.cod").string()));
}

TEST_F(PtyTest, StopResumeAndTheMonitor) {
    ASSERT_EQ(Plcdesk("Right k Space r Space m Esc"), kScriptUsedUp);
    EXPECT_TRUE(Texted("PREKID RADA PROGRAMA NA PLC-U"));
    EXPECT_TRUE(Texted("NASTAVAK RADA PROGRAMA NA PLC-U"));
    EXPECT_FALSE(Texted("gre{ka u komunikaciji: PLC NE ODGOVARA"));
    EXPECT_TRUE(Texted("U/I+INTERNI RELEJI"));
    EXPECT_TRUE(Texted("nije bilo gre{aka u radu"));
    EXPECT_FALSE(Texted("Gre{ka u komunikaciji"));
    const std::string port = " --port '" + (dir_ / "plc") + "'";
    EXPECT_EQ(Shell("'" + kBin + "/plctool' stop" + port + " >/dev/null"), 0);
    EXPECT_EQ(Shell("'" + kBin + "/plctool' monitor --json" + port + " >'" +
                    (dir_ / "stopped.json") + "'"),
              0);
    EXPECT_EQ(Shell("'" + kBin + "/plctool' run" + port + " >/dev/null"), 0);
    std::ifstream in(dir_ / "stopped.json");
    const std::string json((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(json.find("\"running\":false"), std::string::npos) << json;
}

TEST_F(PtyTest, PlctoolWithoutAPlcOnTheLineSaysSo) {
    EXPECT_EQ(Shell("'" + kBin + "/plctool' stop --address B --port '" + (dir_ / "plc") + "' 2>'" +
                    (dir_ / "err.txt") + "'"),
              1);
    std::ifstream in(dir_ / "err.txt");
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "plctool stop: greška u komunikaciji: PLC NE ODGOVARA");
}

}  // namespace
