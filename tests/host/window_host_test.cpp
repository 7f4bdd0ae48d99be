// The window host with real programs in real windows: zorvik and plcdesk under Xvfb, keys
// pressed with xdotool, the screen read back with xwd.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"

extern char** environ;

namespace host {
namespace {

using plc_test::TempDir;

using namespace std::chrono_literals;

// This process's environment with some variables set (NAME=VALUE) or removed (NAME alone).
std::vector<std::string> Environment(const std::vector<std::string>& changes) {
    std::map<std::string, std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string s = *e;
        env[s.substr(0, s.find('='))] = s;
    }
    for (const std::string& c : changes) {
        size_t eq = c.find('=');
        if (eq == std::string::npos)
            env.erase(c);
        else
            env[c.substr(0, eq)] = c;
    }
    std::vector<std::string> out;
    for (auto& [k, v] : env) out.push_back(v);
    return out;
}

// For a program under the window host. The display's libraries that SDL loads and unloads leave
// allocations behind that the leak checker of a sanitized build would count as the program's.
std::vector<std::string> WindowEnvironment(std::vector<std::string> changes) {
    changes.push_back("PLCDESK_HOST");
    changes.push_back("ASAN_OPTIONS=detect_leaks=0");
    return Environment(changes);
}

std::vector<char*> CStrings(std::vector<std::string>& v) {
    std::vector<char*> out;
    for (std::string& s : v) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// Starts a program (searched in PATH) with stdout and stderr going to a file, in the folder cwd
// ("" for this one); 0 on failure. Open descriptors without close-on-exec are inherited.
pid_t Spawn(std::vector<std::string> argv, std::vector<std::string> env, const std::string& out,
            const std::string& cwd = "") {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> a = CStrings(argv), e = CStrings(env);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, a[0], &actions, nullptr, a.data(), e.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : 0;
}

// The exit status of a child within the time given, or none (then it is killed).
std::optional<int> WaitFor(pid_t pid, std::chrono::milliseconds limit) {
    auto until = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < until) {
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(20ms);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return std::nullopt;
}

std::string ReadFile(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// An X server of our own for the test.
class Xvfb {
public:
    explicit Xvfb(const std::string& log) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24",
                      "-nolisten", "tcp"},
                     Environment({}), log);
        close(fds[1]);
        pollfd p{fds[0], POLLIN, 0};
        char buf[16] = {};
        if (pid_ && poll(&p, 1, 15000) == 1 && read(fds[0], buf, sizeof buf - 1) > 0) {
            display_ = ":" + std::to_string(std::atoi(buf));
        }
        close(fds[0]);
    }
    ~Xvfb() {
        if (pid_) {
            kill(pid_, SIGTERM);
            WaitFor(pid_, 5000ms);
        }
    }
    const std::string& display() const { return display_; }  // "" when it did not start

private:
    pid_t pid_ = 0;
    std::string display_;
};

// The root window as 0xRRGGBB pixels, read from an xwd dump.
std::vector<uint32_t> ReadXwd(const std::string& data) {
    auto field = [&](int i) {
        const auto* b = reinterpret_cast<const unsigned char*>(data.data()) + 4 * i;
        return uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | b[3];
    };
    std::vector<uint32_t> out;
    if (data.size() < 100) return out;
    const uint32_t header_size = field(0), height = field(5), byte_order = field(7);
    const uint32_t bits_per_pixel = field(11), bytes_per_line = field(12), ncolors = field(19),
                   width = field(20);
    const size_t start = header_size + 12 * size_t{ncolors};
    const uint32_t bytes = bits_per_pixel / 8;  // 3 or 4, the blue byte first in LSB order
    if ((bytes != 3 && bytes != 4) || data.size() < start + size_t{bytes_per_line} * height) {
        return out;
    }
    const auto* base = reinterpret_cast<const unsigned char*>(data.data()) + start;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const unsigned char* p = base + size_t{y} * bytes_per_line + size_t{x} * bytes;
            const unsigned char* msb = p + bytes - 3;
            out.push_back(byte_order == 0
                              ? (uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0])
                              : (uint32_t{msb[0]} << 16 | uint32_t{msb[1]} << 8 | msb[2]));
        }
    }
    return out;
}

size_t Count(const std::vector<uint32_t>& pixels, uint32_t rgb) {
    return static_cast<size_t>(std::count(pixels.begin(), pixels.end(), rgb));
}

// Public: a helper below types into the test's display.
class WindowHostTest : public testing::Test {
public:
    void SetUp() override {
        xvfb_.emplace((dir_.path() / "xvfb.log").string());
        if (xvfb_->display().empty())
            GTEST_SKIP() << "Xvfb cannot start here; the window host is untested";
    }

    // Runs a shell command on our display; its exit status.
    int OnDisplay(const std::string& command) {
        std::string c = "DISPLAY=" + xvfb_->display() + " " + command;
        return std::system(c.c_str());
    }

    // The built plcdesk in a window on our display, started in work (made here) with zorvik and
    // plc.h51 found through PATH, as on a DOS machine; its output goes to out.
    pid_t SpawnPlcdesk(const std::filesystem::path& work, const std::string& out,
                       std::vector<std::string> args = {}, std::vector<std::string> env = {}) {
        const std::string bin = PLCDESK_BIN_DIR;
        std::filesystem::create_directory(work);
        args.insert(args.begin(), bin + "/plcdesk");
        env.push_back("DISPLAY=" + xvfb_->display());
        env.push_back("PATH=" + bin + ":" + std::getenv("PATH"));
        env.push_back(KeyWaitsVariable());
        return Spawn(args, WindowEnvironment(env), out, work.string());
    }

    // Where the programs under test say that they wait for a key.
    std::string KeyWaitsVariable() const {
        return "PLCDESK_KEY_WAITS=" + (dir_.path() / "key_waits.txt").string();
    }
    // How often `program` has come to rest waiting for a key.
    size_t KeyWaits(const std::string& program) {
        std::istringstream lines(ReadFile((dir_.path() / "key_waits.txt").string()));
        size_t n = 0;
        for (std::string line; std::getline(lines, line);)
            n += line == program + " waits for a key";
        return n;
    }
    // Waits until `program` has come to rest more than `seen` times (at most 20 s); the count
    // then.
    size_t AwaitKeyWait(const std::string& program, size_t seen) {
        for (int i = 0; i < 1000; ++i) {
            if (const size_t n = KeyWaits(program); n > seen) return n;
            std::this_thread::sleep_for(20ms);
        }
        ADD_FAILURE() << program << " did not come to wait for a key";
        return seen;
    }

    TempDir dir_;
    std::optional<Xvfb> xvfb_;
};

TEST_F(WindowHostTest, ZorvikShowsItsPictureInAWindowAndEndsOnAKey) {
    const std::string zorvik = std::string(PLCDESK_BIN_DIR) + "/zorvik";
    struct Case {
        const char* key;
        int exit_code;
    };
    for (Case c : {Case{"space", 0}, Case{"Escape", 1}}) {
        SCOPED_TRACE(c.key);
        const std::string out = (dir_.path() / "zorvik.out").string();
        pid_t pid =
            Spawn({zorvik, "qodrane"}, WindowEnvironment({"DISPLAY=" + xvfb_->display()}), out);
        ASSERT_NE(pid, 0);
        ASSERT_EQ(OnDisplay("timeout 20 xdotool search --sync --onlyvisible --name '^zorvik$' "
                            ">/dev/null"),
                  0)
            << ReadFile(out);

        // The splash is up once its grey background and dark blue picture are on the screen
        // (6-bit DAC values 20 and (0, 0, 20) become 51h).
        const std::string shot = (dir_.path() / "root.xwd").string();
        size_t grey = 0, blue = 0;
        for (int i = 0; i < 100 && (grey < 100000 || blue < 10000); ++i) {
            std::this_thread::sleep_for(100ms);
            ASSERT_EQ(OnDisplay("xwd -root -silent > " + shot), 0);
            auto pixels = ReadXwd(ReadFile(shot));
            grey = Count(pixels, 0x515151);
            blue = Count(pixels, 0x000051);
        }
        EXPECT_GE(grey, 100000u);
        EXPECT_GE(blue, 10000u);

        ASSERT_EQ(
            OnDisplay(std::string("xdotool search --name '^zorvik$' windowfocus key ") + c.key), 0);
        EXPECT_EQ(WaitFor(pid, 15000ms), c.exit_code) << ReadFile(out);
    }
}

TEST_F(WindowHostTest, AScaleTooLargeForTheScreenIsLoweredAndSaysSo) {
    const std::string out = (dir_.path() / "zorvik.out").string();
    pid_t pid = Spawn({std::string(PLCDESK_BIN_DIR) + "/zorvik", "qodrane"},
                      WindowEnvironment({"DISPLAY=" + xvfb_->display(), "PLCDESK_SCALE=3"}), out);
    ASSERT_NE(pid, 0);
    ASSERT_EQ(OnDisplay("timeout 20 xdotool search --sync --onlyvisible --name '^zorvik$' "
                        ">/dev/null"),
              0)
        << ReadFile(out);
    // 3 x 640 is wider than the 1280 pixels of the test's screen: 2 is the largest that fits.
    ASSERT_EQ(OnDisplay("xdotool search --name '^zorvik$' getwindowgeometry > " +
                        dir_.path().string() + "/geometry.txt"),
              0);
    EXPECT_NE(ReadFile((dir_.path() / "geometry.txt").string()).find("1280x960"), std::string::npos)
        << ReadFile((dir_.path() / "geometry.txt").string());
    ASSERT_EQ(OnDisplay("xdotool search --name '^zorvik$' windowfocus key Escape"), 0);
    EXPECT_EQ(WaitFor(pid, 15000ms), 1);
    EXPECT_EQ(ReadFile(out).rfind("zorvik: a scale of 3 does not fit the screen (", 0), 0u)
        << ReadFile(out);
    EXPECT_NE(ReadFile(out).find("; using 2\n"), std::string::npos) << ReadFile(out);
}

TEST_F(WindowHostTest, PlcdeskStepsAsideWhileZorvikShowsAndComesBackWithItsTitle) {
    const std::string out = (dir_.path() / "plcdesk.out").string();
    pid_t pid = SpawnPlcdesk(dir_.path() / "work", out);
    ASSERT_NE(pid, 0);
    ASSERT_EQ(OnDisplay("timeout 30 xdotool search --sync --onlyvisible --name '^zorvik$' "
                        ">/dev/null"),
              0)
        << ReadFile(out);
    EXPECT_NE(OnDisplay("xdotool search --onlyvisible --name '^plcdesk' >/dev/null"), 0)
        << "plcdesk's window stays up beside zorvik's";
    ASSERT_EQ(OnDisplay("xdotool search --name '^zorvik$' windowfocus key space"), 0);
    ASSERT_EQ(
        OnDisplay("timeout 20 xdotool search --sync --onlyvisible --name '^plcdesk - noname##$' "
                  ">/dev/null"),
        0)
        << ReadFile(out);

    // The title screen: letters and stars on black.
    const std::string shot = (dir_.path() / "root.xwd").string();
    size_t lit = 0;
    for (int i = 0; i < 100 && lit < 2000; ++i) {
        std::this_thread::sleep_for(100ms);
        ASSERT_EQ(OnDisplay("xwd -root -silent > " + shot), 0);
        auto pixels = ReadXwd(ReadFile(shot));
        lit = pixels.size() - Count(pixels, 0);
    }
    EXPECT_GE(lit, 2000u);

    // Esc on the title screen ends plcdesk quietly.
    ASSERT_EQ(OnDisplay("xdotool search --onlyvisible --name '^plcdesk - ' windowfocus key Escape"),
              0);
    EXPECT_EQ(WaitFor(pid, 15000ms), 0) << ReadFile(out);
}

// The processor time a process has used so far (user and system), from /proc.
std::chrono::milliseconds CpuTime(pid_t pid) {
    const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    long ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i >= 14) ticks += std::stol(field);  // utime, stime
    }
    return std::chrono::milliseconds(ticks * 1000 / sysconf(_SC_CLK_TCK));
}

// The share of one processor a process uses over the next few seconds.
double CpuShareOver(pid_t pid, std::chrono::milliseconds wall) {
    const auto cpu_before = CpuTime(pid);
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(wall);
    const auto cpu = CpuTime(pid) - cpu_before;
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    return static_cast<double>(cpu.count()) / static_cast<double>(elapsed.count());
}

// A program waiting for a key in its window sleeps: in the menu and in the editor it uses
// well under a tenth of a processor.
TEST_F(WindowHostTest, PlcdeskWaitingForAKeyLeavesTheProcessorIdle) {
    const std::string out = (dir_.path() / "plcdesk.out").string();
    pid_t pid = SpawnPlcdesk(dir_.path() / "work", out);
    ASSERT_NE(pid, 0);
    ASSERT_EQ(OnDisplay("timeout 30 xdotool search --sync --onlyvisible --name '^zorvik$' "
                        ">/dev/null"),
              0)
        << ReadFile(out);
    ASSERT_EQ(OnDisplay("xdotool search --name '^zorvik$' windowfocus key space"), 0);
    ASSERT_EQ(OnDisplay("timeout 20 xdotool search --sync --onlyvisible --name '^plcdesk - ' "
                        ">/dev/null"),
              0)
        << ReadFile(out);
    size_t waits = AwaitKeyWait("plcdesk", 0);  // the title screen takes keys once it is drawn
    const std::string press = "xdotool search --onlyvisible --name '^plcdesk - ' windowfocus key ";
    ASSERT_EQ(OnDisplay(press + "space"), 0);  // from the title screen to the menu
    waits = AwaitKeyWait("plcdesk", waits);
    EXPECT_LT(CpuShareOver(pid, 3s), 0.1) << "in the menu";
    ASSERT_EQ(OnDisplay(press + "e"), 0);
    AwaitKeyWait("plcdesk", waits);
    EXPECT_LT(CpuShareOver(pid, 3s), 0.1) << "in the editor";
    kill(pid, SIGTERM);
    WaitFor(pid, 5000ms);
}

// Keys go to a program's window one at a time, each once the program says it waits for a key:
// the editor empties the keyboard after every command, and a program starting up empties it
// before its first read, so a key typed while it still draws would be lost.
class KeysToWindow {
public:
    KeysToWindow(WindowHostTest& t, std::string program = "plcdesk",
                 std::string name = "^plcdesk - ")
        : t_(t), program_(std::move(program)), name_(std::move(name)) {}
    void Key(const std::string& name) { Send("key " + name); }
    // A key the program ends on: nothing waits for a rest after it.
    void EndingKey(const std::string& name) { Send("key " + name, false); }
    void Type(const std::string& text) {
        for (size_t i = 0; i < text.size();) {
            size_t n = 1;
            while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80)
                ++n;
            Send("type '" + text.substr(i, n) + "'");
            i += n;
        }
    }

private:
    // After the program's first rest, each key waits for the rest that follows it.
    void Send(const std::string& what, bool program_goes_on = true) {
        t_.AwaitKeyWait(program_, 0);
        const size_t before = t_.KeyWaits(program_);
        ASSERT_EQ(t_.OnDisplay("xdotool search --onlyvisible --name '" + name_ +
                               "' windowfocus --sync " + what),
                  0);
        if (program_goes_on) t_.AwaitKeyWait(program_, before);
    }
    WindowHostTest& t_;
    std::string program_;
    std::string name_;
};

// DOS keeps one current directory for all programs: the folder chosen in ncd's window is the
// parent's current directory once ncd has ended.
TEST_F(WindowHostTest, TheFolderChosenInNcdsWindowIsTheParentsAfterwards) {
    const auto work = dir_.path() / "work";
    std::filesystem::create_directories(work / "alpha");
    std::filesystem::create_directories(work / "beta");
    const std::string out = (dir_.path() / "parent.out").string();
    pid_t pid = Spawn({DIR_PARENT_PATH, std::string(PLCDESK_BIN_DIR) + "/ncd"},
                      WindowEnvironment({"DISPLAY=" + xvfb_->display(), KeyWaitsVariable()}), out,
                      work.string());
    ASSERT_NE(pid, 0);
    ASSERT_EQ(OnDisplay("timeout 30 xdotool search --sync --onlyvisible --name '^ncd$' >/dev/null"),
              0)
        << ReadFile(out);
    KeysToWindow keys(*this, "ncd", "^ncd$");
    keys.Type("be");
    keys.EndingKey("Return");
    EXPECT_EQ(WaitFor(pid, 15000ms), 0) << ReadFile(out);
    EXPECT_NE(ReadFile(out).find((work / "beta").string() + "\n"), std::string::npos)
        << ReadFile(out);
}

TEST_F(WindowHostTest, KeysFollowALayoutSwitchedWhileRunningAndSigtermKeepsTheDiagram) {
    const std::string out = (dir_.path() / "plcdesk.out").string();
    const auto work = dir_.path() / "work";
    const auto state = dir_.path() / "state";
    pid_t pid = SpawnPlcdesk(work, out, {"/EDIT"}, {"XDG_STATE_HOME=" + state.string()});
    ASSERT_NE(pid, 0);
    ASSERT_EQ(OnDisplay("timeout 30 xdotool search --sync --onlyvisible --name "
                        "'^plcdesk - noname##$' >/dev/null"),
              0)
        << ReadFile(out);
    if (OnDisplay("setxkbmap hr") != 0) {
        kill(pid, SIGKILL);
        WaitFor(pid, 5000ms);
        GTEST_SKIP() << "setxkbmap cannot switch to a Croatian layout here";
    }
    KeysToWindow keys(*this);
    auto type = [&](const std::string& text) { keys.Type(text); };
    auto key = [&](const std::string& name) { keys.Key(name); };
    // Contact 0001 labelled "zy", saved as LBL; contact 0002 labelled with the five letters.
    type("1");
    type("1");
    key("Return");
    key("Insert");
    type("zy");
    key("Return");
    key("F4");
    type("lbl");
    key("Return");
    ASSERT_EQ(OnDisplay("timeout 10 xdotool search --sync --onlyvisible --name '^plcdesk - LBL$' "
                        ">/dev/null"),
              0)
        << "the title names the saved diagram";
    key("Right");
    type("1");
    type("2");
    key("Return");
    key("Insert");
    type("šđčćž");
    key("Return");

    // Asked to end from outside, plcdesk ends as Ctrl+Q ends it and keeps the changed diagram.
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitFor(pid, 15000ms), 0) << ReadFile(out);

    const std::string saved = ReadFile((work / "LBL.sav").string());
    EXPECT_NE(saved.find("10001zy    "), std::string::npos) << saved;
    std::vector<std::filesystem::path> kept;
    for (const auto& end : std::filesystem::directory_iterator(state / "plcdesk" / "unsaved")) {
        for (const auto& e : std::filesystem::directory_iterator(end.path())) {
            kept.push_back(e.path());
        }
    }
    ASSERT_EQ(kept.size(), 1u) << ReadFile(out);
    EXPECT_EQ(kept[0].filename(), "LBL.sav") << kept[0];
    const std::string unsaved = ReadFile(kept[0].string());
    EXPECT_NE(unsaved.find("10001zy    10002{|~}` "), std::string::npos) << unsaved;
    EXPECT_NE(ReadFile(out).find("plcdesk: the unsaved diagram is kept in " + kept[0].string()),
              std::string::npos)
        << ReadFile(out);
}

TEST_F(WindowHostTest, ClosingTheWindowKeepsAChangedDiagramAlsoWhenForced) {
    for (int closes : {1, 2}) {
        SCOPED_TRACE(closes == 1 ? "one close: plcdesk quits" : "two closes at once: forced");
        const std::string out = (dir_.path() / "plcdesk.out").string();
        const auto work = dir_.path() / ("work" + std::to_string(closes));
        const auto state = dir_.path() / ("state" + std::to_string(closes));
        pid_t pid = SpawnPlcdesk(work, out, {"/EDIT"}, {"XDG_STATE_HOME=" + state.string()});
        ASSERT_NE(pid, 0);
        ASSERT_EQ(OnDisplay("timeout 30 xdotool search --sync --onlyvisible --name "
                            "'^plcdesk - noname##$' >/dev/null"),
                  0)
            << ReadFile(out);
        KeysToWindow keys(*this);
        keys.Type("1");
        keys.Type("7");
        keys.Key("Return");
        const std::string id_file = (dir_.path() / "window.txt").string();
        ASSERT_EQ(OnDisplay("xdotool search --onlyvisible --name '^plcdesk - ' > " + id_file), 0);
        const std::string id = ReadFile(id_file).substr(0, ReadFile(id_file).find('\n'));
        ASSERT_EQ(OnDisplay(std::string("'") + CLOSE_WINDOW_PATH + "' " + id + " " +
                            std::to_string(closes)),
                  0);
        EXPECT_EQ(WaitFor(pid, 15000ms), 0) << ReadFile(out);
        std::vector<std::filesystem::path> kept;
        std::error_code ec;
        for (const auto& end :
             std::filesystem::directory_iterator(state / "plcdesk" / "unsaved", ec)) {
            for (const auto& e : std::filesystem::directory_iterator(end.path(), ec)) {
                kept.push_back(e.path());
            }
        }
        ASSERT_EQ(kept.size(), 1u) << ReadFile(out);
        EXPECT_NE(ReadFile(kept[0].string()).find("10007"), std::string::npos);
    }
}

TEST(WindowHostWithoutDisplay, RunsTheProgramWindowlessAndSaysHowToRunHeadless) {
    TempDir dir;
    const std::string out = (dir.path() / "zorvik.out").string();
    pid_t pid = Spawn({std::string(PLCDESK_BIN_DIR) + "/zorvik", "qodrane"},
                      WindowEnvironment({"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}), out);
    ASSERT_NE(pid, 0);
    // Nobody can press a key: the program is asked to quit as a closed window asks it (Esc).
    EXPECT_EQ(WaitFor(pid, 15000ms), 1);
    EXPECT_EQ(ReadFile(out),
              "zorvik: no display could be opened; PLCDESK_HOST=headless runs without one\n");
}

}  // namespace
}  // namespace host
