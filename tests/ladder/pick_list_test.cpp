#include "ladder/pick_list.h"

#include <gtest/gtest.h>

#include "ladder/diagram_screen_fixture.h"

namespace ladder {
namespace {

using ladder::testing::kDown;
using ladder::testing::kEnter;
using ladder::testing::kEsc;
using ladder::testing::kF6;
using ladder::testing::kLetterX;
using ladder::testing::kUp;

class PickListTest : public ::testing::Test, public ladder::testing::ScreenFixture {
protected:
    PickContext Ctx() { return {scr, keys, sounds}; }
    void Fill(int count, int current) {
        for (int i = 0; i < count; ++i) diagram::AppendToSavTable(table, "N" + std::to_string(i));
        table.current = current;
    }
    // Line i (1..) of a window of n lines, as DrawGlyphTextCentred puts a name there.
    static std::pair<int, int> LinePosition(int n, int line, const std::string& name) {
        return {320 - 9 * int(name.size()) / 2, 178 - 8 * n + 16 * line + 1};
    }
    // The last drawing of a name in the window (not the copy at the bottom left).
    void ExpectLastDrawn(const std::string& name, int n, int line, int colour) {
        auto found = Texts(name);
        std::erase_if(found,
                      [](const ladder::testing::Drawn& d) { return d.x == 12 && d.y == 464; });
        ASSERT_FALSE(found.empty()) << name;
        const auto [x, y] = LinePosition(n, line, name);
        EXPECT_EQ(found.back().x, x) << name;
        EXPECT_EQ(found.back().y, y) << name;
        EXPECT_EQ(found.back().colour, colour) << name;
    }
    diagram::SavTable table;
};

TEST_F(PickListTest, ChoosesWithTheArrowsAndEnter) {
    struct Case {
        int count, current;
        std::initializer_list<testing::Key> keys;
        std::string result;
    } cases[] = {
        {3, 1, {kEnter}, "N1      "},
        {3, 1, {kDown, kEnter}, "N2      "},
        {3, 1, {kDown, kDown, kDown, kEnter}, "N2      "},  // the end of the list holds
        {3, 1, {kUp, kUp, kEnter}, "N0      "},
        {3, 2, {kEsc}, " "},
        {1, 0, {kUp, kDown, kEnter}, "N0      "},
    };
    for (const Case& c : cases) {
        diagram::SavTable t;
        for (int i = 0; i < c.count; ++i) diagram::AppendToSavTable(t, "N" + std::to_string(i));
        t.current = c.current;
        Press(c.keys);
        EXPECT_EQ(PickDiagram(Ctx(), t), c.result);
        EXPECT_EQ(st.name_text, c.result);
        EXPECT_TRUE(AllKeysRead());
    }
}

TEST_F(PickListTest, WindowShowsTheNamesAndPutsTheScreenBack) {
    // A coloured background is put down and read back before and after, so window remains or a
    // restore to plain black both fail.
    scr.FillBox(200, 100, 420, 300, 2);
    std::vector<uint8_t> before;
    for (int y = 100; y <= 300; ++y) {
        for (int x = 200; x <= 420; ++x) before.push_back(pc.vga.pixel(x, y));
    }
    Fill(3, 1);
    Press({kDown, kEnter});
    PickDiagram(Ctx(), table);

    // Colour 13 is for names in the list and 14 for the chosen one. The choice starts on N1 and
    // Down moves it to N2, so N1 must be drawn once more in 13.
    ExpectLastDrawn("N0", 3, 1, 13);
    ExpectLastDrawn("N1", 3, 2, 13);  // drawn over in the list colour when left
    ExpectLastDrawn("N2", 3, 3, 14);
    EXPECT_FALSE(Texts("F6:input  \x18  \x19  Ent  Esc").empty());
    EXPECT_EQ(Texts("N2").back().x, 12);  // the chosen name at the bottom left, last shown
    EXPECT_EQ(Texts("N2").back().y, 464);

    std::vector<uint8_t> after;
    for (int y = 100; y <= 300; ++y) {
        for (int x = 200; x <= 420; ++x) after.push_back(pc.vga.pixel(x, y));
    }
    EXPECT_EQ(before, after);
    EXPECT_EQ(pc.vga.dac[13], st.palette16[13]);  // the palette is shown again
    EXPECT_EQ(pc.vga.dac[14], st.palette16[14]);
}

TEST_F(PickListTest, LongListsScrollAtTheirEnds) {
    Fill(20, 19);  // starts scrolled: N19 on the 16th line, N4 on the first
    // Fifteen presses go from N19 to N4 on the first line; the sixteenth finds no line above and
    // scrolls N3 in.
    for (int i = 0; i < 16; ++i) Press({kUp});
    Press({kEnter});
    EXPECT_EQ(PickDiagram(Ctx(), table), "N3      ");
    ExpectLastDrawn("N19", 16, 16, 13);
    ExpectLastDrawn("N4", 16, 1, 13);
    ExpectLastDrawn("N3", 16, 1, 14);  // scrolled in on the first line

    // N16 was also drawn in the first run, so the old records must go before the second run is
    // judged.
    drawn.clear();
    table.current = 0;
    for (int i = 0; i < 16; ++i) Press({kDown});
    Press({kEnter});
    EXPECT_EQ(PickDiagram(Ctx(), table), "N16     ");
    ExpectLastDrawn("N16", 16, 16, 14);
}

TEST_F(PickListTest, ChosenColourThrobsWhileNoKeyIsPressed) {
    Fill(2, 0);
    Press({{kEnter.scan, kEnter.ch, 200}});
    PickDiagram(Ctx(), table);
    std::vector<int> levels;
    for (const auto& rgb : dac14_at_look) {
        // While throbbing, the colour keeps its third component at 47 and moves the other two
        // together. Looks with another value there are not part of the throb.
        if (rgb[2] != 47) continue;
        EXPECT_EQ(rgb[0], rgb[1]);
        levels.push_back(rgb[0]);
    }
    ASSERT_GT(levels.size(), 20u);
    for (size_t i = 1; i < levels.size(); ++i) {
        if (levels[i] == levels[i - 1]) continue;  // several looks in one 5 ms step
        EXPECT_EQ(std::abs(levels[i] - levels[i - 1]), 2) << i;
    }
    // The level swings between 47 and 63 in steps of 2, eight steps each way; 63 is the most a
    // 6-bit VGA colour component can hold.
    EXPECT_EQ(*std::min_element(levels.begin(), levels.end()), 47);
    EXPECT_EQ(*std::max_element(levels.begin(), levels.end()), 63);
}

TEST_F(PickListTest, F6TypesTheNameOnlyInTheLoadList) {
    Fill(2, 0);
    Press({kF6, kLetterX, kEnter});
    EXPECT_EQ(PickDiagram(Ctx(), table), "x       ");

    // Here F6 opens no input, so the list goes on and Esc cancels it.
    Press({kF6, kEsc});
    EXPECT_EQ(PickExistingName(Ctx(), table), " ");
    EXPECT_TRUE(AllKeysRead());
}

TEST_F(PickListTest, EmptyTable) {
    Press({kLetterX, kEnter});
    EXPECT_EQ(PickDiagram(Ctx(), table), "x       ");  // straight to the name input
    EXPECT_FALSE(SoundHeard());

    // With no names to show and no name input to offer, the call sounds and returns at once; no
    // key is queued for it.
    EXPECT_EQ(PickExistingName(Ctx(), table), " ");
    EXPECT_TRUE(SoundHeard());
    EXPECT_TRUE(AllKeysRead());
}

}  // namespace
}  // namespace ladder
