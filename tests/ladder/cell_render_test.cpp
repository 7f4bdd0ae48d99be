// Where the pieces of each cell land on the screen, and the cursor marks over them.
#include "ladder/cell_render.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ladder/diagram_screen_fixture.h"
#include "ladder/view_render.h"
#include "platform/dos_file.h"
#include "screen/font_data.h"
#include "support/diagram_samples.h"

namespace ladder {
namespace {

using diagram::samples::PutElement;

// The pixels a drawing should set, built from the glyph font and plain rectangles.
class Expected {
public:
    // The bitmap is one flat array in row order, so pixel (x, y) sits at y * 640 + x, the index
    // used by both lit() and Set().
    Expected() : lit_(640 * 480, false) {}
    void Glyphs(int x, int y, std::string_view s) {
        for (size_t i = 0; i < s.size(); ++i) {
            // The cast matters: piece codes such as "\x80" are above 127, and where char is signed
            // they would otherwise give a negative index into the font. Each glyph takes
            // kGlyphHeight bytes, one per pixel row.
            const uint8_t* g = &screen::kGlyphFont[uint8_t(s[i]) * screen::kGlyphHeight];
            for (int r = 0; r < screen::kGlyphHeight; ++r) {
                for (int c = 0; c < 8; ++c) {
                    // Bit 7 is the leftmost pixel. Pixels are only added, never cleared, so pieces
                    // that overlap merge: in the cross, the centre glyph at x + 20 shares pixels
                    // with the horizontal line under it.
                    if (g[r] & (0x80 >> c)) Set(x + 8 * int(i) + c, y + r);
                }
            }
        }
    }
    // Both corners are included, so Box(x, y + 23, x + 12, y + 24) is 13 pixels wide and 2 high.
    void Box(int x1, int y1, int x2, int y2) {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) Set(x, y);
    }
    bool lit(int x, int y) const { return lit_[y * 640 + x]; }

private:
    void Set(int x, int y) {
        // Without the clip, a pixel past x = 639 would turn up at the left end of the next row.
        if (x >= 0 && x < 640 && y >= 0 && y < 480) lit_[y * 640 + x] = true;
    }
    std::vector<bool> lit_;
};

// Holds a complete editor over a new diagram. The members come after the base classes, so the
// screen, keys and sounds that the editor is given already exist when it is built.
class CellRenderTest : public ::testing::Test, public ladder::testing::ScreenFixture {
protected:
    CellRenderTest() { diagram::NewDiagram(*d); }
    diagram::LadderGrid& Grid() { return d->grid; }
    // The first pixel where the screen and the expectation disagree, or "" when none does.
    std::string Mismatch(const Expected& e) {
        // Walks row by row from the top left and compares both ways, so a missing pixel and a
        // stray one are both reported. Only lit or dark is compared; a piece in the wrong colour
        // passes here.
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                if ((pc.vga.pixel(x, y) != 0) != e.lit(x, y)) {
                    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
                }
            }
        }
        return "";
    }
    // Keeps the colour values themselves, unlike Mismatch(), so a pixel put back in another colour
    // counts as a difference.
    std::vector<uint8_t> Screen() {
        std::vector<uint8_t> p;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) p.push_back(pc.vga.pixel(x, y));
        return p;
    }

    std::unique_ptr<diagram::Diagram> d = std::make_unique<diagram::Diagram>();
    pc::DosFile file;
    diagram::SavTable table;
    EditorLoopState loop;
    std::string start_name;
    // Must stay last: members are built in the order of declaration, and this one dereferences d
    // and takes references to those above it.
    Editor ed{scr, keys, sounds, file, *d, table, loop, start_name};
};

TEST_F(CellRenderTest, RungNumbersHideLeadingZeros) {
    // The result is always compared as three glyphs. Digit n is the glyph 0xE4 + n, so 5 becomes
    // 0xE9 and 40 becomes a blank, 0xE8 and 0xE4; zeros after the first nonzero digit stay, as in
    // 100 and 307.
    EXPECT_EQ(RungNumberGlyphs(5), "  \xE9");
    EXPECT_EQ(RungNumberGlyphs(40), " \xE8\xE4");
    EXPECT_EQ(RungNumberGlyphs(100), "\xE5\xE4\xE4");
    EXPECT_EQ(RungNumberGlyphs(307), "\xE7\xE4\xEB");
}

struct PieceCase {
    const char* name;
    int column, row;  // the cell drawn; its view row is its row
    // May be null, which leaves the new diagram as it is; the plain rail case relies on that.
    std::function<void(diagram::LadderGrid&)> put;
    std::function<void(Expected&, int x, int y)> pieces;  // relative to the cell's corner
};

TEST_F(CellRenderTest, EachCodeDrawsItsPiecesAtTheirPlaces) {
    const PieceCase cases[] = {
        {"normally open contact", 2, 1,
         [](diagram::LadderGrid& g) {
             PutElement(g, 2, 1, diagram::CodeContactNO, "0012", "START");
         },
         [](Expected& e, int x, int y) {
             // Six glyphs of 8 pixels fill the 48-pixel width of the cell, so the line meets those
             // of its neighbours.
             e.Glyphs(x, y + 16, "\x80\x80\x8D\x8E\x80\x80");
             e.Glyphs(x + 8, y, "0012");
             e.Glyphs(x, y + 33, "START");
         }},
        {"timer coil with its preset", 12, 0,
         [](diagram::LadderGrid& g) { PutElement(g, 12, 0, diagram::CodeCoil, "tm05", " 0150 "); },
         [](Expected& e, int x, int y) {
             // A coil has only four line glyphs, so its drawing stops 32 pixels into the cell.
             e.Glyphs(x, y + 16, "\x80\x80\x91\x92");
             e.Glyphs(x + 8, y, "tm05");
             e.Glyphs(x, y + 33, " 0150 ");
         }},
        {"negated coil", 12, 2,
         [](diagram::LadderGrid& g) { PutElement(g, 12, 2, diagram::CodeCoilNot, "0100", ""); },
         [](Expected& e, int x, int y) {
             e.Glyphs(x, y + 16, "\x80\x80\x93\x94");
             e.Glyphs(x + 8, y, "0100");
         }},
        {"rail of a row that starts a rung", 0, 3,
         [](diagram::LadderGrid& g) {
             for (int r = 0; r <= 3; ++r) g.cell(0, r) = diagram::CodeRungStart;
             g.rung_numbers[3] = 40;
         },
         [](Expected& e, int x, int y) {
             // The three number glyphs cover x + 6 to x + 29 and so end short of the rail piece at
             // x + 32.
             e.Glyphs(x + 6, y + 15, " \xE8\xE4");
             e.Glyphs(x + 32, y + 16, "\x8C\x80");
             e.Glyphs(x + 32, y, "\x8B");
             e.Glyphs(x + 32, y + 32, "\x8B");
         }},
        {"plain rail", 0, 1, nullptr,
         [](Expected& e, int x, int y) {
             for (int k = 0; k < 3; ++k) e.Glyphs(x + 32, y + 16 * k, "\x8B");
         }},
        {"cross", 5, 4, [](diagram::LadderGrid& g) { g.cell(5, 4) = diagram::CodeCross; },
         [](Expected& e, int x, int y) {
             e.Glyphs(x, y + 16, "\x80\x80\x80\x80\x80\x80");
             e.Glyphs(x + 20, y, "\x81");
             e.Glyphs(x + 20, y + 32, "\x81");
             e.Glyphs(x + 20, y + 16, "\x8A");
         }},
        {"tee down", 3, 2, [](diagram::LadderGrid& g) { g.cell(3, 2) = diagram::CodeTeeDown; },
         [](Expected& e, int x, int y) {
             e.Glyphs(x, y + 16, "\x80\x80\x95\x96\x80\x80");
             e.Glyphs(x + 20, y + 32, "\x81");
         }},
        {"corner down-right", 7, 5,
         [](diagram::LadderGrid& g) { g.cell(7, 5) = diagram::CodeCornerDownRight; },
         [](Expected& e, int x, int y) {
             e.Glyphs(x + 20, y + 32, "\x81");
             e.Glyphs(x + 20, y + 16, "\x85");
             // Starts at x + 24, inside the corner glyph that covers x + 20 to x + 27, and three
             // glyphs then end exactly at the cell's right edge.
             e.Glyphs(x + 24, y + 16, "\x80\x80\x80");
         }},
        {"counter block top", 12, 3,
         [](diagram::LadderGrid& g) { PutElement(g, 12, 3, diagram::CodeCounter, "ct02", "0042"); },
         [](Expected& e, int x, int y) {
             e.Box(x, y + 23, x + 12, y + 24);
             e.Box(x + 13, y + 16, x + 45, y + 17);
             // The side walls run down to y + 47, the last pixel row of the cell, where those of
             // the block's lower cell take over from its y + 0.
             e.Box(x + 12, y + 16, x + 13, y + 47);
             e.Box(x + 45, y + 16, x + 46, y + 47);
             e.Glyphs(x + 8, y, "ct02");
             e.Glyphs(x + 16, y + 18, "C");
             e.Glyphs(x + 18, y + 36, "cnt");
         }},
        {"counter block bottom shows the preset", 12, 4,
         [](diagram::LadderGrid& g) {
             // The preset is stored with the upper cell at row 3 but is expected in the drawing of
             // row 4, so drawing the lower half depends on the cell above it.
             PutElement(g, 12, 3, diagram::CodeCounter, "ct02", "0042");
             g.cell(12, 4) = diagram::CodeCounterReset;
         },
         [](Expected& e, int x, int y) {
             e.Glyphs(x + 16, y + 17, "R");
             e.Glyphs(x + 8, y + 34, "0042");
             e.Box(x, y + 23, x + 12, y + 24);
             e.Box(x + 13, y + 31, x + 45, y + 32);
             e.Box(x + 12, y, x + 13, y + 32);
             e.Box(x + 45, y, x + 46, y + 32);
         }},
        {"latch block top", 12, 1,
         [](diagram::LadderGrid& g) { PutElement(g, 12, 1, diagram::CodeLatch, "hr07", "X"); },
         [](Expected& e, int x, int y) {
             // Same outline as the counter's upper half. The text "X" stored with the latch is not
             // among the pieces, so drawing it here would fail the case.
             e.Box(x, y + 23, x + 12, y + 24);
             e.Box(x + 13, y + 16, x + 45, y + 17);
             e.Box(x + 12, y + 16, x + 13, y + 47);
             e.Box(x + 45, y + 16, x + 46, y + 47);
             e.Glyphs(x + 8, y, "hr07");
             e.Glyphs(x + 16, y + 18, "S");
             e.Glyphs(x + 22, y + 36, "hr");
         }},
        {"comment row, drawn from its first column", 1, 6,
         [](diagram::LadderGrid& g) { diagram::samples::PutComment(g, 6, "Motor pumpe", "kraj"); },
         [](Expected& e, int x, int y) {
             // The text runs far past its own 48 pixels, which is why column 1 draws it for the
             // whole row. The second string is the third line of the comment, hence y + 32.
             e.Glyphs(x, y, "Motor pumpe");
             e.Glyphs(x, y + 32, "kraj");
         }},
        {"comment row, other columns", 7, 6,
         [](diagram::LadderGrid& g) { diagram::samples::PutComment(g, 6, "Motor pumpe", "kraj"); },
         [](Expected&, int, int) {}},
    };
    // Diagram and screen are both reset for each case, since anything left by the one before would
    // count as stray pixels. A case with no expected pieces, like the last, thus demands a dark
    // screen.
    for (const PieceCase& c : cases) {
        SCOPED_TRACE(c.name);
        diagram::NewDiagram(*d);
        scr.ClearScreen();
        if (c.put) c.put(Grid());
        DrawGridCell(scr, Grid(), c.column, c.row, c.row);
        Expected e;
        // Cells are 48 pixels square: column 12, row 3 has its corner at (576, 144).
        c.pieces(e, 48 * c.column, 48 * c.row);
        EXPECT_EQ(Mismatch(e), "");
    }
}

TEST_F(CellRenderTest, CursorMarksStandAtTheCellCorners) {
    PutElement(Grid(), 3, 2, diagram::CodeContactNO, "0001", "");
    diagram::samples::PutComment(Grid(), 5, "", "");
    // On an element the marks frame one cell: column 3 starts at 144, and the right marks at 184
    // end with the cell at 191. On a comment row they frame the whole row, from 5 to 628, whatever
    // the cursor column.
    const struct { int col, row, x0, w; } cases[] = {{3, 2, 144, 40}, {9, 5, 5, 623}};
    for (const auto& c : cases) {
        scr.ClearScreen();
        d->edit.cursor_col = c.col;
        d->edit.cursor_row = c.row;
        ShowCursor(ed);
        Expected e;
        // The marks start 4 pixels above the cell: for row 2, which begins at 96, they stand at 92
        // and 132. They therefore overlap the row above, which hiding has to restore as well.
        const int y0 = 48 * c.row - 4;
        e.Glyphs(c.x0, y0, "\xAF");
        e.Glyphs(c.x0, y0 + 40, "\xAF");
        e.Glyphs(c.x0 + c.w, y0, "\xAE");
        e.Glyphs(c.x0 + c.w, y0 + 40, "\xAE");
        EXPECT_EQ(Mismatch(e), "") << "cursor on column " << c.col;
        EXPECT_EQ(pc.graphics.get_colour(), 15);
    }
}

TEST_F(CellRenderTest, HidingTheCursorPutsBackWhatItsMarksCovered) {
    // Six characters fill the cell's width from y + 33 down, so the lower marks at y + 36 fall on
    // the text at both ends.
    PutElement(Grid(), 4, 1, diagram::CodeContactNO, "0001", "AMPERW");
    PutElement(Grid(), 12, 1, diagram::CodeCoil, "tm01", " 0007 ");
    PutElement(Grid(), 12, 3, diagram::CodeCounter, "ct02", "0042");
    Grid().cell(12, 4) = diagram::CodeCounterReset;
    PutElement(Grid(), 12, 5, diagram::CodeLatch, "hr01", "DRZI");
    Grid().cell(12, 6) = diagram::CodeLatchReset;
    diagram::samples::PutComment(Grid(), 7, "komentar", "");
    const struct {
        int col, row;
    } cells[] = {{4, 1}, {12, 1}, {12, 3}, {12, 4}, {12, 5}, {12, 6}, {6, 7}, {2, 2}};
    for (const auto& c : cells) {
        RedrawView(ed);
        const std::vector<uint8_t> before = Screen();
        d->edit.cursor_col = c.col;
        d->edit.cursor_row = c.row;
        ShowCursor(ed);
        // Proves that the marks changed something; otherwise the comparison after HideCursor()
        // would hold even if neither call drew at all.
        ASSERT_NE(Screen(), before);
        HideCursor(ed);
        EXPECT_EQ(Screen(), before) << "cursor on (" << c.col << ", " << c.row << ")";
    }
}

}  // namespace
}  // namespace ladder
