/*
 * Drives the sim command as a user would, with arguments and files in a temporary directory, and
 * checks its exit status, its two output streams and the files it leaves. Programs are written
 * either as encoded code records or as a sketched diagram that the command must compile first.
 * Status 0 means the run met its expectations, 1 that an expectation failed, and 2 that the
 * arguments or files were refused. The streams are kept in the fixture and emptied before each
 * run, so a check sees the latest run only.
 */
#include "sim_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <vector>

#include "compiler/code_file.h"
#include "compiler/compile_fixture.h"
#include "diagram/diagram_file.h"
#include "platform/temp_dir.h"
#include "plc/relay_address.h"

namespace {

using plc::Instruction;

// The text the command is to quote when a diagram is badly connected; the COIL.sav case below
// looks for it in the error output.
constexpr char kConnError[] = "nepravilno vezano";

class SimCommandTest : public pc_test::InTempDir {
protected:
    int Run(std::vector<std::string> args) {
        // Without emptying both streams, tests that run the command several times would compare
        // against the output of earlier runs too.
        out_.str("");
        err_.str("");
        return plctool::SimCommand(args, kConnError, out_, err_);
    }
    static void WriteCode(const std::string& name, const std::vector<Instruction>& program) {
        std::string bytes;
        for (const Instruction& ins : program) {
            uint8_t record[plc::kRecordSize];
            plc::EncodeRecord(ins, record);
            bytes.append(reinterpret_cast<const char*>(record), plc::kRecordSize);
        }
        Write(name, bytes);
    }
    static void WriteDiagram(const std::string& name, compiler_test::Sketch& sketch) {
        diagram::Diagram& d = sketch.diagram();
        // Called for its effect on the diagram: the sketch places rows directly, and the last used
        // row has to be settled before the diagram is encoded.
        diagram::FindLastUsedRow(d);
        const std::vector<uint8_t> bytes = diagram::EncodeDiagram(d);
        Write(name, std::string(bytes.begin(), bytes.end()));
    }
    std::ostringstream out_, err_;
};

// Builds an instruction on a bit from the address as a user writes it, which keeps the programs
// below readable.
Instruction BitInstr(uint8_t op, std::string_view text) {
    return {op, plc::BitOperand(plc::RelayTextToIndex(text))};
}

TEST_F(SimCommandTest, CompilesADiagramAndRunsItsScenario) {
    compiler_test::Sketch s;
    s.Row(0, "1:0001 > 5:ct03/0002")
        .Row(1, "1:0002 > 6")
        .Row(2, "1:ct03 > <:0100")
        .Row(3, "1:0003 > 3:hr01/")
        .Row(4, "1:0004 > 4")
        .Row(5, "1:0005 > <:tm02/_0002_");
    WriteDiagram("PLANT.sav", s);
    Write("plant.txt",
          "at 1 on 0001\n at 2 off 0001\n at 3 on 0001\n"  // two count edges
          "at 2 expect ct03 0\n at 3 expect ct03 1\n at 3 expect 0100 1\n"
          "at 4 on 0002\n at 4 expect ct03 0\n"  // reset
          "at 1 expect hr01 1\n at 4 on 0004\n at 4 expect hr01 0\n"
          "at 3 expect tm02 1  # input on from the start: bit on in scan 3\n"
          "at 2 expect tm02 0\n");
    // The counter in row 0 has preset 2 and gets rising edges from 0001 in scans 1 and 3, so ct03
    // and 0100 come on in scan 3. Relay 0002 resets it in scan 4. 0003 and 0005 are on from the
    // first scan; timer tm02, with preset 2, therefore comes on in scan 3.
    EXPECT_EQ(Run({"PLANT.sav", "--on", "0003", "--on", "0005", "--scenario", "plant.txt"}), 0)
        << out_.str() << err_.str();
    // No --scans is given, so the run ends at the scenario's last scan, 4. ct03 and 0100 are
    // missing from the list because of the reset, and hr01 because 0004 has cleared it.
    EXPECT_EQ(out_.str(), "4 scans, ON: 0001 0002 0003 0004 0005 tm02\n");
    // Compiling a diagram must leave no intermediate code file in the user's directory.
    EXPECT_FALSE(std::filesystem::exists("sim#tmp#.cod"));
}

TEST_F(SimCommandTest, ReportsEachFailedExpectationAndExitsWithOne) {
    WriteCode("prog.cod",
              {BitInstr(plc::OpLd, "0001"), BitInstr(plc::OpOut, "0100"), {plc::OpEnd, 0}});
    Write("check.txt",
          "at 1 expect 0100 1\nat 2 on 0001\nat 2 expect 0100 0\nat 3 expect hr00 1\n");
    // Three failed checks do not stop the run: it goes on to the 5 scans asked for, two more than
    // the scenario needs.
    EXPECT_EQ(Run({"prog.cod", "--scenario", "check.txt", "--scans", "5"}), 1) << err_.str();
    EXPECT_EQ(out_.str(),
              "scan 1: 0100 is 0, expected 1 (scenario line 1)\n"
              "scan 2: 0100 is 1, expected 0 (scenario line 3)\n"
              "scan 3: hr00 is 0, expected 1 (scenario line 4)\n"
              "5 scans, ON: 0001 0100\n");
}

TEST_F(SimCommandTest, RunsOneScanWithoutScenario) {
    WriteCode("prog.cod",
              {BitInstr(plc::OpLdNot, "0001"), BitInstr(plc::OpOut, "0100"), {plc::OpEnd, 0}});
    EXPECT_EQ(Run({"prog.cod"}), 0) << err_.str();
    EXPECT_EQ(out_.str(), "1 scan, ON: 0100\n");
    // With 0001 on, the negated contact opens and 0100 stays off. Each run starts from a fresh
    // state, so 0100 is not left on from the run before.
    EXPECT_EQ(Run({"prog.cod", "--on", "0001"}), 0) << err_.str();
    EXPECT_EQ(out_.str(), "1 scan, ON: 0001\n");
}

TEST_F(SimCommandTest, RefusesBadUseWithStatusTwo) {
    WriteCode("prog.cod", {BitInstr(plc::OpLd, "0001"), {plc::OpEnd, 0}});
    Write("empty.cod", "");
    // A valid scenario in itself; it is refused only when --scans 3 would end the run before its
    // check at scan 9.
    Write("late.txt", "at 9 expect 0001 0\n");
    Write("bad.txt", "at 1 on tm00\n");
    // A coil with no contact in front of it: the file reads as a diagram but cannot be compiled.
    compiler_test::Sketch coil_only;
    coil_only.Row(0, ". > <:0100");
    WriteDiagram("COIL.sav", coil_only);
    Write("junk.sav", "not a diagram");
    Write("wrap.txt", "at 4294967295 expect 0001 0\n");
    // The directories have the right endings and do exist, so a test for existence alone would
    // accept them; the command must report that it cannot open them.
    std::filesystem::create_directory("D.sav");
    std::filesystem::create_directory("D.cod");
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{}, "usage"},
        {{"prog.cod", "other.cod"}, "usage"},
        {{"prog.cod", "--fast"}, "unknown option --fast"},
        {{"prog.cod", "--scans"}, "--scans needs a value"},
        {{"prog.cod", "--scans", "0"}, "--scans needs"},
        {{"prog.cod", "--scans", "4294967295"}, "--scans needs a number 1..10000000"},
        {{"prog.cod", "--scans", "10000001"}, "--scans needs a number 1..10000000"},
        {{"prog.cod", "--scenario", "late.txt", "--scenario", "bad.txt"},
         "a second --scenario: bad.txt"},
        {{"prog.cod", "--period", "0", "--vcd", "x.vcd"}, "--period needs milliseconds"},
        {{"prog.cod", "--on", "hr05"}, "--on needs a relay"},
        {{"prog.cod", "--on", "2400"}, "--on needs a relay"},
        {{"prog.cod", "--scenario", "late.txt", "--scans", "3"}, "goes on to scan 9"},
        {{"prog.cod", "--scenario", "bad.txt"}, "bad.txt: line 1: only relays"},
        {{"prog.cod", "--scenario", "none.txt"}, "cannot open none.txt"},
        {{"missing.cod"}, "cannot open missing.cod"},
        {{"empty.cod"}, "holds no instruction"},
        {{"junk.sav"}, "is not a diagram file"},
        {{"COIL.sav"}, "COIL.sav, row 1: badly connected (\"nepravilno vezano\")"},
        {{"D.sav"}, "cannot open D.sav"},
        {{"D.cod"}, "cannot open D.cod"},
        {{"prog.cod", "--scenario", "."}, "cannot open ."},
        {{"prog.cod", "--scans", "100000001"}, "--scans needs"},
        {{"prog.cod", "--scenario", "wrap.txt"},
         "wrap.txt: line 1: scan number out of range 1..10000000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.args), 2) << c.error;
        EXPECT_NE(err_.str().find(c.error), std::string::npos) << c.error << " vs " << err_.str();
        // Refusals go to the error stream alone, so a script reading the results never takes a
        // message for one.
        EXPECT_EQ(out_.str(), "") << c.error;
    }
    // The failed compilation of COIL.sav must clean up after itself as a successful one does.
    EXPECT_FALSE(std::filesystem::exists("sim#tmp#.cod"));
    // Help that was asked for is a success and goes to the normal output, whereas the empty
    // argument list above gives the usage as an error with status 2.
    EXPECT_EQ(Run({"--help"}), 0);
    EXPECT_NE(out_.str().find("usage: plctool sim"), std::string::npos);
}

TEST_F(SimCommandTest, TracesEveryScanAndDumpsEveryChange) {
    // 0100 follows 0001; tm00 (preset 2) times 0002.
    WriteCode("prog.cod", {BitInstr(plc::OpLd, "0001"),
                           BitInstr(plc::OpOut, "0100"),
                           BitInstr(plc::OpLd, "0002"),
                           {plc::OpTim, 2},
                           {plc::OpEnd, 0}});
    // These steps also choose what is traced: 0001, 0100 and tm00 are named here and get columns,
    // while 0002 is switched on by --on and shows only in the ON list. The last step checks the
    // timer's count, not its bit: the bit is 1 in scan 4 while the count has run down to 0.
    Write("run.txt", "at 2 on 0001\nat 3 off 0001\nat 3 expect 0100 0\nat 4 expect tm00 value 0\n");
    EXPECT_EQ(Run({"prog.cod", "--scenario", "run.txt", "--on", "0002", "--trace", "--vcd",
                   "run.vcd", "--period", "50"}),
              0)
        << err_.str();
    EXPECT_EQ(out_.str(),
              "scan 1: 0001=0 0100=0 tm00=0; ON: 0002\n"
              "scan 2: 0001=1 0100=1 tm00=0; ON: 0001 0002 0100\n"
              "scan 3: 0001=0 0100=0 tm00=1; ON: 0002 tm00\n"
              "scan 4: 0001=0 0100=0 tm00=1; ON: 0002 tm00\n"
              "4 scans, ON: 0002 tm00\n");
    // Scan n is stamped n times the period: at 50 ms, scan 2 is #100 and scan 3 is #150. Time 0
    // holds the starting values. Scans 1 and 4 change none of the three signals, so #50 and #200
    // do not appear.
    EXPECT_EQ(Read("run.vcd"),
              "$version plctool sim $end\n$timescale 1 ms $end\n$scope module plc $end\n"
              "$var wire 1 ! 0001 $end\n$var wire 1 \" 0100 $end\n$var wire 1 # tm00 $end\n"
              "$upscope $end\n$enddefinitions $end\n#0\n$dumpvars\n0!\n0\"\n0#\n$end\n"
              "#100\n1!\n1\"\n#150\n0!\n0\"\n1#\n");
}

TEST_F(SimCommandTest, WarnsOfCodeFilesTheCompilerDoesNotWrite) {
    std::vector<Instruction> no_end = {BitInstr(plc::OpLd, "0001"), BitInstr(plc::OpOut, "0100")};
    WriteCode("noend.cod", no_end);
    // The explicit length keeps both zero bytes; from the literal alone the string would end at
    // the first one. Two bytes are less than a record, so this file earns both warnings, the
    // missing END and the short tail.
    Write("short.cod", Read("noend.cod") + std::string("\0\0", 2));
    // With END this makes 9211 records. The 9209 that are run are all loads, so neither the last
    // load nor END is reached.
    std::vector<Instruction> too_long(9210, BitInstr(plc::OpLd, "0001"));
    too_long.push_back({plc::OpEnd, 0});
    WriteCode("long.cod", too_long);
    const struct {
        const char* file;
        const char* warning;
    } cases[] = {
        {"noend.cod",
         "plctool sim: warning: noend.cod: no END: every scan runs to the last record\n"},
        {"short.cod",
         "plctool sim: warning: short.cod: no END: every scan runs to the last record\n"
         "plctool sim: warning: short.cod: the last record is short (2 bytes) and is left out\n"},
        {"long.cod",
         "plctool sim: warning: long.cod: more than 9209 instructions before END: only the first "
         "9209 are run\n"},
    };
    for (const auto& c : cases) {
        // These files only earn a warning: the program still runs and the status stays 0.
        EXPECT_EQ(Run({c.file, "--on", "0001"}), 0) << c.file;
        EXPECT_EQ(err_.str(), c.warning);
    }
    // Looks at the last case, long.cod, which has no output instruction, so only the relay
    // switched on by hand is listed.
    EXPECT_EQ(out_.str(), "1 scan, ON: 0001\n");  // run as the simulator runs it
}

}  // namespace
