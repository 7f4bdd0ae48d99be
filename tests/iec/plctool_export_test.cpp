// plctool export in-process: the files it writes, the names and texts it carries over, and the
// runs it refuses, which leave no file behind.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "compiler/compile_fixture.h"
#include "diagram/diagram_file.h"
#include "export_subcommand.h"
#include "support/sav_file.h"

namespace iec_test {
namespace {

using compiler_test::FileExists;
using compiler_test::Sketch;

using plc_test::WriteSav;

// A file that was not written reads as empty, so the searches in the tests fail instead of
// stopping the run.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct ToolRun {
    int status;
    std::string out, err;
};

// Calls the command directly, with string streams in place of the console, so that its messages
// and the text sent to "-" can be searched.
ToolRun Export(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int status = plctool::ExportCommand(args, compiler_test::kConnError, out, err);
    return {status, out.str(), err.str()};
}

// A comment row, a labelled contact, a closed contact and a negated coil.
void MotorDiagram(Sketch& s) {
    s.Row(0, "# # # # # # # # # # # #")
        .Row(1, "1:0001/START 0:0002/STOP > D:0100/MOTOR")
        .Row(2, "1:0100 > <:tm05/_0003_");
    diagram::LadderGrid& g = s.diagram().grid;
    // The field is filled with spaces first, since the copy below brings 17 characters and no
    // terminator. The text is chosen for its hard places: "{" is expected back as š, and "(*x*)"
    // holds the marks that open and close a comment in ST and IL.
    std::memset(g.comment(0, 0), ' ', diagram::kCommentLen);
    std::memcpy(g.comment(0, 0), "Motor {koda (*x*)", 17);
}

TEST(PlctoolExport, WritesTheThreeFormsWithTheDiagramsNamesAndTexts) {
    compiler_test::TempFolder folder;
    Sketch s;
    MotorDiagram(s);
    WriteSav("MOTOR.sav", s.diagram());
    // With an interval of 50 ms the preset 0003 of tm05 must come out as 3 * 50 = 150 ms, in ST
    // and in PLCopen alike.
    const ToolRun run = Export(
        {"MOTOR", "--plcopen", "m.xml", "--st", "m.st", "--il", "m.il", "--interval-ms", "50"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string st = ReadText("m.st"), il = ReadText("m.il"), xml = ReadText("m.xml");
    EXPECT_NE(st.find("PROGRAM P_MOTOR"), std::string::npos);
    // The last digit of a relay stands after the point of its address: 0001 is %IX0.1 and 0100 is
    // %QX10.0. The first is only read and becomes an input; the second is driven and becomes an
    // output.
    EXPECT_NE(st.find("R0001 AT %IX0.1 : BOOL; (* START *)"), std::string::npos) << st;
    EXPECT_NE(st.find("R0100 AT %QX10.0 : BOOL; (* MOTOR *)"), std::string::npos);
    EXPECT_NE(st.find("TM05 : TON := (PT := T#150ms);"), std::string::npos);
    EXPECT_NE(st.find("INTERVAL := T#50ms"), std::string::npos);
    EXPECT_NE(
        st.find("(* rung 1 *)\n  (* Motor škoda ( *x* ) *)\n  R0100 := NOT (R0001 AND NOT R0002);"),
        std::string::npos)
        << st;
    // The closed contact becomes ANDN and the negated coil STN, the same logic as the two NOTs in
    // the ST line. The comment marks inside the text are spaced apart here as in ST, while the XML
    // keeps them as they were.
    EXPECT_NE(il.find("(* Motor škoda ( *x* ) *)\n  LD   R0001\n  ANDN R0002\n  STN  R0100"),
              std::string::npos)
        << il;
    EXPECT_NE(xml.find("<documentation><xhtml:p>START</xhtml:p></documentation>"),
              std::string::npos);
    EXPECT_NE(xml.find("<xhtml:p>Motor škoda (*x*)</xhtml:p>"), std::string::npos);
    EXPECT_NE(xml.find("<expression>T#150ms</expression>"), std::string::npos);
    // Nothing is left beside the files.
    int files = 0;
    // The four are MOTOR.sav and the three exports, so a temporary file left in the working folder
    // would raise the count.
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(".")) ++files;
    EXPECT_EQ(files, 4);
}

TEST(PlctoolExport, ACodeFileGivesTheSameStatementsAndGitsCopyKeepsItsName) {
    compiler_test::TempFolder folder;
    Sketch s;
    MotorDiagram(s);
    const compiler_test::Compiled compiled = compiler_test::CompileSketch(s.diagram(), false);
    ASSERT_TRUE(compiled.result.ok());
    // The name carries a prefix before "MOTOR", and the program is still expected to be called
    // P_MOTOR. The stream is a temporary that closes here, before the command opens the file.
    std::ofstream("x1Yz9Q_MOTOR.cod", std::ios::binary)
        .write(reinterpret_cast<const char*>(compiled.code.data()),
               static_cast<std::streamsize>(compiled.code.size()));
    const ToolRun run = Export({"x1Yz9Q_MOTOR.cod", "--st", "-"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("PROGRAM P_MOTOR\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("  R0100 := NOT (R0001 AND NOT R0002);\n"), std::string::npos);
    // The call passes only IN, as the preset time is given where the timer is declared.
    EXPECT_NE(run.out.find("  TM05(IN := R0100);\n"), std::string::npos);
}

TEST(PlctoolExport, RefusedRunsSayWhyAndWriteNothing) {
    compiler_test::TempFolder folder;
    Sketch bad;
    bad.Row(0, "1:0001 1:0002");  // no output
    WriteSav("BAD.sav", bad.diagram());
    Sketch self_reset;
    self_reset.Row(0, "1:0001 > 3:hr02").Row(1, "1:hr02 > 4");
    WriteSav("SELF.sav", self_reset.diagram());
    std::ofstream("DAMAGED.cod", std::ios::binary) << std::string("\x01\x01\x87\x04\x40\x87", 6);
    // Status 1 stands for an input that was read but cannot be exported, 2 for a run asked for
    // wrongly or an input that cannot be read. The message is a part of the error text, not the
    // whole of it.
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message;
    };
    // The SELF case that asks for both forms shows that a refused PLCopen export holds back the ST
    // file as well, although ST alone would succeed.
    const Case cases[] = {
        {{"BAD", "--st", "out.st"}, 1, "BAD.sav, row 1: "},
        {{"DAMAGED.cod", "--st", "out.st"}, 1, "DAMAGED.cod: the code has no END"},
        {{"SELF", "--st", "out.st", "--plcopen", "out.xml"}, 1, "reset input of hr02"},
        {{"DAMAGED.cod", "--plcopen", "out.xml"}, 2, "--plcopen needs a diagram"},
        {{"NONE", "--st", "out.st"}, 2, "cannot read NONE.cod"},
        {{"SELF"}, 2, "no --plcopen, --st or --il"},
        {{"SELF", "--st", "out.st", "--interval-ms", "0"}, 2, "--interval-ms needs"},
        {{"SELF", "--json"}, 2, "unknown option --json"},
    };
    // The cases share one folder, so a file left by one also fails those after it. The run that
    // does write out.st has to stay behind the loop for the same reason.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const ToolRun run = Export(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_FALSE(FileExists("out.st"));
        EXPECT_FALSE(FileExists("out.xml"));
    }
    // The latch that reads itself in its reset row still goes out as text.
    EXPECT_EQ(Export({"SELF", "--st", "out.st", "--il", "out.il"}).status, 0);
    EXPECT_TRUE(FileExists("out.st") && FileExists("out.il"));
}

}  // namespace
}  // namespace iec_test
