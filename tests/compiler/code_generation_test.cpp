// What the compiler writes for the usual rungs: listing texts and code records.
#include <gtest/gtest.h>

#include <functional>

#include "compile_fixture.h"
#include "plc/instruction_set.h"

namespace compiler_test {
namespace {

using namespace compiler;
using namespace plc;

// One drawn rung or group of rungs with the output expected for it. The lines are compared with
// Compiled::lines, so they carry neither number nor CR LF, and the blanks that pad a mnemonic
// count: "OR  LD" has two. The code is compared byte for byte and includes the END record, three
// bytes even though END has no operand.
struct Example {
    const char* name;
    std::function<void(Sketch&)> draw;
    std::vector<std::string> lines;
    std::vector<uint8_t> code;
};

// A = 0001, B = 0002, C = 0003, D = 0004; the coil is on relay 0100.
const std::vector<Example>& Examples() {
    // Built at the first call and kept, so the returned reference stays valid. Some cases spell
    // out raw bytes instead of calling Records, which pins the record layout without EncodeRecord:
    // opcode first, then the operand with its low byte first. LD 0001 is 01 01 87 for operand
    // 0x8701. Timer and counter numbers sit in the opcode byte and the preset is binary: TIM05
    // with 0100 is 85 64 00, CNT03 with 0010 is C3 0A 00. A holding relay has its number in the
    // operand instead, 07 05 00 for HR05.
    static const std::vector<Example> examples = {
        {"one contact",
         [](Sketch& s) { s.Row(0, "1:0001 > <:0100"); },
         {"LD      0001", "OUT     0100", "END"},
         Records({{OpLd, 0x8701}, {OpOut, 0x8740}, {OpEnd, 0}})},
        {"series with a closed contact",
         [](Sketch& s) { s.Row(0, "1:0001 0:0002 > <:0100"); },
         {"LD      0001", "AND NOT 0002", "OUT     0100", "END"},
         {0x01, 0x01, 0x87, 0x09, 0x02, 0x87, 0x04, 0x40, 0x87, 0x00, 0x00, 0x00}},
        {"parallel",
         [](Sketch& s) { s.Row(0, "y 1:0001 y > <:0100").Row(1, "O 1:0002 Q"); },
         {"LD      0001", "OR      0002", "OUT     0100", "END"},
         Records({{OpLd, 0x8701}, {OpOr, 0x8702}, {OpOut, 0x8740}, {OpEnd, 0}})},
        {"parallel then series",
         [](Sketch& s) { s.Row(0, "y 1:0001 y 1:0003 > <:0100").Row(1, "O 1:0002 Q"); },
         {"LD      0001", "OR      0002", "AND     0003", "OUT     0100", "END"},
         Records({{OpLd, 0x8701}, {OpOr, 0x8702}, {OpAnd, 0x8703}, {OpOut, 0x8740}, {OpEnd, 0}})},
        {"series before parallel: the leaf follows the expression",
         [](Sketch& s) { s.Row(0, "1:0001 y 1:0002 y > <:0100").Row(1, ". O 1:0003 Q"); },
         {"LD      0002", "OR      0003", "AND     0001", "OUT     0100", "END"},
         Records({{OpLd, 0x8702}, {OpOr, 0x8703}, {OpAnd, 0x8701}, {OpOut, 0x8740}, {OpEnd, 0}})},
        {"two series in parallel",
         [](Sketch& s) { s.Row(0, "y 1:0001 1:0002 y > <:0100").Row(1, "O 1:0003 1:0004 Q"); },
         {"LD      0001", "AND     0002", "LD      0003", "AND     0004", "OR  LD", "OUT     0100",
          "END"},
         Records({{OpLd, 0x8701},
                  {OpAnd, 0x8702},
                  {OpLd, 0x8703},
                  {OpAnd, 0x8704},
                  {OpOrLd, 0},
                  {OpOut, 0x8740},
                  {OpEnd, 0}})},
        {"negated coil",
         [](Sketch& s) { s.Row(0, "0:0001 > D:0100"); },
         {"LD  NOT 0001", "OUT NOT 0100", "END"},
         Records({{OpLdNot, 0x8701}, {OpOutNot, 0x8740}, {OpEnd, 0}})},
        {"timer coil",
         [](Sketch& s) { s.Row(0, "1:0001 > <:tm05/_0100_"); },
         {"LD      0001", "TIM05   0100", "END"},
         {0x01, 0x01, 0x87, 0x85, 0x64, 0x00, 0x00, 0x00, 0x00}},
        {"holding relay",
         [](Sketch& s) { s.Row(0, "1:0001 > 3:hr05/LATCH").Row(1, "1:0002 > 4"); },
         {"LD      0001", "LD      0002", "HR05", "END"},
         {0x01, 0x01, 0x87, 0x01, 0x02, 0x87, 0x07, 0x05, 0x00, 0x00, 0x00, 0x00}},
        {"counter",
         [](Sketch& s) { s.Row(0, "1:0001 > 5:ct03/0010").Row(1, "1:0002 > 6"); },
         {"LD      0001", "LD      0002", "CNT03   0010", "END"},
         {0x01, 0x01, 0x87, 0x01, 0x02, 0x87, 0xC3, 0x0A, 0x00, 0x00, 0x00, 0x00}},
        {"contacts on holding relay, timer and counter bits",
         [](Sketch& s) { s.Row(0, "1:hr02 1:tm02 0:ct02 > <:0100"); },
         {"LD      hr02", "AND     tm02", "AND NOT ct02", "OUT     0100", "END"},
         {0x01, 0x02, 0x8C, 0x02, 0x42, 0x8C, 0x09, 0x82, 0x8C, 0x04, 0x40, 0x87, 0x00, 0x00,
          0x00}},
        {"two rungs, the second a timer",
         [](Sketch& s) { s.Row(0, "1:0001 0:0002 > <:0100").Row(1, "1:0003 > <:tm05/_0050_"); },
         {"LD      0001", "AND NOT 0002", "OUT     0100", "LD      0003", "TIM05   0050", "END"},
         Records({{OpLd, 0x8701},
                  {OpAndNot, 0x8702},
                  {OpOut, 0x8740},
                  {OpLd, 0x8703},
                  {OpTim + 5, 50},
                  {OpEnd, 0}})},
        {"coil on a holding relay bit",
         [](Sketch& s) { s.Row(0, "1:0001 > <:hr07"); },
         {"LD      0001", "OUT     hr07", "END"},
         Records({{OpLd, 0x8701}, {OpOut, 0x8C07}, {OpEnd, 0}})},
        {"holding relay whose set input branches upward",
         [](Sketch& s) {
             // The set input is in row 2 and its parallel contact 0002 is above it in row 1, so
             // the upper branch is loaded first and 0001 is the OR. Row 0 is a rung of its own,
             // there to show that the way up from row 2 stops at row 1. The reset contact 0003
             // gets its own LD before HR01.
             s.Row(0, "1:0005 > <:0101")
                 .Row(1, "G 0:0002 I")
                 .Row(2, "b 1:0001 b > 3:hr01")
                 .Row(3, "1:0003 > 4");
         },
         {"LD      0005", "OUT     0101", "LD  NOT 0002", "OR      0001", "LD      0003", "HR01",
          "END"},
         Records({{OpLd, 0x8705},
                  {OpOut, 0x8741},
                  {OpLdNot, 0x8702},
                  {OpOr, 0x8701},
                  {OpLd, 0x8703},
                  {OpHr, 1},
                  {OpEnd, 0}})},
        {"parallel branch that both walks pass by",
         [](Sketch& s) {
             // 0001 reaches the junction in column 2 of row 1. From there 0003 leads on through
             // row 0, columns 4 to 6, while 0002 goes back to column 1 and along row 2 to column
             // 5. Both meet in column 6 of row 1. The expected code is therefore 0002 OR 0003,
             // with the series contact 0001 ANDed last.
             s.Row(0, "1:0001 I . G - I")
                 .Row(1, "G b 1:0003 Q G b > <:0100")
                 .Row(2, "O 1:0002 - - Q");
         },
         {"LD      0002", "OR      0003", "AND     0001", "OUT     0100", "END"},
         Records({{OpLd, 0x8702}, {OpOr, 0x8703}, {OpAnd, 0x8701}, {OpOut, 0x8740}, {OpEnd, 0}})},
    };
    return examples;
}

// Runs every example through a compile in its own temporary folder, so no file of one case can be
// mistaken for that of the next.
TEST(CodeGeneration, ListingsAndRecordsOfTheUsualRungs) {
    for (const Example& ex : Examples()) {
        SCOPED_TRACE(ex.name);
        Sketch s;
        ex.draw(s);
        const Compiled c = CompileSketch(s.diagram());
        // A failed ASSERT leaves the whole test, so examples after a diagram that does not compile
        // are not run. A mismatch in the two EXPECTs below lets the loop go on.
        ASSERT_TRUE(c.result.ok()) << c.result.message << " row " << c.result.error_row;
        EXPECT_EQ(c.lines, ex.lines);
        EXPECT_EQ(c.code, ex.code);
    }
}

// Checks the raw listing text, since Compiled::lines has the numbers and line ends already cut
// off. The number counts instructions, not bytes: OUT is 0001 although its record starts at byte
// 3.
TEST(CodeGeneration, ListingLinesAreNumberedFromZeroWithCrLf) {
    Sketch s;
    s.Row(0, "1:0001 > <:0100");
    const Compiled c = CompileSketch(s.diagram());
    EXPECT_EQ(c.listing, "0000 LD      0001\r\n0001 OUT     0100\r\n0002 END\r\n");
    EXPECT_EQ(c.code.size(), 9u);  // the smallest code file
}

// The second compile takes the diagram as the first one left it, but runs in a new folder, so the
// TEST.LST of the first cannot make listing_kept true.
TEST(CodeGeneration, WithoutListingTheCodeIsTheSameAndNoListingIsMade) {
    Sketch s;
    s.Row(0, "y 1:0001 1:0002 y > <:0100")
        .Row(1, "O 1:0003 1:0004 Q")
        .Row(2, "1:0001 > <:tm01/_0003_");
    const Compiled with = CompileSketch(s.diagram(), true);
    const Compiled without = CompileSketch(s.diagram(), false);
    // Two failed compiles could also have equal code, so the comparison counts only once this one
    // is known to have succeeded.
    ASSERT_TRUE(without.result.ok());
    EXPECT_EQ(without.code, with.code);
    EXPECT_FALSE(without.listing_kept);
}

// The number field stays four characters wide: 9999 is the last number printed and 10000 becomes
// four asterisks. The text thus starts at the sixth character on every line, which CompileSketch
// relies on when it cuts five characters off.
TEST(CodeGeneration, ListingLineNumbersAboveFourDigits) {
    EXPECT_EQ(ListingLine(0, "END"), "0000 END\r\n");
    EXPECT_EQ(ListingLine(9999, "OR  LD"), "9999 OR  LD\r\n");
    EXPECT_EQ(ListingLine(10000, "END"), "**** END\r\n");
}

}  // namespace
}  // namespace compiler_test
