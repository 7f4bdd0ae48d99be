// The start-up of plcdesk run whole under the headless host: the ordinary road to the menu,
// "/FAST", and every start-up failure that can be provoked here.
#include "desk/startup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include "auxfile/find_aux_files.h"
#include "desk/command_line.h"
#include "desk/fatal_exit.h"
#include "desk/splash_run.h"
#include "desk_run.h"
#include "platform/disk_error.h"
#include "support/file_permissions.h"

namespace core_test {
namespace {

using namespace desk;
using aux_test::ReadBytes;
using aux_test::WriteBytes;

// The log line of a fatal end's message; the log writes quotes and backslashes as \xHH.
std::string MessageLine(const std::string& text) {
    std::string quoted;
    for (char c : text) quoted += c == '"' ? "\\x22" : c == '\\' ? "\\x5C" : std::string(1, c);
    return "message \"" + quoted + "\"";
}

// The title screen draws its maker's name in colour 1 at this place; the menu its first column.
const std::string kTitleText = "text 175 180 1 \"Velmar Co\"";
const std::string kMenuText = "text 93 308 11 \"PROGRAMI\"";

// Adds nothing to DeskRunTest; it gives these tests a suite name of their own and the case table a
// type to pass to its set-up functions.
class StartupTest : public DeskRunTest {};

TEST_F(StartupTest, OrdinaryStartWalksSplashAndTitleToTheMenuAndKeepsTheDataFile) {
    CopyBuiltAuxFileHere();
    const std::vector<uint8_t> aux_before = ReadBytes(Work("plc.h51"));
    // A stale image file must neither stop the start nor survive it; its absence is checked after
    // the run.
    WriteText(Work(kTempImageFileName), "left behind by an earlier run");

    // zorvik takes the first Space, the title screen the second, the menu the Esc.
    EXPECT_EQ(Run({}, "wait 500 Space wait 2000 Space wait 500 Esc"), 0);

    const auto exits = LogLinesStartingWith("exit ");
    EXPECT_EQ(exits, (std::vector<std::string>{"exit 0", "exit 0"})) << "zorvik's, then ours";
    EXPECT_TRUE(LogHas(kTitleText));
    EXPECT_TRUE(LogHas(kMenuText));
    EXPECT_TRUE(LogLinesStartingWith("message").empty());
    EXPECT_FALSE(fs::exists(Work(kTempImageFileName)));
    EXPECT_EQ(ReadBytes(Work("plc.h51")), aux_before);
    // The temporary folder may be reached through a symbolic link, so the expected paths are made
    // canonical first. start_dir also ends in a slash, which canonical does not add.
    EXPECT_EQ(desk_->aux.aux_path, fs::canonical(Work("plc.h51")).string());
    EXPECT_EQ(desk_->startup.start_dir, fs::canonical(work_).string() + "/");
    // Mode 3 is the 80 by 25 colour text mode: the program has left graphics by the time it ends.
    EXPECT_EQ(host_->pc().video.get_mode(), 3);
}

TEST_F(StartupTest, FastGoesStraightToTheMenuWithoutFadingIn) {
    for (const char* option : {"/FAST", "/fast", "/Fast"}) {
        // The exit lines are counted for each spelling, so those of the previous round must be
        // gone.
        ClearLog();
        EXPECT_EQ(Run({option}, "Esc"), 0) << option;
        EXPECT_TRUE(LogHas(kMenuText)) << option;
        EXPECT_FALSE(LogHas(kTitleText)) << option;
        EXPECT_EQ(LogLinesStartingWith("exit ").size(), 1u) << "no splash: " << option;
        EXPECT_LT(host_->now_us(), 100'000u) << "a fade-in would take longer: " << option;
        EXPECT_TRUE(desk_->screen_state.fast_start);
    }
}

TEST_F(StartupTest, EveryRefusedStartEndsWithItsMessageAndExitCodeOne) {
    // A null set_up leaves the work folder empty. The length of a name is judged before the file
    // is looked for: "sub/x.sav" has nine characters and is too long, while "sub/B" has five and
    // gets as far as the missing diagram message.
    const struct Case {
        const char* what;
        std::vector<std::string> args;
        std::function<void(StartupTest&)> set_up;
        std::string message;
    } cases[] = {
        {"two parameters", {"a", "b"}, nullptr, kOneParameterMessage},
        {"blanks part parameters", {"a b"}, nullptr, kOneParameterMessage},
        {"nine characters", {"ABCDEFGHI"}, nullptr, kNameTooLongMessage},
        {"a path", {"sub/x.sav"}, nullptr, kNameTooLongMessage},
        {"no such diagram", {"nothere"}, nullptr, kNoSuchDiagramMessage},
        {"a short path",
         {"sub/B"},
         [](StartupTest& t) {
             // The file does exist, so the refusal comes from the path in the parameter and not
             // from an absent diagram.
             fs::create_directories(t.Work("sub"));
             WriteText(t.Work("sub/B.sav"), kEmptyDiagram);
         },
         kNoSuchDiagramMessage},
        {"a path upward",
         {"../P"},
         [](StartupTest& t) { WriteText((t.dir_.path() / "P.sav").string(), kEmptyDiagram); },
         kNoSuchDiagramMessage},
        {"a path in DOS form",
         {"sub\\B"},
         [](StartupTest& t) {
             fs::create_directories(t.Work("sub"));
             WriteText(t.Work("sub/B.sav"), kEmptyDiagram);
         },
         kNoSuchDiagramMessage},
        {"diagram on PATH only",
         {"onpath"},
         [](StartupTest& t) { WriteText((t.path_dir_ / "onpath.sav").string(), kEmptyDiagram); },
         kNoSuchDiagramMessage},
        {"no companion files anywhere",
         {},
         [](StartupTest& t) { t.program_folder_ = t.dir_ / "empty"; },
         auxfile::kMissingAuxFilesMessage},
        {"no splash program",
         {"/FAST"},
         [](StartupTest& t) {
             // Only the splash program is lacking here, since the data file is copied in. /FAST
             // never shows the splash, yet the start still demands its program.
             t.program_folder_ = t.dir_ / "empty";
             t.CopyBuiltAuxFileHere();
         },
         auxfile::kMissingAuxFilesMessage},
        {"data file too short",
         {},
         [](StartupTest& t) {
             std::vector<uint8_t> bytes = ReadBytes(aux_test::kBuiltAuxFile);
             // One byte below the smallest accepted size, to test the limit itself.
             bytes.resize(auxfile::aux::kMinFileSize - 1);
             WriteBytes(t.Work("plc.h51"), bytes);
         },
         pc::kDiskErrorFatalText},
        {"data file with six help marks",
         {"/FAST"},
         [](StartupTest& t) {
             std::vector<uint8_t> bytes = ReadBytes(aux_test::kBuiltAuxFile);
             // Searching from the end finds the last help mark. Blanking it lowers the count of
             // marks by one and leaves the file's length as it was, so the size check cannot be
             // what refuses it.
             const auto last = std::find(bytes.rbegin(), bytes.rend(), auxfile::aux::kHelpMark);
             *last = ' ';
             WriteBytes(t.Work("plc.h51"), bytes);
         },
         pc::kDiskErrorFatalText},
        {"splash event wait failed",
         {},
         [](StartupTest& t) { WriteFakeSplash(t.Work("zorvik"), 3); },
         screen::kEventWaitMessage},
        {"splash without its token",
         {},
         [](StartupTest& t) { WriteFakeSplash(t.Work("zorvik"), 2); },
         kSplashFailedMessage},
    };
    for (const Case& c : cases) {
        // Cases change the work folder and program_folder_, so both are reset before set_up runs.
        // What a case writes outside work_, such as P.sav one level up, stays for the later ones.
        fs::remove_all(work_);
        fs::create_directories(work_);
        program_folder_ = PLCDESK_BIN_DIR;
        if (c.set_up) c.set_up(*this);
        ClearLog();
        EXPECT_EQ(Run(c.args, ""), 1) << c.what;
        // The whole list is compared, so a second message after the right one would fail as well.
        EXPECT_EQ(LogLinesStartingWith("message"), std::vector<std::string>{MessageLine(c.message)})
            << c.what;
        EXPECT_FALSE(LogHas(kMenuText)) << c.what;
    }
}

TEST_F(StartupTest, AnUnreadableDiagramIsNamedSo) {
    WriteText(Work("LOCKED.sav"), kEmptyDiagram);
    // Root can read a file on Linux even with no permission bits set, so as_anyone has to stay in
    // scope until Run has returned.
    fs::permissions(Work("LOCKED.sav"), fs::perms::none);
    const plc_test::KeepFilePermissions as_anyone;
    EXPECT_EQ(Run({"locked"}, ""), 1);
    EXPECT_EQ(LogLinesStartingWith("message"),
              std::vector<std::string>{MessageLine(kUnreadableDiagramMessage)});
}

TEST_F(StartupTest, PendingFilesOfAKilledRunAreRemovedAndTheirTargetsKept) {
    CopyBuiltAuxFileHere();
    WriteText(Work("MOTOR.sav"), kEmptyDiagram);
    // The names cover both spellings of the mark, two kinds of target and a pending file with no
    // base name before "sav".
    for (const char* left : {"MOTOR.sav#new#.$$$", "MOTOR.cod#NEW#.$$$", "sav#new#.$$$"}) {
        WriteText(Work(left), "half");
    }
    WriteText(Work("sav#old#.$$$"), kEmptyDiagram);  // an old save's only copy: kept
    EXPECT_EQ(Run({"/FAST"}, "Esc"), 0);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(work_)) names.push_back(e.path().filename());
    // A directory iterator gives no fixed order. Sorted by byte value, the capital M of MOTOR
    // comes before the small letters.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"MOTOR.sav", "plc.h51", "sav#old#.$$$"}));
}

TEST_F(StartupTest, EscOnTheSplashOrTheTitleEndsQuietly) {
    // The first script presses Esc on the splash; the second passes the splash with Space and
    // presses Esc on the title screen.
    for (const char* script : {"wait 300 Esc", "wait 300 Space wait 1000 Esc"}) {
        ClearLog();
        EXPECT_EQ(Run({}, script), 0) << script;
        EXPECT_TRUE(LogLinesStartingWith("message").empty()) << script;
        EXPECT_FALSE(LogHas(kMenuText)) << script;
        EXPECT_EQ(host_->pc().video.get_mode(), 3) << script;
    }
}

TEST(SplashVerdict, ExitWordAndDosErrorAreJudgedInOrder) {
    const struct {
        int dos_error;
        // In DOS the high byte tells how the program ended and the low byte holds its code. The
        // whole word has to be judged: by the low byte alone, 0x0100 would go on and 0x0301 would
        // be a quiet end.
        uint16_t exit_code;
        SplashVerdict want;
    } cases[] = {
        {0, 0, SplashVerdict::kGoOn},        {0, 1, SplashVerdict::kQuietEnd},
        {0, 2, SplashVerdict::kFailed},      {0, 3, SplashVerdict::kEventWait},
        {0, 0x0100, SplashVerdict::kFailed},  // ended by Ctrl-C
        {0, 0x0301, SplashVerdict::kFailed},  // a resident end is no Esc
        {8, 3, SplashVerdict::kNoMemory},    {2, 0, SplashVerdict::kFailed},
        {2, 3, SplashVerdict::kFailed},
    };
    // A DOS error outranks the exit word: error 8 with code 3 is a lack of memory and not an event
    // wait, and error 2 with code 0 is still a failure.
    for (const auto& c : cases) {
        EXPECT_EQ(JudgeSplash({c.dos_error, c.exit_code}), c.want)
            << c.dos_error << " " << c.exit_code;
    }
}

}  // namespace
}  // namespace core_test
