// plctool create in-process, and the menu's 'k' of the built plcdesk against the built
// plctool: the same code file gives the same files.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "create_subcommand.h"
#include "creator_fixture.h"

namespace creator_test {
namespace {

using namespace plc;
namespace fs = std::filesystem;

// What one in-process call leaves behind: its exit status and the text of the two streams, kept
// apart so that a test can compare a whole message.
struct ToolRun {
    int status;
    std::string out, err;
};

// Calls the subcommand with string streams in place of the terminal. File names resolve in the
// current folder, so a test that writes files holds a CurrentDirIn while it calls this.
ToolRun Create(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int status = plctool::CreateCommand(args, "", out, err);
    return {status, out.str(), err.str()};
}

// Two blocks and an END. The first block is LD, OR, AND NOT, OUT; the second opens two networks
// with two LDs, as the two-input counter needs. The counter's number is added to the opcode, so
// OpCnt + 3 is counter 3, and 25 is its preset.
std::vector<Instruction> Demo() {
    return {Bit(OpLd, "0001"), Bit(OpOr, "0002"), Bit(OpAndNot, "0003"), Bit(OpOut, "0100"),
            Bit(OpLd, "0004"), Bit(OpLd, "0005"), {OpCnt + 3, 25},       {OpEnd, 0}};
}

// The name is given in lower case and with its extension, yet the files come out as DEMO.
TEST(PlctoolCreate, WritesTheDiagramAndTheListing) {
    plc_test::CurrentDirIn dir;
    WriteBytes("DEMO.cod", Records(Demo()));
    const ToolRun run = Create({"demo.cod"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "DEMO.sav\nDEMO.L$T\n");
    // The OR branch puts a second row under the first block and the counter's two inputs take a
    // row each: 2 + 2 = 4.
    EXPECT_EQ(StreamRows(ReadBytes("DEMO.sav")).size(), 4u);
}

// The options stand in for the questions that the menu would ask: the names of further diagrams
// and the blank rows for a block too complicated to draw.
TEST(PlctoolCreate, NamesAndBlankRowsAnswerTheQuestions) {
    plc_test::CurrentDirIn dir;
    std::vector<Instruction> p;
    p.push_back(Bit(OpLd, "0001"));
    // With the LD before them the nine ORs make ten rows, too many for one block. LD, nine ORs and
    // OUT are records 0 to 10, the range that the output reports below.
    for (int i = 0; i < 9; ++i) p.push_back(Bit(OpOr, "0002"));
    p.push_back(Bit(OpOut, "0100"));
    for (int i = 0; i < 400; ++i) p.insert(p.end(), {Bit(OpLd, "0001"), Bit(OpOut, "0101")});
    p.push_back({OpEnd, 0});
    WriteBytes("BIG.cod", Records(p));
    // This run has to leave no BIG.sav: the next one has no --force and would be refused if the
    // file existed.
    ToolRun run = Create({"BIG"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "plctool create: diagram 2 needs a name (--names)\n");
    run = Create({"BIG", "--names", "more", "--blank-rows", "1"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "BIG.sav\nMORE.sav\ninstructions 0-10: too complicated, 1 blank rows\n"
              "multipl#.L$T\n");
    // The one blank row and 399 of the 400 rungs fill the first diagram's 400 rows, so a single
    // rung is left for MORE.
    EXPECT_EQ(StreamRows(ReadBytes("MORE.sav")).size(), 1u);
}

TEST(PlctoolCreate, AStoppedRunGivesItsMessageInUtf8) {
    plc_test::CurrentDirIn dir;
    // The OUT closes the block properly, so it is the END alone that is missing.
    WriteBytes("CUT.cod", Records({Bit(OpLd, "0001"), Bit(OpOut, "0100")}));
    ToolRun run = Create({"CUT"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "plctool create: CUT.cod: the file ends before its END instruction "
              "(\"greška: KRAJ FAJLA PRE END INSTRUKCIJE\")\n");
    // The first OUT ends its block, so the second OUT begins a new one without an LD.
    WriteBytes("NOLD.cod",
               Records({Bit(OpLd, "0001"), Bit(OpOut, "0100"), Bit(OpOut, "0101"), {OpEnd, 0}}));
    run = Create({"NOLD"});
    EXPECT_EQ(run.err,
              "plctool create: NOLD.cod: a block that does not start with LD or LD NOT, "
              "status 0Fh (\"GREŠKA U PROGRAMU !\")\n");
    // The diagram stops at the first END, the listing goes on: both are kept and said.
    WriteBytes("EARLY.cod", Records({Bit(OpLd, "0001"),
                                     Bit(OpOut, "0100"),
                                     {OpEnd, 0},
                                     Bit(OpLd, "0003"),
                                     Bit(OpOut, "0101")}));
    // Status 1 does not mean that nothing was written here: both files are kept and named on out,
    // while err tells how they differ.
    run = Create({"EARLY"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "EARLY.sav\nEARLY.L$T\n");
    EXPECT_EQ(run.err,
              "plctool create: EARLY.cod: an END instruction comes before the end of the file "
              "(\"greška: END INSTRUKCIJA PRE KRAJA FAJLA\")\n"
              "plctool create: the diagram holds the program up to its first END, EARLY.L$T the "
              "whole listing (\"Dijagram predstavlja program do prvog enda, dok L$T fajl sadrži "
              "ceo listing.\")\n");
    run = Create({"NONE"});
    EXPECT_EQ(run.err,
              "plctool create: NONE.cod: the code file does not exist or the disk failed "
              "(\"FAJL NE POSTOJI ILI GREŠKA NA DISKU\")\n");
}

// Status 2 stands for a wrong command line, against 1 for a run that stopped. The cases are no
// name, two names, a name over eight characters, too many blank rows, an option without its value,
// an empty name between commas and an unknown option.
TEST(PlctoolCreate, UsageErrors) {
    // The first element is spelt out as a vector because the list takes its element type from it;
    // a bare braced list gives the compiler no type to deduce.
    for (const std::vector<std::string>& args : {std::vector<std::string>{},
                                                 {"A", "B"},
                                                 {"TOOLONGNAME"},
                                                 {"A", "--blank-rows", "18"},
                                                 {"A", "--names"},
                                                 {"A", "--names", "X,,Y"},
                                                 {"A", "--speed"}}) {
        EXPECT_EQ(Create(args).status, 2) << (args.empty() ? "" : args.back());
    }
}

// The old files are spelt in another case than the name given, so they must be found without
// regard to case, also where the file system tells the spellings apart.
TEST(PlctoolCreate, AnExistingDiagramOrListingIsReplacedOnlyWithForce) {
    plc_test::CurrentDirIn dir;
    WriteBytes("DEMO.cod", Records(Demo()));
    for (const char* existing : {"demo.sav", "Demo.L$T"}) {
        WriteBytes(existing, {1, 2, 3});
        ToolRun run = Create({"DEMO"});
        EXPECT_EQ(run.status, 1) << existing;
        // Both old names have a stem of four letters, so substr(4) leaves the extension:
        // "demo.sav" gives ".sav".
        EXPECT_EQ(run.err, "plctool create: DEMO" + std::string(existing).substr(4) +
                               " exists; give --force to replace it\n");
        EXPECT_EQ(ReadBytes(existing), std::vector<uint8_t>({1, 2, 3}));
        run = Create({"DEMO", "--force"});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(ReadBytes(existing), std::vector<uint8_t>({1, 2, 3})) << existing;
        // Clears both files in either spelling, or the next pass would meet the diagram of this
        // one. Removing a name that is not there is no error.
        for (const char* f : {"demo.sav", "DEMO.sav", "Demo.L$T", "DEMO.L$T"}) fs::remove(f);
    }
}

// 401 rungs of one row each are one more than a diagram holds. The first diagram is complete when
// the name for the second is found missing, and still it must not stay on the disk.
TEST(PlctoolCreate, ARunStoppedForANameLeavesNoDiagramBehind) {
    plc_test::CurrentDirIn dir;
    std::vector<Instruction> p;
    for (int i = 0; i < 401; ++i) p.insert(p.end(), {Bit(OpLd, "0001"), Bit(OpOut, "0101")});
    p.push_back({OpEnd, 0});
    WriteBytes("BIG.cod", Records(p));
    EXPECT_EQ(Create({"BIG"}).status, 1);
    EXPECT_FALSE(fs::exists("BIG.sav"));
}

// The exit status of a shell command, or -1 when a signal ended it, so a crash cannot pass for
// status 0.
int Shell(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Each program gets its own folder with the same code file, so neither can find or overwrite the
// other's output.
TEST(CreatorFromTheMenu, WritesWhatPlctoolWrites) {
    plc_test::TempDir dir;
    const fs::path menu = dir.path() / "menu", tool = dir.path() / "tool";
    fs::create_directories(menu);
    fs::create_directories(tool);
    WriteBytes(menu / "DEMO.cod", Records(Demo()));
    WriteBytes(tool / "DEMO.cod", Records(Demo()));
    std::ofstream(dir / "keys.txt") << "k \"demo\" Enter wait 100 Space Esc";
    const std::string bin = PLCDESK_BIN_DIR;
    // The cd makes the menu folder the current one, where the files are expected. XDG_CONFIG_HOME
    // points into the temporary folder to keep the user's own settings out of the run.
    EXPECT_EQ(
        Shell("cd '" + menu.string() + "' && env PLCDESK_HOST=headless PLCDESK_KEYS='" +
              (dir / "keys.txt") + "' PLCDESK_LOG='" + (dir / "log.txt") + "' XDG_CONFIG_HOME='" +
              (dir / "config") + "' '" + bin + "/plcdesk' /fast >/dev/null 2>&1"),
        0);
    EXPECT_EQ(Shell("cd '" + tool.string() + "' && '" + bin + "/plctool' create DEMO >/dev/null"),
              0);
    // The name is typed in lower case there (the panel's reader takes no capitals).
    for (const char* ext : {".sav", ".L$T"}) {
        // Checked before the contents, since ReadBytes gives an empty vector for a missing file
        // and two missing files would compare equal.
        ASSERT_TRUE(fs::exists(menu / ("demo" + std::string(ext)))) << ext;
        EXPECT_EQ(ReadBytes(menu / ("demo" + std::string(ext))),
                  ReadBytes(tool / ("DEMO" + std::string(ext))))
            << ext;
    }
    std::ifstream log(dir / "log.txt");
    const std::string text{std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>()};
    // The quotes belong to the text searched for, so a longer logged string that merely contains
    // OK. does not match.
    EXPECT_NE(text.find("\"OK.\""), std::string::npos);
    EXPECT_NE(text.find("\"LADER DIJAGRAM KREATOR\""), std::string::npos);
}

}  // namespace
}  // namespace creator_test
