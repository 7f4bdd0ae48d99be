// The program's whole-file writers killed (SIGKILL, from a preloaded shim) before each of their
// file steps in turn: the file written is always whole, the old one or the new one, and the
// next start removes what the killed run left. The same shim refuses to open a named file, as
// for a file the user may not read.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "compile_fixture.h"
#include "diagram/diagram_file.h"

namespace {

namespace fs = std::filesystem;
using compiler_test::Sketch;
using compiler_test::TempFolder;

// The folder of the built programs, set by the build. The tests start them from here as separate
// processes, since a kill in this process would end the test as well.
const std::string kBin = PLCDESK_BIN_DIR;

// A missing file reads as an empty string, so a lost file fails the old-or-new comparisons below
// just as a half-written one does.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const std::string& path, const std::string& bytes) {
    // The stream is a temporary and closes at the end of the statement, so the bytes are in the
    // file before a program is started on it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Encoded(Sketch& s) {
    diagram::FindLastUsedRow(s.diagram());
    const std::vector<uint8_t> bytes = diagram::EncodeDiagram(s.diagram());
    return {bytes.begin(), bytes.end()};
}

std::vector<std::string> Entries(const std::string& dir = ".") {
    std::vector<std::string> names;
    // The names are collected before they are returned, so callers can remove files while they
    // loop over them. They are sorted because a directory gives them in no fixed order.
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// A status of -1 means that the program did not exit by itself. Only SIGKILL sets killed, so a
// crash by another signal ends up as a failed status check and not as one more step.
struct Ending {
    bool killed = false;
    int status = -1;
};

// Runs the shell command in the current folder with the shim preloaded.
Ending RunUnderShim(const std::string& command, long kill_at, const std::string& deny = "") {
    // Callers pass -1 as the step for a run that is to end by itself. An empty deny leaves every
    // file readable.
    const std::string env = "LD_PRELOAD=" + std::string(KILL_SHIM_PATH) +
                            " PLCDESK_KILL_AT=" + std::to_string(kill_at) + " PLCDESK_DENY='" +
                            deny + "' ASAN_OPTIONS=detect_leaks=0 PLCDESK_HOST=headless ";
    // With exec the program takes the place of the shell, so the signal that ended it shows in the
    // raw status. The two output files land in the current folder, among the names that Entries
    // returns.
    const int raw = std::system((env + "exec " + command + " >out.txt 2>err.txt").c_str());
    if (WIFSIGNALED(raw)) return {WTERMSIG(raw) == SIGKILL, -1};
    return {false, WIFEXITED(raw) ? WEXITSTATUS(raw) : -1};
}

// Kills the run set up by prepare at step 1, 2, ... until a run ends by itself; check looks at
// the folder after each kill. Returns the number of steps killed at.
int KillAtEachStep(const std::function<void()>& prepare, const std::string& command,
                   const std::function<void(long)>& check) {
    for (long step = 1; step < 500; ++step) {
        // Every round starts from the same files, so what one kill left cannot help or hurt the
        // next.
        prepare();
        const Ending end = RunUnderShim(command, step);
        // The first run to survive shows that the steps are used up: kills at 1 to 7 and a normal
        // end at 8 give 7.
        if (!end.killed) {
            EXPECT_EQ(end.status, 0) << "the run without a kill: " << Read("err.txt");
            return static_cast<int>(step - 1);
        }
        check(step);
    }
    ADD_FAILURE() << "the run never ended";
    return 0;
}

TEST(KillEachStep, ADiagramSaveLeavesTheOldOrTheNewFileAndTheNextStartTidies) {
    TempFolder folder;
    Sketch rung, other;
    rung.Row(0, "1:0001 1:0002 > <:0100").Row(1, "1:0003 > <:0101");
    other.Row(0, "1:0007 > <:0200");
    const std::string rung_bytes = Encoded(rung), old_bytes = Encoded(other);
    // The editor opens RUNG and saves it over OTHER, confirming the overwrite.
    Write("keys.txt", "F4 Backspace Backspace Backspace Backspace \"OTHER\" Enter F4 Ctrl+Q\n");
    // Everything but the key script is removed, including the logs and any leftovers of the last
    // kill.
    const auto prepare = [&] {
        for (const std::string& name : Entries()) {
            if (name != "keys.txt") fs::remove(name);
        }
        Write("RUNG.sav", rung_bytes);
        Write("OTHER.sav", old_bytes);
    };
    const std::string run =
        "env PLCDESK_KEYS=keys.txt PLCDESK_LOG=log.txt " + kBin + "/plcdesk RUNG";
    // A run without a kill comes first, to learn what the new file looks like.
    prepare();
    ASSERT_EQ(RunUnderShim(run, -1).status, 0) << Read("err.txt");
    const std::string new_bytes = Read("OTHER.sav");
    // If both contents were equal, the old-or-new check below would prove nothing.
    ASSERT_NE(new_bytes, old_bytes);

    const int steps = KillAtEachStep(prepare, run, [&](long step) {
        const std::string now = Read("OTHER.sav");
        EXPECT_TRUE(now == old_bytes || now == new_bytes) << "killed at step " << step;
        EXPECT_EQ(Read("RUNG.sav"), rung_bytes) << step;
        // This is the next start after the kill, without the shim and with a script that just
        // leaves. It has to succeed before the folder is searched for leftovers.
        Write("quit.txt", "Esc\n");
        ASSERT_EQ(std::system(("PLCDESK_HOST=headless PLCDESK_KEYS=quit.txt " + kBin +
                               "/plcdesk /FAST >/dev/null 2>&1")
                                  .c_str()),
                  0);
        for (const std::string& name : Entries()) {
            EXPECT_EQ(name.find("#new#"), std::string::npos) << name << " after step " << step;
        }
    });
    EXPECT_GE(steps, 5);  // create, write, flush, close, replace at least
}

TEST(KillEachStep, ACompileLeavesWholeCodeAndListingFiles) {
    TempFolder folder;
    Sketch before, after;
    before.Row(0, "1:0001 > <:0100");
    after.Row(0, "1:0001 1:0002 > <:0100").Row(1, "1:0003 > <:0101").Row(2, "1:0004 > <:0102");
    const std::string compile = kBin + "/plctool compile MOTOR";
    // Two compiles give the old pair of files and the new one. The newer diagram stays in
    // MOTOR.sav and is what every killed run compiles.
    Write("MOTOR.sav", Encoded(before));
    ASSERT_EQ(RunUnderShim(compile, -1).status, 0) << Read("err.txt");
    const std::string old_code = Read("MOTOR.cod"), old_listing = Read("MOTOR.LST");
    Write("MOTOR.sav", Encoded(after));
    ASSERT_EQ(RunUnderShim(compile, -1).status, 0) << Read("err.txt");
    const std::string new_code = Read("MOTOR.cod"), new_listing = Read("MOTOR.LST");
    ASSERT_NE(old_code, new_code);

    const auto prepare = [&] {
        for (const std::string& name : Entries()) {
            if (name != "MOTOR.sav") fs::remove(name);
        }
        Write("MOTOR.cod", old_code);
        Write("MOTOR.LST", old_listing);
    };
    const int steps = KillAtEachStep(prepare, compile, [&](long step) {
        // Code and listing are judged separately, because a kill between the two may leave one new
        // and the other old.
        const std::string code = Read("MOTOR.cod"), listing = Read("MOTOR.LST");
        EXPECT_TRUE(code == old_code || code == new_code) << "killed at step " << step;
        EXPECT_TRUE(listing == old_listing || listing == new_listing) << step;
    });
    EXPECT_GE(steps, 8);
}

TEST(KillEachStep, TheSettingsCopyIsWholeOrNotThere) {
    TempFolder folder;
    const std::string source = Read(std::string(PLCDESK_BIN_DIR) + "/plc.h51");
    ASSERT_FALSE(source.empty());
    Write("plc.h51", source);
    const std::string copy = "user/plc.h51";
    // The folder goes too, so each run has to make it again. No old copy exists here, which is why
    // a missing file is accepted after a kill.
    const auto prepare = [&] { fs::remove_all("user"); };
    const int steps =
        KillAtEachStep(prepare, std::string(CRASH_VICTIM_PATH) + " plc.h51 user", [&](long step) {
            EXPECT_TRUE(!fs::exists(copy) || Read(copy) == source) << "killed at step " << step;
        });
    // The last round was not killed, so its copy must be there and complete.
    EXPECT_EQ(Read(copy), source);
    EXPECT_GE(steps, 5);
}

TEST(UnreadableDiagram, IsNamedSoByTheEditorAndByPlctool) {
    TempFolder folder;
    Sketch s;
    s.Row(0, "1:0001 > <:0100");
    Write("LOCKED.sav", Encoded(s));
    // The file exists but the shim refuses to open it, and the message must say so instead of
    // reporting it as not found.
    Ending end = RunUnderShim(kBin + "/plctool compile LOCKED", -1, "LOCKED.sav");
    EXPECT_EQ(end.status, 2);
    EXPECT_EQ(Read("err.txt"), "plctool compile: LOCKED.sav cannot be read\n");
    EXPECT_FALSE(fs::exists("LOCKED.cod"));

    Write("keys.txt", "Esc\n");
    // The name is typed in lower case while the shim is given the upper-case one, so the refusal
    // works only if the editor opens LOCKED.sav.
    end = RunUnderShim("env PLCDESK_KEYS=keys.txt PLCDESK_LOG=log.txt " + kBin + "/plcdesk locked",
                       -1, "LOCKED.sav");
    EXPECT_EQ(end.status, 1);
    // The editor runs without a screen here, so its message is looked for in the log.
    EXPECT_NE(Read("log.txt").find("FAJL SPECIFICIRAN ZA UCITAVANJE SE NE MOZE PROCITATI"),
              std::string::npos)
        << Read("log.txt");
}

}  // namespace
