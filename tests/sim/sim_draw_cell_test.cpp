// The simulator's cells: symbols in the drawing colour at their places in the 48 x 48 square,
// the editor's drawing for everything else, and the bit each element cell shows.
#include "sim/sim_draw_cell.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ladder/cell_render.h"
#include "screen/screen_machine.h"
#include "sim/sim_view.h"

namespace {

using namespace diagram;
using namespace ladder;

// The diagram row and the view row differ on purpose: the cell is read at row 5 and drawn at row
// 2, so code that mixed the two would read an empty cell or paint another square.
constexpr int kColumn = 3, kRow = 5, kViewRow = 2;  // the square at (144, 96)
constexpr int kX = 48 * kColumn, kY = 48 * kViewRow;
constexpr int kColour = 5;

struct Point {
    int x, y;
};

class SimDrawCellTest : public screen_test::ScreenTest {
protected:
    // d_ has its initializer below, and members are built before the constructor body runs, so the
    // pointer is set when it is used here.
    SimDrawCellTest() { diagram::NewDiagram(*d_); }
    diagram::LadderGrid& grid() { return d_->grid; }

    // Fills the one cell under test and draws it. SimDrawCell takes no colour argument, so the
    // colour has to be set on the graphics first. The square is not cleared here: a test that
    // draws twice paints it with 0 in between, or pixels of the earlier symbol would count for the
    // later one.
    void Draw(uint8_t code, const std::string& operand = "0001") {
        grid().cell(kColumn, kRow) = code;
        diagram::SetOperand(grid(), kColumn, kRow, operand);
        diagram::SetText(grid(), kColumn, kRow, "LABEL1");
        pc.graphics.set_colour(kColour);
        sim::SimDrawCell(scr, grid(), kColumn, kRow, kViewRow);
    }
    // Points are relative to the square's top left corner, so {20, 16} is read at (164, 112) on
    // the screen.
    int At(Point p) const { return pc.vga.pixel(kX + p.x, kY + p.y); }
    int CountInSquare(int colour) const {
        int n = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x) n += pc.vga.pixel(kX + x, kY + y) == colour;
        return n;
    }
    // Both corners belong to the box: (5, 17) to (20, 32) covers 16 by 16 pixels.
    bool AnyIn(int x1, int y1, int x2, int y2, int colour) const {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                if (pc.vga.pixel(kX + x, kY + y) == colour) return true;
        return false;
    }

    std::unique_ptr<diagram::Diagram> d_ = std::make_unique<diagram::Diagram>();
};

TEST_F(SimDrawCellTest, SymbolsTakeTheDrawingColour) {
    struct Case {
        uint8_t code;
        std::vector<Point> on;   // in the drawing colour
        std::vector<Point> off;  // left as they were
    };
    // The wire is two pixels thick, rows 23 and 24, and each pair samples both rows near its two
    // ends. The columns between 20 and 27 are the contact's gap.
    const Point wire_left[] = {{0, 23}, {20, 24}}, wire_right[] = {{27, 23}, {47, 24}};
    // Similar symbols are told apart by points that are lit in one and dark in the other: (24, 23)
    // is off for CodeContactNO and on for CodeContactNC, and (6, 30) is off for CodeCoil and on
    // for CodeCoilNot.
    const std::vector<Case> cases = {
        {diagram::CodeContactNO,
         {wire_left[0],
          wire_left[1],
          wire_right[0],
          wire_right[1],
          {20, 16},
          {21, 31},
          {26, 16},
          {27, 31}},
         {{24, 23}, {23, 24}, {22, 23}}},
        {diagram::CodeContactNC,
         {{0, 23}, {47, 24}, {20, 16}, {27, 31}, {24, 23}, {23, 24}, {16, 31}},
         {{22, 23}}},
        {diagram::CodeCoil, {{0, 23}, {8, 24}}, {{47, 23}, {46, 24}, {6, 30}}},
        {diagram::CodeCoilNot, {{0, 23}, {8, 24}, {6, 30}, {41, 17}}, {{47, 23}}},
        {diagram::CodeLatch,
         {{0, 23}, {12, 24}, {13, 16}, {45, 17}, {12, 47}, {13, 47}, {45, 16}, {46, 47}},
         {{47, 23}, {11, 16}, {47, 16}}},
        {diagram::CodeCounter, {{0, 24}, {13, 17}, {46, 16}, {12, 30}}, {{47, 23}}},
    };
    for (const Case& c : cases) {
        Paint(kX, kY, kX + 47, kY + 47, 0);
        Draw(c.code);
        for (const Point& p : c.on) EXPECT_EQ(At(p), kColour) << c.code << " " << p.x << "," << p.y;
        for (const Point& p : c.off) EXPECT_EQ(At(p), 0) << c.code << " " << p.x << "," << p.y;
    }
}

TEST_F(SimDrawCellTest, CoilBracketsAndBlockWordsAreLibraryTextInTheColour) {
    Draw(diagram::CodeCoil);
    EXPECT_TRUE(AnyIn(5, 17, 20, 32, kColour));   // "("
    EXPECT_TRUE(AnyIn(27, 17, 42, 32, kColour));  // ")"
    Paint(kX, kY, kX + 47, kY + 47, 0);
    Draw(diagram::CodeLatch, "hr02");
    EXPECT_TRUE(AnyIn(26, 40, 41, 47, kColour));  // "hr"
    // The box stops at row 46 because the block's bottom edge runs in row 47, where (13, 47) and
    // (46, 47) are lit.
    EXPECT_FALSE(AnyIn(14, 40, 25, 46, kColour));
    Paint(kX, kY, kX + 47, kY + 47, 0);
    Draw(diagram::CodeCounter, "ct02");
    EXPECT_TRUE(AnyIn(19, 40, 21, 47, kColour));  // "cnt" starts further left
}

TEST_F(SimDrawCellTest, FieldsAreGlyphTextInTheirPlaces) {
    Draw(diagram::CodeContactNO, "0001");
    const auto& t = ports.texts;
    // An ASSERT, since the lines below index both entries. The four characters of the operand
    // start 8 pixels in and the six of the label at the left edge: at 8 pixels a glyph, 8 + 32 + 8
    // and 48 both fill the square.
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].bytes, "0001");
    EXPECT_EQ(t[0].x, kX + 8);
    EXPECT_EQ(t[0].y, kY);
    EXPECT_EQ(t[1].bytes, "LABEL1");
    EXPECT_EQ(t[1].x, kX);
    EXPECT_EQ(t[1].y, kY + 33);
    // t refers to this same vector, so its entries are gone from here on.
    ports.texts.clear();
    Draw(diagram::CodeLatch, "hr02");
    std::vector<std::string> drawn;
    for (const auto& e : ports.texts) drawn.push_back(e.bytes);
    EXPECT_EQ(drawn, (std::vector<std::string>{"hr02", "S", "hr"}));  // no label in the block
}

TEST_F(SimDrawCellTest, OtherCellsAreDrawnAsTheEditorDrawsThem) {
    // Gives the CodeCounterReset case the upper half of its block. Draw writes only to kRow, so
    // this cell stays in place through the whole loop.
    grid().cell(kColumn, kRow - 1) = diagram::CodeCounter;
    diagram::SetText(grid(), kColumn, kRow - 1, "0010");
    for (uint8_t code :
         {diagram::CodeHLine, diagram::CodeVLine, diagram::CodeCross, diagram::CodeTeeRight,
          diagram::CodeTeeLeft, diagram::CodeTeeUp, diagram::CodeTeeDown,
          diagram::CodeCornerDownRight, diagram::CodeCornerDownLeft, diagram::CodeCornerUpRight,
          diagram::CodeCornerUpLeft, diagram::CodeCounterReset, diagram::CodeLatchReset}) {
        Paint(kX, kY, kX + 47, kY + 47, 0);
        Draw(code);
        std::vector<uint8_t> sim_pixels;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x) sim_pixels.push_back(pc.vga.pixel(kX + x, kY + y));
        Paint(kX, kY, kX + 47, kY + 47, 0);
        // Set again so that the editor's drawing starts from the same colour as the simulator's
        // did.
        pc.graphics.set_colour(kColour);
        DrawGridCell(scr, grid(), kColumn, kRow, kViewRow);
        int same = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x)
                same += pc.vga.pixel(kX + x, kY + y) == sim_pixels[48 * y + x];
        EXPECT_EQ(same, 48 * 48) << code;
        // Some background must be left, so two squares filled edge to edge do not pass as equal
        // drawings.
        EXPECT_GT(CountInSquare(0), 0) << code;
    }
}

TEST(CellBitTest, TheBitEachElementShows) {
    auto d = std::make_unique<diagram::Diagram>();
    diagram::NewDiagram(*d);
    diagram::LadderGrid& g = d->grid;
    struct Case {
        uint8_t code;
        const char* field;
        std::optional<int> bit;
    };
    // Plain operands are octal: "0100" is 64 and "2377" is 1024 + 192 + 56 + 7 = 0x4FF. The
    // prefixes add an octal number to a base: hr to 0x500, tm to 0x540, ct to 0x580, so "ct77" is
    // 0x580 + 63 = 0x5BF. "2400" reaches 0x500, the same bit as hr00. An empty result is expected
    // for a number out of range, a character that is no octal digit, and a cell that is no
    // element.
    const Case cases[] = {
        {diagram::CodeContactNO, "0001", 1},     {diagram::CodeContactNC, "2377", 0x4FF},
        {diagram::CodeCoil, "0100", 64},         {diagram::CodeCoil, "tm05", 0x545},
        {diagram::CodeCoilNot, "0101", 65},      {diagram::CodeContactNO, "hr77", 0x53F},
        {diagram::CodeContactNO, "ct00", 0x580}, {diagram::CodeLatch, "hr02", 0x502},
        {diagram::CodeCounter, "ct77", 0x5BF},   {diagram::CodeContactNO, "2400", 0x500},
        {diagram::CodeContactNO, "7777", {}},    {diagram::CodeContactNO, "00x1", {}},
        {diagram::CodeContactNO, "tm8 ", {}},    {diagram::CodeHLine, "0001", {}},
    };
    for (const Case& c : cases) {
        g.cell(4, 10) = c.code;
        diagram::SetOperand(g, 4, 10, c.field);
        EXPECT_EQ(sim::CellBit(g, 4, 10), c.bit) << c.code << " " << c.field;
    }
    // The lower halves of the blocks show the bit of the upper.
    g.cell(12, 20) = diagram::CodeLatch;
    diagram::SetOperand(g, 12, 20, "hr02");
    g.cell(12, 21) = diagram::CodeLatchReset;
    EXPECT_EQ(sim::CellBit(g, 12, 21), 0x502);
    // In row 0 there is no row above to take an operand from, so the cell has no bit.
    g.cell(12, 0) = diagram::CodeCounterReset;
    EXPECT_EQ(sim::CellBit(g, 12, 0), std::nullopt);
    EXPECT_EQ(sim::CellBit(g, 0, 21), std::nullopt);  // the rail
}

}  // namespace
