// The drawings of small programs, cell by cell, as the editor loads them.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "creator_fixture.h"

namespace creator_test {
namespace {

using namespace plc;

// One row of the test table: a program in and the picture expected out. The body of the test is
// the same for all of them, so a new layout is covered by adding a case to the list at the end.
struct LayoutCase {
    const char* what;
    // Without the closing END, which the test appends itself.
    std::vector<Instruction> program;
    // Top row first, twelve cells to a row, separated by single blanks. A contact reads 1:0001, or
    // 0:0002 when it comes from LD NOT. Blanks inside a timer's or counter's text count too:
    // preset 150 is " 0150 " after the slash, so the row ends in a space.
    std::vector<std::string> rows;
};

const Instruction kEnd{OpEnd, 0};

class LayoutCases : public ::testing::TestWithParam<LayoutCase> {};

// The case's description as a test name: each run of other characters becomes one '_'.
std::string CaseName(const ::testing::TestParamInfo<LayoutCase>& info) {
    std::string name;
    // Leading punctuation is dropped because the name is still empty, but a trailing run leaves
    // its '_': "LD/OR/OUT" gives LD_OR_OUT, and "(e and f)" at the end gives e_and_f_.
    // Descriptions that differ only in punctuation would give the same name, which gtest refuses
    // within one suite.
    for (const char* p = info.param.what; *p; ++p) {
        // The cast matters because isalnum is undefined for a negative char.
        if (std::isalnum(static_cast<unsigned char>(*p)))
            name += *p;
        else if (!name.empty() && name.back() != '_')
            name += '_';
    }
    return name;
}

TEST_P(LayoutCases, DrawsTheRows) {
    CreatorRun run;
    const LayoutCase& c = GetParam();
    // The parameter is const, so END goes onto a copy.
    std::vector<Instruction> program = c.program;
    program.push_back(kEnd);
    const creator::CreateResult r = run.Run("T", program);
    // Fatal, so that the drawing is not read after a failed run.
    ASSERT_EQ(r.status, creator::status::kOk) << c.what;
    EXPECT_EQ(StreamRows(ReadBytes("T.sav")), c.rows) << c.what;
}

// In a block with two inputs the first LD network is the set or count input and the second the
// reset. OR branches stack upwards from the set input and downwards from the reset, so the two
// output cells stay on adjacent rows. TIM and CNT carry their unit in the opcode and the preset in
// the operand (OpTim + 5 with 150 is tm05/ 0150), while HR has its unit in the operand.
INSTANTIATE_TEST_SUITE_P(
    Creator, LayoutCases,
    ::testing::Values(
        LayoutCase{"LD/OUT",
                   {Bit(OpLd, "0001"), Bit(OpOut, "0100")},
                   {"1:0001 { { { { { { { { { { <:0100"}},
        LayoutCase{"LD/OR/OUT",
                   {Bit(OpLd, "0001"), Bit(OpOr, "0002"), Bit(OpOut, "0100")},
                   {"G 1:0002 I . . . . . . . . .", "b 1:0001 b { { { { { { { { <:0100"}},
        LayoutCase{"the AND LD pair after a contact",
                   {Bit(OpLd, "0001"),
                    Bit(OpLd, "0002"),
                    Bit(OpOr, "0003"),
                    {OpAndLd, 0},
                    Bit(OpOut, "0100")},
                   {". . G 1:0003 I . . . . . . .", "1:0001 { b 1:0002 b { { { { { { <:0100"}},
        LayoutCase{"HR with set and reset",
                   {Bit(OpLd, "0001"), Bit(OpLdNot, "0002"), {OpHr, 3}},
                   {"1:0001 { { { { { { { { { { 3:hr03", "0:0002 { { { { { { { { { { 4"}},
        LayoutCase{
            "parallel set input above, parallel reset input below",
            {Bit(OpLd, "0001"), Bit(OpOr, "0002"), Bit(OpLd, "0003"), Bit(OpOr, "0004"), {OpHr, 7}},
            {"G 1:0002 I . . . . . . . . .", "b 1:0001 b { { { { { { { { 3:hr07",
             "y 1:0003 y { { { { { { { { 4", "O 1:0004 Q . . . . . . . . ."}},
        LayoutCase{"TIM",
                   {Bit(OpLd, "hr01"), {static_cast<uint8_t>(OpTim + 5), 150}},
                   {"1:hr01 { { { { { { { { { { <:tm05/ 0150 "}},
        LayoutCase{"CNT",
                   {Bit(OpLd, "tm01"), Bit(OpLd, "ct02"), {static_cast<uint8_t>(OpCnt + 7), 9999}},
                   {"1:tm01 { { { { { { { { { { 5:ct07/9999  ", "1:ct02 { { { { { { { { { { 6"}},
        LayoutCase{"(a and b and c, or d) in parallel with (e and f)",
                   {Bit(OpLd, "0001"),
                    Bit(OpAnd, "0002"),
                    Bit(OpAnd, "0003"),
                    Bit(OpOr, "0004"),
                    Bit(OpLd, "0005"),
                    Bit(OpAnd, "0006"),
                    {OpOrLd, 0},
                    Bit(OpOut, "0100")},
                   {"G 1:0005 1:0006 I . . . . . . . .", "a 1:0004 { b I . . . . . . .",
                    "b 1:0001 1:0002 1:0003 b { { { { { { <:0100"}},
        LayoutCase{"the same network as a reset input",
                   {Bit(OpLd, "0007"),
                    Bit(OpLd, "0001"),
                    Bit(OpAnd, "0002"),
                    Bit(OpAnd, "0003"),
                    Bit(OpOr, "0004"),
                    Bit(OpLd, "0005"),
                    Bit(OpAnd, "0006"),
                    {OpOrLd, 0},
                    {OpHr, 4}},
                   {"1:0007 { { { { { { { { { { 3:hr04", "y 1:0001 1:0002 1:0003 y { { { { { { 4",
                    "a 1:0004 { y Q . . . . . . .", "O 1:0005 1:0006 Q . . . . . . . ."}},
        LayoutCase{"a branch opened by LD in plain series",
                   {Bit(OpLd, "0001"),
                    Bit(OpLd, "0002"),
                    {OpAndLd, 0},
                    Bit(OpAnd, "0003"),
                    Bit(OpOut, "0100")},
                   {"1:0001 1:0002 1:0003 { { { { { { { { <:0100"}},
        LayoutCase{"OUT NOT",
                   {Bit(OpLdNot, "2377"), Bit(OpOutNot, "0017")},
                   {"0:2377 { { { { { { { { { { D:0017"}}),
    CaseName);

}  // namespace
}  // namespace creator_test
