// The built plcdesk and plctool against the plcemu program on a pseudo-terminal, as a user with
// a PLC on a serial adapter runs them: a compiled diagram into the PLC and back byte for byte,
// stop and resume, the monitor, and the PLC watched in the ladder while plcemu's script switches
// an input.
#include <gtest/gtest.h>
#include <png.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "compile_fixture.h"
#include "diagram/diagram_file.h"

// Runs the built programs as child processes around one pseudo-terminal. Plcemu starts the
// emulator and reads its standard output; PtyTest waits for its "ready" line, and only then do
// Shell and Plcdesk start tools on the same link path. Results are judged from exit statuses, from
// files left in the work folder, and from the log and screenshots of the headless host. The
// emulator lives as long as the fixture, so a program put into it by one command is still there
// for the next. WatchPtyTest adds a timed script that switches an input.
extern char** environ;

namespace {

namespace fs = std::filesystem;
// The commands below put this path in single quotes, so it may hold spaces but not a single quote.
const std::string kBin = PLCDESK_BIN_DIR;

// plcemu in the background, its standard output on a pipe.
class Plcemu {
public:
    // Spawns the emulator with the write end of a pipe as its descriptor 1 and keeps the read end
    // for ReadLine.
    explicit Plcemu(std::vector<std::string> args) {
        int out[2];
        EXPECT_EQ(pipe(out), 0);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, out[1], 1);
        const std::string path = kBin + "/plcemu";
        args.insert(args.begin(), path);
        std::vector<char*> argv;
        // The pointers go into the strings of args, so args must not grow or change between here
        // and the spawn.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        EXPECT_EQ(posix_spawn(&pid_, path.c_str(), &fa, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&fa);
        // With the parent's copy of the write end still open, the pipe would never report its end
        // after the emulator exits, and ReadLine would wait out its whole limit.
        close(out[1]);
        out_ = out[0];
    }
    // The wait reaps the child, so no zombie stays behind and the emulator is gone before the
    // fixture's directory object is destroyed.
    ~Plcemu() {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        close(out_);
    }
    // Gives one line without its newline, within five seconds of the call. On a timeout or the end
    // of the pipe, what was read so far comes back marked: "rea" becomes "rea<timeout>", which
    // matches no expected line and shows up in the failure. It reads byte by byte so that nothing
    // of the following line is consumed.
    std::string ReadLine() {
        std::string line;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < end) {
            pollfd p{out_, POLLIN, 0};
            // The short wait brings the loop back to the deadline check ten times a second; an
            // interrupted poll is simply tried again.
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
    // script: plcemu's timed console lines, none when empty.
    explicit PtyTest(const std::string& script = "") {
        std::vector<std::string> args = {"--link", (dir_ / "plc")};
        if (!script.empty()) {
            // The temporary stream is closed at the end of this statement, so the script is
            // complete on disk before the emulator starts.
            std::ofstream(dir_ / "plc.script") << script;
            args.insert(args.end(), {"--script", dir_ / "plc.script"});
        }
        plc_ = std::make_unique<Plcemu>(args);
        fs::create_directories(work_);
        // No tool may open the link before this line has come; the test waits here instead of
        // sleeping for a guessed time.
        EXPECT_EQ(plc_->ReadLine(), "ready " + (dir_ / "plc"));
        // Shell makes work_ the current directory of each command, so the file has to lie there.
        fs::copy_file(kBin + "/plc.h51", work_ / "plc.h51");
    }

    // The command's exit status, decoded from what system() returns, or -1 when the shell itself
    // did not exit normally. A failed cd also gives a nonzero status, because && then skips the
    // command.
    int Shell(const std::string& command) {
        const int status = std::system(("cd '" + work_.string() + "' && " + command).c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // plcdesk under the headless host with COM1 on the PLC's line; its exit status.
    int Plcdesk(const std::string& script, const std::string& parameter = "/FAST") {
        std::ofstream(dir_ / "keys.txt") << script;
        // Without this, a text logged by an earlier run in the same test could satisfy Texted or
        // Logged.
        fs::remove(log_);
        // The configuration goes to the temporary directory, away from the user's own. The PATH
        // given to plcdesk leads nowhere, so it can start no helper program by bare name; plcdesk
        // itself is named by its full path.
        return Shell("env PLCDESK_HOST=headless PLCDESK_KEYS='" + (dir_ / "keys.txt") +
                     "' PLCDESK_LOG='" + log_ + "' PLCDESK_COM1='" + (dir_ / "plc") +
                     "' XDG_CONFIG_HOME='" + (dir_ / "config") + "' PATH=/nonexistent '" + kBin +
                     "/plcdesk' " + parameter + " >'" + (dir_ / "out.txt") + "' 2>&1");
    }
    // Looks for the whole quoted text at the end of a "text" line, so a longer text that merely
    // ends in s does not count. A log that cannot be opened gives false, which is why the tests
    // pair their "not shown" checks with texts that must be shown.
    bool Texted(const std::string& s) const {
        std::ifstream in(log_);
        for (std::string l; std::getline(in, l);) {
            if (l.starts_with("text ") && l.ends_with("\"" + s + "\"")) return true;
        }
        return false;
    }
    // Matches only the beginning of a log line, for texts whose end varies.
    bool Logged(const std::string& start) const {
        std::ifstream in(log_);
        for (std::string l; std::getline(in, l);) {
            if (l.starts_with(start)) return true;
        }
        return false;
    }
    void WriteDemoDiagram() {
        compiler_test::Sketch s;
        s.Row(0, "y 1:0001 1:0002 y > <:0100")
            .Row(1, "O 1:0003 1:0004 Q")
            .Row(2, "1:0005 > <:tm07/_0020_");
        diagram::Diagram& d = s.diagram();
        // Its result is not used; the call is made for what it does to the diagram, and must come
        // before the encoding.
        diagram::FindLastUsedRow(d);
        const std::vector<uint8_t> bytes = diagram::EncodeDiagram(d);
        std::ofstream(work_ / "demo.sav", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

    // The order of these members matters: work_ and log_ are built from dir_, and plc_, being
    // last, is destroyed first, which ends the emulator while its directory still exists.
    plc_test::TempDir dir_;
    fs::path work_ = dir_.path() / "work";
    std::string log_ = dir_ / "log.txt";
    std::unique_ptr<Plcemu> plc_;
};

// The key scripts below never quit plcdesk; they run out of keys, and this is the exit status
// expected then.
constexpr int kScriptUsedUp = 2;

// Download and upload are two separate plcdesk runs, so the bytes compared at the end can only
// have come back through the emulator.
TEST_F(PtyTest, PlcdeskDownloadsACompiledDiagramAndUploadsItBackByteForByte) {
    WriteDemoDiagram();
    ASSERT_EQ(Shell("'" + kBin + "/plctool' compile demo >/dev/null"), 0);
    ASSERT_EQ(Plcdesk("Right s \"demo\" Enter Space"), kScriptUsedUp);
    // The log keeps the program's own 7-bit letters, in which { stands for š; plctool writes the
    // same texts in UTF-8.
    EXPECT_TRUE(Texted("Program uspe{no preba~en na PLC."));
    ASSERT_EQ(Plcdesk("Right d \"back\" Enter Space"), kScriptUsedUp);
    EXPECT_TRUE(Texted("Program uspe{no u~itan sa PLC-a."));
    // Compiled files get a name in capitals (DEMO.cod), uploaded ones keep it as typed (back.cod),
    // and on a case-sensitive file system the difference counts.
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
    // Stop and resume word the missing answer this way; the monitor's wording begins with a
    // capital letter and is checked separately below.
    EXPECT_FALSE(Texted("gre{ka u komunikaciji: PLC NE ODGOVARA"));
    EXPECT_TRUE(Texted("U/I+INTERNI RELEJI"));
    EXPECT_TRUE(Texted("nije bilo gre{aka u radu"));
    EXPECT_FALSE(Texted("Gre{ka u komunikaciji"));
    const std::string port = " --port '" + (dir_ / "plc") + "'";
    // The order is needed: the snapshot must fall between stop and run to show "running":false.
    EXPECT_EQ(Shell("'" + kBin + "/plctool' stop" + port + " >/dev/null"), 0);
    EXPECT_EQ(Shell("'" + kBin + "/plctool' monitor --json" + port + " >'" +
                    (dir_ / "stopped.json") + "'"),
              0);
    EXPECT_EQ(Shell("'" + kBin + "/plctool' run" + port + " >/dev/null"), 0);
    std::ifstream in(dir_ / "stopped.json");
    const std::string json((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(json.find("\"running\":false"), std::string::npos) << json;
}

// An emulator is on the line but was not started for address B, so the device opens and only the
// answer is missing. That gives status 1, not the one for a device that cannot be opened.
TEST_F(PtyTest, PlctoolWithoutAPlcOnTheLineSaysSo) {
    EXPECT_EQ(Shell("'" + kBin + "/plctool' stop --address B --port '" + (dir_ / "plc") + "' 2>'" +
                    (dir_ / "err.txt") + "'"),
              1);
    std::ifstream in(dir_ / "err.txt");
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line,
              "plctool stop: the PLC did not answer (\"greška u komunikaciji: PLC NE ODGOVARA\")");
}

// The colour of pixel (x, y) of a shot, 0xRRGGBB; 0xFFFFFFFF when it cannot be read.
uint32_t ShotPixel(const std::string& path, int x, int y) {
    // libpng's simplified API wants the structure zeroed and the version set before the first
    // call.
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return 0xFFFFFFFF;
    // Asking for RGB makes libpng convert any PNG to three bytes a pixel; with the row stride of 0
    // below, the rows follow each other without padding.
    img.format = PNG_FORMAT_RGB;
    std::vector<png_byte> buf(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, buf.data(), 0, nullptr)) return 0xFFFFFFFF;
    // In a shot 640 pixels wide, (68, 24) is at (24 * 640 + 68) * 3 = 46284. x and y must lie
    // inside the picture.
    const size_t at = (static_cast<size_t>(y) * img.width + static_cast<size_t>(x)) * 3;
    return uint32_t{buf[at]} << 16 | uint32_t{buf[at + 1]} << 8 | buf[at + 2];
}

// The input comes on a second after plcemu starts, by its script.
class WatchPtyTest : public PtyTest {
protected:
    // Each script line gives a time in milliseconds, the action and the relay. The clock starts
    // with the emulator, in the base constructor, so it already runs while the test body compiles
    // and downloads.
    WatchPtyTest() : PtyTest("# the start button\n1000 on 0001\n") {}
};

TEST_F(WatchPtyTest, TheLadderShowsTheInputTheScriptSwitchesAndEscReturnsToTheEditor) {
    compiler_test::Sketch s;
    // One contact on input 0001 drives output 0100, so the input alone lights both the contact and
    // the coil.
    s.Row(0, "1:0001 > <:0100");
    diagram::Diagram& d = s.diagram();
    diagram::FindLastUsedRow(d);
    const std::vector<uint8_t> bytes = diagram::EncodeDiagram(d);
    std::ofstream(work_ / "lamp.sav", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    ASSERT_EQ(Shell("'" + kBin + "/plctool' compile lamp >/dev/null"), 0);
    ASSERT_EQ(
        Shell("'" + kBin + "/plctool' download LAMP --port '" + (dir_ / "plc") + "' >/dev/null"),
        0);
    // Removed so that the checks at the end can tell whether plcdesk wrote them again; it also
    // leaves the watch only the diagram to work from.
    fs::remove(work_ / "LAMP.cod");
    fs::remove(work_ / "LAMP.LST");
    const std::string shots = "PLCDESK_SHOTS='" + dir_.path().string() + "' ";
    // At 57600 bit/s; program time runs slower than the wall while the link is polled. A
    // snapshot takes half a second of wire; the wait leaves room for a machine under load.
    std::ofstream(dir_ / "keys.txt")
        << "Esc z End Enter e shot editor_before Ctrl+F2 shot watch_start wait 3000 "
           "shot watch_on Esc shot editor_after";
    fs::remove(log_);
    // The command is spelled out because this run needs more than Plcdesk() gives: the shots
    // directory, a state directory and the diagram to open. The shots variable stands before env,
    // which passes it on.
    const int status =
        Shell(shots + "env PLCDESK_HOST=headless PLCDESK_KEYS='" + (dir_ / "keys.txt") +
              "' PLCDESK_LOG='" + log_ + "' PLCDESK_COM1='" + (dir_ / "plc") +
              "' XDG_CONFIG_HOME='" + (dir_ / "config") + "' XDG_STATE_HOME='" + (dir_ / "state") +
              "' PATH=/nonexistent '" + kBin + "/plcdesk' lamp >'" + (dir_ / "out.txt") + "' 2>&1");
    ASSERT_EQ(status, kScriptUsedUp);
    EXPECT_TRUE(Logged("text 4 462 14 \"PLC radi "));
    EXPECT_FALSE(Texted("NIJE OVAJ PROGRAM: u PLC-u je drugi program"));
    EXPECT_FALSE(Texted("gre{ka u komunikaciji: PLC NE ODGOVARA"));
    // The contact's bar and the coil's wire: grey before the first snapshot, then in the
    // colour of a 1 (palette registers 4 and 5 on the DAC's 4 and 10).
    const auto shot = [&](const char* name) { return dir_ / (std::string(name) + ".png"); };
    constexpr uint32_t kGrey = 0x202020, kOn = 0xFFFFFF;
    // The same pixel is read in both shots, so the change in colour comes from the watch and not
    // from a difference in place.
    EXPECT_EQ(ShotPixel(shot("watch_start"), 68, 24), kGrey);
    EXPECT_EQ(ShotPixel(shot("watch_on"), 68, 24), kOn);
    EXPECT_EQ(ShotPixel(shot("watch_on"), 578, 23), kOn);
    const auto png = [&](const char* name) {
        return compiler_test::ReadFileBytes(dir_ / (std::string(name) + ".png"));
    };
    EXPECT_TRUE(png("watch_start") != png("watch_on"));
    // Equal files mean the editor's picture came back pixel for pixel after Esc.
    EXPECT_TRUE(png("editor_before") == png("editor_after"));
    // Nothing written: no code, no listing, no unsaved diagram kept.
    EXPECT_FALSE(fs::exists(work_ / "LAMP.cod"));
    EXPECT_FALSE(fs::exists(work_ / "LAMP.LST"));
    // The test never creates this directory, so its mere existence would mean that plcdesk had
    // stored something.
    EXPECT_FALSE(fs::exists(dir_ / "state"));
}

TEST_F(WatchPtyTest, PlctoolWatchGivesOneJsonLinePerSnapshot) {
    const std::string port = " --port '" + (dir_ / "plc") + "'";
    ASSERT_EQ(Shell("'" + kBin + "/plctool' watch --count 3 --json" + port + " >'" +
                    (dir_ / "watch.json") + "'"),
              0);
    std::ifstream in(dir_ / "watch.json");
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    ASSERT_EQ(lines.size(), 3u);
    for (size_t i = 0; i < lines.size(); ++i) {
        // Numbering starts at 1: lines[0] must begin with {"n":1, and the closing brace checked
        // below shows that the line was not cut short.
        EXPECT_TRUE(lines[i].starts_with("{\"n\":" + std::to_string(i + 1) + ",")) << lines[i];
        EXPECT_NE(lines[i].find("\"running\":true"), std::string::npos) << lines[i];
        EXPECT_TRUE(lines[i].ends_with("}")) << lines[i];
    }
    // Against a PLC that does not answer: the no-answer status, as the other subcommands.
    EXPECT_EQ(
        Shell("'" + kBin + "/plctool' watch --count 1 --address B" + port + " >/dev/null 2>&1"), 1);
}

}  // namespace
