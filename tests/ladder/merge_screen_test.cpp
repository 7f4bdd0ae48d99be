// The editor's merge screen: the listing question, the list of diagram files with its cursor,
// scrolling and choices, the limits and checks on Enter and F1, and the merge it starts.
#include "ladder/merge_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "compiler/code_file.h"
#include "compiler/compile_fixture.h"
#include "compiler/listing_file.h"
#include "compiler/merge_programs.h"
#include "screen/key_codes.h"
#include "screen/screen_machine.h"

namespace compiler_test {
namespace {

using namespace compiler;
using namespace plc;
using namespace ladder;
using screen_test::Char;
using screen_test::Extended;
using screen_test::Key;
namespace fs = std::filesystem;

const Key kUp = Extended(screen::scan::kUp), kDown = Extended(screen::scan::kDown),
          kF1 = Extended(screen::scan::kF1), kEnter = screen_test::kEnter, kEsc = screen_test::kEsc;

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// NAME.cod of LD, OUT with the relay n, END, and its listing.
void Compiled(const std::string& name, int n, bool listing = true) {
    const Instruction ld{OpLd, static_cast<uint16_t>(0x8700 + n)};
    const Instruction out{OpOut, static_cast<uint16_t>(0x8740 + n)};
    std::string code;
    for (const Instruction ins : {ld, out, Instruction{}}) {
        uint8_t record[kRecordSize];
        EncodeRecord(ins, record);
        code.append(reinterpret_cast<const char*>(record), kRecordSize);
    }
    WriteFile(name + ".cod", code);
    if (listing) {
        WriteFile(name + ".LST", ListingLine(0, MnemonicText(ld, "0001")) +
                                     ListingLine(1, MnemonicText(out, "0100")) +
                                     ListingLine(2, "END"));
    }
}

class MergeScreenTest : public screen_test::ScreenTest {
protected:
    MergeScreenTest() { st.fade_pending = 0; }

    void Table(const std::vector<std::string>& names, int current) {
        table = diagram::SavTable{};
        for (const std::string& n : names) diagram::AppendToSavTable(table, diagram::PadName(n));
        table.current = current;
    }
    void Run(std::initializer_list<Key> typed) {
        Type(typed);
        ladder::RunMergeCommand({scr, keys, sounds, table, [this] { ++redrawn; }});
    }
    int Beeps(unsigned hz) const {
        return static_cast<int>(std::count_if(ports.sounds.begin(), ports.sounds.end(),
                                              [hz](const auto& s) { return s.second == hz; }));
    }
    bool Sirened() const { return Beeps(800) > 0; }
    std::vector<int> EntryYs(const std::string& name) const {
        std::vector<int> ys;
        for (const auto& t : TextsWith(name)) ys.push_back(t.y);
        return ys;
    }

    TempFolder folder;
    diagram::SavTable table;
    int redrawn = 0;
};

TEST_F(MergeScreenTest, ThreeChosenDiagramsAreMergedWithTheirListingOnF1) {
    Compiled("A", 1);
    Compiled("B", 2);
    Compiled("C", 3);
    Table({"A", "B", "C"}, 2);
    // The cursor starts on C, the diagram in the editor; Up twice reaches A.
    Run({Char('x'), Char('D'), kUp, kUp, kEnter, kEnter, kEnter, kF1, Char(' '), Char(' ')});

    EXPECT_EQ(ReadFileBytes("multipl#.cod"), Records({{OpLd, 0x8701},
                                                      {OpOut, 0x8741},
                                                      {OpLd, 0x8702},
                                                      {OpOut, 0x8742},
                                                      {OpLd, 0x8703},
                                                      {OpOut, 0x8743},
                                                      {}}));
    const std::vector<uint8_t> listing = ReadFileBytes("MULTIPL#.LST");
    EXPECT_TRUE(
        std::string(listing.begin(), listing.end()).ends_with("0005 OUT     0100\r\n0006 END\r\n"));

    const auto title = TextsWith(ladder::kMergeTitle);
    ASSERT_EQ(title.size(), 1u);
    EXPECT_EQ(title[0].x, 319 - 9 * 54 / 2);
    EXPECT_EQ(title[0].y, 12);
    EXPECT_EQ(TextsWith(ladder::kMergeListingQuestion).at(0).y, 51);
    const auto help = TextsWith("F1 - po~etak rada");
    ASSERT_EQ(help.size(), 1u);
    EXPECT_EQ(help[0].x, 150);
    EXPECT_EQ(help[0].y, 163);
    // The list of three: lines at 197 - 24 + 16 i + 1, centred at 530.
    EXPECT_EQ(TextsWith("A").at(0).y, 197 - 24 + 16 + 1);
    EXPECT_EQ(TextsWith("A").at(0).x, 530 - 4);
    EXPECT_EQ(TextsWith("C").at(0).colour, 14);  // the cursor
    EXPECT_EQ(TextsWith("A").at(0).colour, 7);
    for (const auto& [text, y] : {std::pair{"1. A", 212}, {"2. B", 232}, {"3. C", 252}}) {
        const auto chosen = TextsWith(text);
        ASSERT_FALSE(chosen.empty()) << text;
        EXPECT_EQ(chosen.back().x, 20);
        EXPECT_EQ(chosen.back().y, y);
    }
    EXPECT_TRUE(Drawn(ladder::kMergingCode));
    EXPECT_TRUE(Drawn(ladder::kMergedCode));
    const auto done = TextsWith(ladder::kMergedBoth);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].x, 8);
    EXPECT_EQ(done[0].y, 360);
    EXPECT_TRUE(Drawn(ladder::kPressAnyKey));
    EXPECT_EQ(redrawn, 1);
    EXPECT_FALSE(Sirened());
    EXPECT_TRUE(ports.queue.empty());
}

TEST_F(MergeScreenTest, EnterOnAChosenNameTakesItOutAndTwoNamesAreTheLeast) {
    Compiled("A", 1);
    Compiled("B", 2);
    Table({"A", "B"}, 0);
    WriteFile("multipl#.cod", "old");
    // A chosen, the cursor moves to B; Up and Enter take A out again; F1 with B alone.
    Run({Char('n'), kEnter, kUp, kEnter, kEnter, kF1, kEsc});
    EXPECT_TRUE(Drawn(ladder::kMergeTooFew));
    EXPECT_EQ(Beeps(250), 1);
    EXPECT_EQ(TextsWith("1. A").size(), 1u);
    EXPECT_EQ(TextsWith("1. B").size(), 1u);  // after the removal B is the first
    EXPECT_FALSE(Drawn("2. A"));
    EXPECT_EQ(ReadFileBytes("multipl#.cod"), std::vector<uint8_t>({'o', 'l', 'd'}));
    EXPECT_EQ(redrawn, 1);
}

TEST_F(MergeScreenTest, ChecksOnEnter) {
    std::vector<std::string> names;
    for (int i = 0; i < 13; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "D%02d", i);
        names.push_back(name);
        Compiled(name, i + 1, i != 1);  // D01 has no listing
    }
    names.insert(names.begin(), "RAW");  // never compiled
    Table(names, 0);
    std::vector<Key> typed = {Char('d'), kEnter};          // RAW
    for (int i = 0; i < 13; ++i) typed.push_back(kEnter);  // the 13th finds 12 chosen
    typed.push_back(kEsc);
    ports.queue.insert(ports.queue.end(), typed.begin(), typed.end());
    ladder::RunMergeCommand({scr, keys, sounds, table, [this] { ++redrawn; }});

    EXPECT_EQ(TextsWith(kMergeNoListingWarning).size(), 1u);
    EXPECT_TRUE(Drawn("2. D01")) << "the name is still taken";
    EXPECT_TRUE(Drawn("12. D11"));
    const auto twelfth = TextsWith("12. D11");
    EXPECT_EQ(twelfth[0].x, 20 + 170);
    EXPECT_EQ(twelfth[0].y, 212 + 20 * 5);
    EXPECT_TRUE(Drawn(ladder::kMergeTooMany));
    EXPECT_FALSE(Drawn("13. D12"));
    EXPECT_TRUE(Drawn(ladder::NotCompiledMessage("RAW     ")));
    EXPECT_EQ(ladder::NotCompiledMessage("RAW     "), "DIJAGRAM RAW NIJE KOMPAJLIRAN");
    EXPECT_EQ(Beeps(250), 1);
    EXPECT_FALSE(FileExists("multipl#.cod")) << "Esc merges nothing";
}

TEST_F(MergeScreenTest, TheListScrollsOverMoreThanSeventeenFiles) {
    std::vector<std::string> names;
    for (int i = 0; i < 20; ++i) names.push_back("N" + std::to_string(10 + i));
    Table(names, 19);
    // The cursor starts on the last name, shown on the last of the 17 lines.
    std::vector<Key> typed = {Char('n')};
    for (int i = 0; i < 17; ++i) typed.push_back(kUp);
    typed.push_back(kEsc);
    ports.queue.insert(ports.queue.end(), typed.begin(), typed.end());
    ladder::RunMergeCommand({scr, keys, sounds, table, [this] { ++redrawn; }});

    const int top = 197 - 8 * 17, line1 = top + 16 + 1;
    EXPECT_EQ(EntryYs("N29").front(), line1 + 16 * 16);
    EXPECT_EQ(TextsWith("N29").front().colour, 14);
    // The 17th Up passes the first visible line: N12 comes in on top, N13 moves down.
    ASSERT_EQ(EntryYs("N12").size(), 1u);
    EXPECT_EQ(EntryYs("N12")[0], line1);
    EXPECT_EQ(TextsWith("N12")[0].colour, 14);
    EXPECT_EQ(EntryYs("N13").back(), line1 + 16);
    EXPECT_EQ(EntryYs("N28").back(), line1 + 16 * 16);
}

TEST_F(MergeScreenTest, ACodeFileGoneBeforeF1IsABadFileAndTheOldFilesStay) {
    Compiled("A", 1);
    Compiled("B", 2);
    Table({"A", "B"}, 0);
    WriteFile("multipl#.cod", "old");
    WriteFile("MULTIPL#.LST", "old listing");
    ports.on_look = [this] {
        if (ports.queue.size() == 2 && fs::exists("B.cod")) fs::remove("B.cod");
    };
    Run({Char('d'), kEnter, kEnter, kF1, Char(' ')});
    EXPECT_TRUE(Drawn("LO[ FORMAT FAJLA B.cod"));
    EXPECT_TRUE(Sirened());
    EXPECT_EQ(ReadFileBytes("multipl#.cod"), std::vector<uint8_t>({'o', 'l', 'd'}));
    EXPECT_EQ(ReadFileBytes("MULTIPL#.LST").size(), 11u);
    EXPECT_EQ(redrawn, 1);
    EXPECT_TRUE(ports.queue.empty());
}

TEST_F(MergeScreenTest, FewerThanTwoDiagramFilesOnlyBeep) {
    Table({"A"}, 0);
    Run({});
    EXPECT_EQ(Beeps(250), 1);
    EXPECT_FALSE(Drawn(ladder::kMergeTitle));
}

TEST_F(MergeScreenTest, EscAtTheQuestionLeavesAndTheCursorColourPulses) {
    Compiled("A", 1);
    Compiled("B", 2);
    Table({"A", "B"}, 0);
    Run({kEsc});
    EXPECT_FALSE(Drawn("A"));
    EXPECT_EQ(redrawn, 1);

    // 63 down by 2 past 47 to 45, then up to 63, where it is held once before falling again.
    std::vector<int> reds;
    ports.on_look = [&] { reds.push_back(pc.vga.dac[14][0]); };
    try {
        Run({Char('n')});
    } catch (const pc::ProgramEnd&) {
        // the keys ran out while the list waited
    }
    ASSERT_GT(reds.size(), 40u);
    const auto high = std::find(reds.begin(), reds.end(), 63);
    ASSERT_NE(high, reds.end());
    EXPECT_EQ(*std::min_element(high, reds.end()), 45);
    const auto low = std::find(high, reds.end(), 45);
    ASSERT_LT(low + 11, reds.end());
    const std::vector<int> turn(low, low + 11);
    EXPECT_EQ(turn, (std::vector<int>{45, 47, 49, 51, 53, 55, 57, 59, 61, 63, 63}));
    EXPECT_EQ(*(low + 11), 61);
    EXPECT_EQ(pc.vga.dac[14][2], 47);
}

}  // namespace
}  // namespace compiler_test
