// plctool compile, in-process and as the built program.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "compile_fixture.h"
#include "compile_subcommand.h"
#include "diagram/diagram_file.h"
#include "diagram/yu_text.h"
#include "platform/dos_file.h"
#include "support/sav_file.h"

namespace compiler_test {
namespace {

using plc_test::WriteSav;

// The compile command is run inside the test with its output caught in strings, and once more as
// the built program through the shell. Diagrams are drawn as sketches and saved as .sav files in a
// temporary folder; the command's exit status, its texts and the files it makes are then checked.
// Status 0 stands for success, 1 for a diagram the compiler refused, and 2 for wrong usage or a
// file that cannot be read or made.
struct ToolRun {
    int status;
    std::string out, err;
};

// Just the two text streams are captured. Code and listing files still go to disk under relative
// names, so a caller that expects files needs a folder of its own.
ToolRun Compile(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int status = plctool::CompileCommand(args, kConnError, out, err);
    return {status, out.str(), err.str()};
}

TEST(PlctoolCompile, WritesTheSameFilesAsTheEditorsCompile) {
    Sketch s;
    s.Row(0, "y 1:0001 1:0002 y > <:0100")
        .Row(1, "O 1:0003 1:0004 Q")
        .Row(2, "1:0005 > <:tm07/_0020_");
    const Compiled expected = CompileSketch(s.diagram());
    ASSERT_TRUE(expected.result.ok());

    TempFolder folder;
    // Saved in lower case, yet the results are DEMO.cod and DEMO.LST: output names are put in
    // capitals. The next test asks for "bad.sav" and gets BAD.sav, so the case typed does not
    // matter and the extension may be given.
    WriteSav("demo.sav", s.diagram());
    const ToolRun run = Compile({"demo"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "DEMO.cod, DEMO.LST: 9 instructions\n");
    EXPECT_EQ(ReadFileBytes("DEMO.cod"), expected.code);
    const std::vector<uint8_t> listing = ReadFileBytes("DEMO.LST");
    EXPECT_EQ(std::string(listing.begin(), listing.end()), expected.listing);
}

TEST(PlctoolCompile, ARefusedDiagramGivesItsMessageAndRowAndNoFiles) {
    struct Case {
        const char* what;
        int row;
        const char *first, *second, *err;
    };
    // The row field counts from 0 as the grid does, while the message counts from 1: row 2 is
    // reported as row 3.
    for (const Case& c :
         {Case{"wired back", 2, "1:0001 y > <:0100", "1:0002 Q",
               "plctool compile: BAD.sav, row 3: wrongly connected, closed or going back "
               "(\"pogrešno vezano, zatvoreno ili ide nazad\")\n"},
          Case{"series contacts bridged", 3, "y 1:0001 1:0002 y > <:0101", "O - - Q",
               "plctool compile: BAD.sav, row 4: element 0001 is short-circuited "
               "(\"kratko spojen element 0001\")\n"}}) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        Sketch s;
        // The sound rung in row 0 could be compiled by itself, so the absence of both files shows
        // that a refusal further down leaves no partial output.
        s.Row(0, "1:0001 > <:0100").Row(c.row, c.first).Row(c.row + 1, c.second);
        WriteSav("BAD.sav", s.diagram());
        const ToolRun run = Compile({"bad.sav"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, c.err);
        EXPECT_FALSE(FileExists("BAD.cod"));
        EXPECT_FALSE(FileExists("BAD.LST"));
    }
}

TEST(PlctoolCompile, UsageAndFileErrors) {
    TempFolder folder;
    { std::ofstream("JUNK.sav") << "not a diagram"; }
    // A folder with a diagram's name exists but cannot be opened as a file, which must give a
    // different message from a missing one.
    std::filesystem::create_directory("FOLDER.sav");
    Sketch s;
    s.Row(0, "1:0001 > <:0100");
    WriteSav("NOCODE.sav", s.diagram());
    // The code file is first created under its pending name; a folder already holding that name
    // makes the creation fail, whatever rights the test runs with.
    std::filesystem::create_directory(pc::PendingName("NOCODE.cod"));  // cannot be created
    struct Case {
        std::vector<std::string> args;
        std::string err_start;
    };
    // The usage cases are no name, two names, nine characters where eight is the limit, a path
    // separator, and an extension with nothing before it. They are refused by form, with no file
    // looked up.
    const Case cases[] = {
        {{}, "usage: plctool compile NAME"},
        {{"A", "B"}, "usage: plctool compile NAME"},
        {{"NINECHARS"}, "usage: plctool compile NAME"},
        {{"A/B"}, "usage: plctool compile NAME"},
        {{".sav"}, "usage: plctool compile NAME"},
        {{"MISSING"}, "plctool compile: MISSING.sav not found"},
        {{"junk"}, "plctool compile: JUNK.sav: not a diagram file (\"Greška u fajlu!\")"},
        {{"folder"}, "plctool compile: FOLDER.sav cannot be read"},
        {{"nocode"}, "plctool compile: NOCODE.cod: cannot be created: the disk failed or is full"},
    };
    for (const Case& c : cases) {
        const ToolRun run = Compile(c.args);
        EXPECT_EQ(run.status, 2) << run.err;
        // Just the beginning is compared, so the usage text may go on after the part given in the
        // table.
        EXPECT_EQ(run.err.substr(0, c.err_start.size()), c.err_start);
    }
    EXPECT_FALSE(FileExists("JUNK.cod"));
}

TEST(PlctoolCompile, YugoslavLettersBecomeUtf8) {
    EXPECT_EQ(diagram::YuToUtf8("[\\]^@{|}~`"), "ŠĐĆČŽšđćčž");
    EXPECT_EQ(diagram::YuToUtf8("GRE[KA NA DISKU"), "GREŠKA NA DISKU");
    // The literal is split because "\xFEb" would be read as one longer hex escape. The control
    // byte and the byte above 127 each come out as '?'.
    EXPECT_EQ(diagram::YuToUtf8(std::string("a\x18\xFE"
                                            "b")),
              "a??b");
}

// The built program: its subcommand table, help, exit statuses and plc.h51 beside it.
TEST(PlctoolProgram, SubcommandsHelpAndExitStatuses) {
    const std::string tool = std::string(PLCDESK_BIN_DIR) + "/plctool";
    ASSERT_TRUE(FileExists(tool)) << "build the plctool target";
    TempFolder folder;
    Sketch s;
    s.Row(0, "1:0001 > <:0100");
    WriteSav("ONE.sav", s.diagram());
    // Returns -1 when the program was ended by a signal, so a crash matches no expected status.
    // Both text files are overwritten by the next call and must be read before it.
    const auto status = [&](const std::string& args) {
        const int raw = std::system((tool + " " + args + " >out.txt 2>err.txt").c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    };
    EXPECT_EQ(status("--help"), 0);
    const std::vector<uint8_t> help = ReadFileBytes("out.txt");
    EXPECT_NE(std::string(help.begin(), help.end()).find("plctool compile NAME"),
              std::string::npos);
    EXPECT_NE(std::string(help.begin(), help.end()).find("Exit status"), std::string::npos);
    EXPECT_EQ(status(""), 2);
    EXPECT_EQ(status("bogus"), 2);
    EXPECT_EQ(status("compile"), 2);
    EXPECT_EQ(status("compile one"), 0);
    // Contact, coil and END: three records of three bytes.
    EXPECT_EQ(ReadFileBytes("ONE.cod").size(), 9u);

    const auto text = [](const char* file) {
        const std::vector<uint8_t> b = ReadFileBytes(file);
        return std::string(b.begin(), b.end());
    };
    EXPECT_EQ(status("--version"), 0);
    EXPECT_EQ(text("out.txt"), std::string("plctool ") + PLCDESK_VERSION + "\n");
    // Every help tells the exit statuses; an unknown option is named.
    for (const char* sub : {"compile", "sim"}) {
        EXPECT_EQ(status(std::string(sub) + " --help"), 0);
        EXPECT_NE(text("out.txt").find("Exit status: 0"), std::string::npos) << sub;
        // ONE.sav exists and compiled above, so it is the option that causes status 2 here, not
        // the name.
        EXPECT_EQ(status(std::string(sub) + " one --frobnicate"), 2);
        EXPECT_NE(text("err.txt").find("unknown option --frobnicate"), std::string::npos) << sub;
    }
    EXPECT_EQ(status("--frobnicate"), 2);
    EXPECT_NE(text("err.txt").find("plctool: unknown option --frobnicate"), std::string::npos);
}

}  // namespace
}  // namespace compiler_test
