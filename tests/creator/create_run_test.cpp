// Whole runs of the creator on small code files: the statuses, the files left behind, the
// splitting into diagrams, the complicated blocks, and the old files kept when a write fails.
#include <gtest/gtest.h>

#include <filesystem>

#include "creator/created_diagram.h"
#include "creator_fixture.h"
#include "diagram/diagram_file.h"
#include "platform/dos_file.h"

namespace creator_test {
namespace {

using namespace plc;
namespace st = creator::status;

const Instruction kEnd{OpEnd, 0};
const Instruction kAndLd{OpAndLd, 0};

// N rungs without an END. The LD counts as one of the contacts, so a rung has contacts + 1
// instructions: Rungs(330, 11) gives LD, ten ANDs and OUT, twelve elements in each row.
std::vector<Instruction> Rungs(int n, int contacts = 1) {
    std::vector<Instruction> p;
    for (int i = 0; i < n; ++i) {
        p.push_back(Bit(OpLd, "0001"));
        for (int k = 1; k < contacts; ++k) p.push_back(Bit(OpAnd, "0002"));
        p.push_back(Bit(OpOut, "0100"));
    }
    return p;
}

// Takes the program by value, so the END goes onto a copy and the caller's list stays as it was.
std::vector<Instruction> WithEnd(std::vector<Instruction> p) {
    p.push_back(kEnd);
    return p;
}

// Listing bytes as a string, so that a failed comparison prints readable lines.
std::string Text(const std::vector<uint8_t>& b) { return {b.begin(), b.end()}; }

struct StatusCase {
    const char* what;
    std::vector<Instruction> program;
    creator::CreatorStatus status;
};

class StatusCases : public ::testing::TestWithParam<StatusCase> {};

// Each case has its own CreatorRun and with it a fresh folder, so every case can use the name T.
// The casts to int compare and print the statuses as numbers.
TEST_P(StatusCases, EndsWithTheStatus) {
    CreatorRun run;
    const StatusCase& c = GetParam();
    EXPECT_EQ(int(run.Run("T", c.program).status), int(c.status)) << c.what;
}

// The networks open when the output comes decide three of the statuses: one before HR, two before
// OUT, or three before HR. In the OUT case AND LD joins the first two LDs and the third opens the
// second network. The place of END matters too: inside a block it counts as missing when it is the
// last record, and as misplaced when another record follows. The last two cases end with kOk
// because a join with nothing to join is treated as a complicated block, not as an error.
INSTANTIATE_TEST_SUITE_P(
    Creator, StatusCases,
    ::testing::Values(
        StatusCase{"file ends inside a block", {Bit(OpLd, "0001")}, st::kEndMissing},
        StatusCase{"no END after the last block", Rungs(2), st::kEndMissing},
        StatusCase{
            "END as the last record inside a block", {Bit(OpLd, "0001"), kEnd}, st::kEndMissing},
        StatusCase{"END inside a block", {Bit(OpLd, "0001"), kEnd, kEnd}, st::kEndInsideBlock},
        StatusCase{"a block without LD",
                   {Bit(OpLd, "0001"), Bit(OpOut, "0100"), Bit(OpOut, "0101"), kEnd},
                   st::kNoLoad},
        StatusCase{
            "HR with one network", {Bit(OpLd, "0001"), {OpHr, 5}, kEnd}, st::kNeedsSingleOutput},
        StatusCase{"two networks into OUT",
                   {Bit(OpLd, "0001"), Bit(OpLd, "0002"), kAndLd, Bit(OpLd, "0003"),
                    Bit(OpOut, "0100"), kEnd},
                   st::kNeedsTwoInputOutput},
        StatusCase{"three networks",
                   {Bit(OpLd, "0001"), Bit(OpLd, "0002"), Bit(OpLd, "0003"), {OpHr, 1}, kEnd},
                   st::kBadBranchCount},
        StatusCase{"an undefined opcode in a block",
                   {Bit(OpLd, "0001"), {5, 0}, Bit(OpOut, "0100"), kEnd},
                   st::kBadOpcode},
        StatusCase{"a coil on a holding relay",
                   {Bit(OpLd, "0001"), Bit(OpOut, "hr01"), kEnd},
                   st::kBadOutputOperand},
        StatusCase{"a contact outside the bit range",
                   {Bit(OpLd, "0001"), {OpAnd, 0x1234}, Bit(OpOut, "0100"), kEnd},
                   st::kBadOperand},
        StatusCase{"HR 64",
                   {Bit(OpLd, "0001"), Bit(OpLd, "0002"), {OpHr, 64}, kEnd},
                   st::kBadHoldingRelay},
        StatusCase{"a timer preset of five digits",
                   {Bit(OpLd, "0001"), {OpTim + 1, 10000}, kEnd},
                   st::kBadPreset},
        StatusCase{"AND LD with nothing open is drawn as blank rows",
                   {Bit(OpLd, "0001"), kAndLd, Bit(OpLd, "0002"), Bit(OpOut, "0100"), kEnd},
                   st::kOk},
        StatusCase{"OR LD with nothing open is drawn as blank rows",
                   {Bit(OpLd, "0001"), {OpOrLd, 0}, Bit(OpLd, "0002"), Bit(OpOut, "0100"), kEnd},
                   st::kOk}));

TEST(CreatorRunTest, FileSizesAndMissingFile) {
    CreatorRun run;
    EXPECT_EQ(run.RunOnFile("NONE").status, st::kNoCodeFile);
    WriteBytes("EMPTY.cod", {});
    EXPECT_EQ(run.RunOnFile("EMPTY").status, st::kBadSize);
    WriteBytes("FOUR.cod", {0, 0, 0, 0});
    EXPECT_EQ(run.RunOnFile("FOUR").status, st::kBadSize);
    // 65538 bytes divide by three just as 65535 do, so this file is refused for its length and not
    // for a broken last record as the four bytes are.
    WriteBytes("BIG.cod", std::vector<uint8_t>(65535 + 3, 0));
    EXPECT_EQ(run.RunOnFile("BIG").status, st::kBadSize);
    // The size is checked before an output file is made.
    EXPECT_FALSE(Exists("FOUR.sav") || Exists("FOUR.L$T"));
}

// END takes a line in the listing but no row in the diagram, so the .sav has no cells, just five
// closing bytes. The decoder must still accept such a file.
TEST(CreatorRunTest, EndOnlyGivesAnEmptyDiagramAndOneListingLine) {
    CreatorRun run;
    const creator::CreateResult r = run.Run("T", {kEnd});
    ASSERT_EQ(r.status, st::kOk);
    EXPECT_EQ(ReadBytes("T.sav"), (std::vector<uint8_t>{'!', 1, 0, 0, 0}));
    EXPECT_EQ(Text(ReadBytes("T.L$T")), "0000 END\r\n");
    EXPECT_EQ(r.created_name, "T");
    EXPECT_EQ(r.listing_base, "T");
    diagram::Diagram d;
    EXPECT_TRUE(LoadCreated("T", d));
}

TEST(CreatorRunTest, RecordsAfterEndAreListedButNotDrawn) {
    CreatorRun run;
    std::vector<Instruction> p = WithEnd(Rungs(1));
    p.push_back(Bit(OpLd, "0003"));
    // The preset has five digits and the listing shows it as ****. In a drawn block it would stop
    // the run with kBadPreset; after END it does not change the status.
    p.push_back({OpTim + 2, 12345});
    const creator::CreateResult r = run.Run("T", p);
    EXPECT_EQ(r.status, st::kEndBeforeFileEnd);
    EXPECT_EQ(StreamRows(ReadBytes("T.sav")).size(), 1u);
    EXPECT_EQ(Text(ReadBytes("T.L$T")),
              "0000 LD      0001\r\n0001 OUT     0100\r\n0002 END\r\n0003 LD      0003\r\n"
              "0004 TIM02   ****\r\n");
}

TEST(CreatorRunTest, FourHundredRowsFitOneDiagramAndTheNextRowStartsAnother) {
    {
        // The inner scope ends this run and its folder before the next one starts, so the T.L$T
        // written here cannot upset the check further down that no T.L$T exists.
        CreatorRun run;
        const creator::CreateResult r = run.Run("T", WithEnd(Rungs(400)));
        ASSERT_EQ(r.status, st::kOk);
        EXPECT_EQ(r.written, std::vector<std::string>{"T"});
        EXPECT_TRUE(Exists("T.L$T"));
    }
    CreatorRun run;
    run.dialogs.names = {"SECOND"};
    const creator::CreateResult r = run.Run("T", WithEnd(Rungs(401)));
    ASSERT_EQ(r.status, st::kOk);
    EXPECT_EQ(r.written, (std::vector<std::string>{"T", "SECOND"}));
    // With more than one diagram the listing belongs to none of them alone, so it goes under the
    // shared name multipl# and not under T.
    EXPECT_EQ(r.listing_base, "multipl#");
    EXPECT_TRUE(Exists("multipl#.L$T"));
    EXPECT_FALSE(Exists("T.L$T"));
    EXPECT_EQ(StreamRows(ReadBytes("T.sav")).size(), 400u);
    EXPECT_EQ(StreamRows(ReadBytes("SECOND.sav")).size(), 1u);
}

// Twelve full diagrams take 4800 rungs and the last rung would need a thirteenth. The eleven names
// answer for diagrams 2 to 12. The diagrams already made are kept, but no listing is written.
TEST(CreatorRunTest, AThirteenthDiagramStopsTheRunAndKeepsTwelve) {
    CreatorRun run;
    for (int n = 2; n <= 12; ++n) run.dialogs.names.push_back("D" + std::to_string(n));
    const creator::CreateResult r = run.Run("T", WithEnd(Rungs(12 * 400 + 1)));
    EXPECT_EQ(r.status, st::kTooManyDiagrams);
    EXPECT_EQ(r.written.size(), 12u);
    EXPECT_TRUE(Exists("D12.sav"));
    EXPECT_FALSE(Exists("multipl#.L$T"));
    EXPECT_EQ(creator::WrittenNote(12), "NAPOMENA: 12 dijagrama je uspe{no kreirano!");
}

// Rows of twelve elements fill the cell stream's 43200 bytes before 400 rows.
TEST(CreatorRunTest, AFullCellStreamStartsTheNextDiagram) {
    CreatorRun run;
    run.dialogs.names = {"SECOND"};
    const creator::CreateResult r = run.Run("T", WithEnd(Rungs(330, 11)));
    ASSERT_EQ(r.status, st::kOk);
    ASSERT_EQ(r.written.size(), 2u);
    // An element takes 11 bytes in the stream: its code, four of address and six of text. A row of
    // twelve is 132 bytes, and 43200 / 132 leaves 327 whole rows, as a 328th would end at 43296.
    // The other three rungs go to SECOND.
    const int first = static_cast<int>(creator::kMaxCellStreamBytes / 132);
    EXPECT_EQ(StreamRows(ReadBytes("T.sav")).size(), size_t(first));
    EXPECT_EQ(StreamRows(ReadBytes("SECOND.sav")).size(), size_t(330 - first));
}

// Three blocks that cannot be drawn stand between two plain rungs: two that are too tall and one
// that is too long.
TEST(CreatorRunTest, ComplicatedBlocksBecomeTheChosenBlankRows) {
    CreatorRun run;
    // Five blank rows for a block, and false to stop further questions; the later blocks take the
    // same five rows unasked.
    run.dialogs.blank = {5, false};
    std::vector<Instruction> tall = {Bit(OpLd, "0001")};
    for (int i = 0; i < 9; ++i) tall.push_back(Bit(OpOr, "0002"));  // a tenth row
    tall.push_back(Bit(OpOut, "0100"));
    std::vector<Instruction> p = Rungs(1);
    p.insert(p.end(), tall.begin(), tall.end());
    p.insert(p.end(), tall.begin(), tall.end());
    // A block longer than the tables is cut, and reading goes on after it.
    p.push_back(Bit(OpLd, "0001"));
    for (int i = 0; i < 600; ++i) p.push_back(Bit(OpAnd, "0002"));
    p.push_back(Bit(OpOut, "0100"));
    const std::vector<Instruction> tail = Rungs(1);
    p.insert(p.end(), tail.begin(), tail.end());
    p.push_back(kEnd);
    const creator::CreateResult r = run.Run("T", p);
    ASSERT_EQ(r.status, st::kOk);
    ASSERT_EQ(run.dialogs.asked.size(), 1u);  // switched off after the first
    // The plain rung before it holds records 0 and 1, so the first tall block, eleven instructions
    // long, runs from 2 to 12.
    EXPECT_EQ(run.dialogs.asked[0], std::make_pair(2, 12));
    const std::vector<std::string> rows = StreamRows(ReadBytes("T.sav"));
    // One row for the first rung, five blank ones for each of the three blocks and one for the
    // last rung: 17.
    ASSERT_EQ(rows.size(), 1u + 3 * 5 + 1);
    EXPECT_EQ(rows[1], ". . . . . . . . . . . .");
    // The last rung comes out whole only if reading resumed exactly behind the OUT of the block
    // that was cut.
    EXPECT_EQ(rows.back(), rows.front());
}

// Nothing is erased first: a write that fails leaves the file written before.
TEST(CreatorRunTest, AFailedWriteKeepsTheOldFiles) {
    CreatorRun run;
    WriteBytes("T.sav", {'!', 1, 0, 0, 0});
    WriteBytes("T.L$T", {'o', 'l', 'd'});
    // A folder under the pending name keeps the new file from being created there, so the write
    // fails before T.sav itself is touched. Unlike a read-only file, this stops root as well.
    std::filesystem::create_directory(pc::PendingName("T.sav"));
    EXPECT_EQ(run.Run("T", WithEnd(Rungs(2))).status, st::kDiagramWriteError);
    EXPECT_EQ(ReadBytes("T.sav"), (std::vector<uint8_t>{'!', 1, 0, 0, 0}));
    EXPECT_EQ(Text(ReadBytes("T.L$T")), "old");

    std::filesystem::remove(pc::PendingName("T.sav"));
    // With the first obstacle gone the diagram can be written and the run gets as far as the
    // listing. RunOnFile then reads the T.cod that the first run wrote.
    std::filesystem::create_directory(pc::PendingName("T.L$T"));
    EXPECT_EQ(run.RunOnFile("T").status, st::kListingWriteError);
    // The diagram would stand beside a listing of another program: it is not replaced either.
    EXPECT_EQ(ReadBytes("T.sav"), (std::vector<uint8_t>{'!', 1, 0, 0, 0}));
    EXPECT_EQ(Text(ReadBytes("T.L$T")), "old");
}

// A blank cell takes one byte, so twelve spaces are a row. Five blank rows with nothing after them
// give the last one, row 4; an element at byte 60 starts row 5. For 400 blank rows the result is
// held at kMaxViewTop.
TEST(CreatorRunTest, ViewTopIsTheFirstRowWithAnElement) {
    const std::vector<uint8_t> blank_rows(12 * 5, ' ');
    EXPECT_EQ(creator::CreatedViewTop({}), 0);
    EXPECT_EQ(creator::CreatedViewTop(blank_rows), 4);
    std::vector<uint8_t> then_element = blank_rows;
    then_element.push_back('1');
    EXPECT_EQ(creator::CreatedViewTop(then_element), 5);
    EXPECT_EQ(creator::CreatedViewTop(std::vector<uint8_t>(12 * 400, ' ')), diagram::kMaxViewTop);
}

}  // namespace
}  // namespace creator_test
