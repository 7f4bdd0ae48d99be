/*
 * Turns a grid cell's code into glyph pieces and lines at the cell's place on the screen.
 * DrawGridCell reads the code, makes a CellPainter for the corner and picks the pieces; horizontal
 * wires run through the middle band at y = 16, vertical ones at x = 20, with their ends chosen
 * from the links in the code's traits. A two-cell block takes two calls, one for each half, and
 * the lower half fetches its text from the row above.
 */
#include "ladder/cell_render.h"

#include <algorithm>
#include <string_view>

#include "ladder/cell_pieces.h"
#include "ladder/editor_context.h"

namespace ladder {

namespace {

using std::string_view;

constexpr string_view kRailPiece = "\x8B";
constexpr string_view kRailNode = "\x8C\x80";
constexpr string_view kVertical = "\x81";
constexpr string_view kWire6 = "\x80\x80\x80\x80\x80\x80";
constexpr string_view kWire3 = "\x80\x80\x80";
constexpr string_view kContactNO = "\x80\x80\x8D\x8E\x80\x80";
constexpr string_view kContactNC = "\x80\x80\x8F\x90\x80\x80";
constexpr string_view kCoil = "\x80\x80\x91\x92";
constexpr string_view kCoilNot = "\x80\x80\x93\x94";
constexpr string_view kTeeUp = "\x80\x80\x97\x98\x80\x80";
constexpr string_view kTeeDown = "\x80\x80\x95\x96\x80\x80";
// The digit glyphs follow one another from this code, so 7 is drawn with 0xE4 + 7 = 0xEB.
constexpr uint8_t kSmallDigitZero = 0xE4;

// The lower half shows what the upper cell holds: the latch's label or the counter's preset.
void DrawBlockBottom(CellPainter& p, const diagram::LadderGrid& g, int column, int row) {
    p.Text(16, 17, "R");
    // Row 0 has no cell above it to read from, so the half is then drawn without its text.
    if (row > 0) p.Text(8, 34, Field(g.text(column, row - 1), 4));
    p.DoubleHLine(0, 12, 23);
    // This double line covers y = 31 and 32, which is why the sides below stop at 32. They start
    // at 0 to carry on the upper half's sides, which end at y = 47 of the cell above.
    p.DoubleHLine(13, 45, 31);
    p.DoubleVLine(12, 0, 32);
    p.DoubleVLine(45, 0, 32);
}

void DrawComment(CellPainter& p, const diagram::LadderGrid& g, int row) {
    for (int k = 0; k < diagram::kCommentLines; ++k)
        p.Text(0, 16 * k, Field(g.comment(k, row), diagram::kCommentLen));
}

void DrawRail(CellPainter& p) {
    p.Text(32, 0, kRailPiece);
    p.Text(32, 16, kRailPiece);
    p.Text(32, 32, kRailPiece);
}

void DrawRungStart(CellPainter& p, const diagram::LadderGrid& g, int row) {
    p.Text(6, 15, RungNumberGlyphs(g.rung_numbers[row]));
    // The node's second glyph is the wire piece: it fills x = 40 to 47 and so joins the rung to
    // column 1.
    p.Text(32, 16, kRailNode);
    p.Text(32, 0, kRailPiece);
    p.Text(32, 32, kRailPiece);
}

// The wire's pieces above and below its middle row, as its links say.
void DrawVerticalEnds(CellPainter& p, uint8_t code) {
    const uint8_t links = diagram::TraitsOf(code).links;
    if (links & diagram::LinkNorth) p.Text(20, 0, kVertical);
    if (links & diagram::LinkSouth) p.Text(20, 32, kVertical);
}

}  // namespace

// Splits the number into three digits and blanks the leading ones, so the text is three glyphs
// wide for any input. The clamp keeps each digit in 0..9: 1200 is shown as 999, and a negative
// number as 0.
std::string RungNumberGlyphs(int n) {
    n = std::clamp(n, 0, 999);
    const int digits[3] = {n / 100, n / 10 % 10, n % 10};
    std::string s(3, ' ');
    for (int i = 0; i < 3; ++i) s[i] = static_cast<char>(kSmallDigitZero + digits[i]);
    if (digits[0] == 0) {
        s[0] = ' ';
        // Looked at only when the hundreds are zero: 7 becomes two blanks and a digit, while 105
        // keeps its inner zero.
        if (digits[1] == 0) s[1] = ' ';
    }
    return s;
}

void DrawGridCell(screen::Screen& scr, const diagram::LadderGrid& g, int column, int row,
                  int view_row) {
    const uint8_t code = g.cell(column, row);
    // Leaves before a CellPainter exists, so a blank cell changes neither the cell origin nor the
    // stroke font.
    if (code == diagram::CodeBlank) return;
    scr.SetStrokeFont(screen::kStrokeDefaultFont | 1);
    // The row chooses the contents and view_row only the place: grid row 12 shown as view row 2
    // stands at y = 96.
    CellPainter p(scr, kCellPixels * column, kCellPixels * view_row);
    switch (code) {
        case diagram::CodeRail:
            DrawRail(p);
            break;
        case diagram::CodeRungStart:
            DrawRungStart(p, g, row);
            break;
        case diagram::CodeContactNO:
            p.Text(0, 16, kContactNO);
            DrawCellFields(p, g, column, row);
            break;
        case diagram::CodeContactNC:
            p.Text(0, 16, kContactNC);
            DrawCellFields(p, g, column, row);
            break;
        case diagram::CodeCoil:
            // Four glyphs of 8 pixels end the coil at x = 31, whereas a contact's six cross the
            // whole cell to meet the wire on its right.
            p.Text(0, 16, kCoil);
            DrawCellFields(p, g, column, row);
            break;
        case diagram::CodeCoilNot:
            p.Text(0, 16, kCoilNot);
            DrawCellFields(p, g, column, row);
            break;
        case diagram::CodeLatch:
            DrawBlockTopFrame(p, g, column, row, "S");
            p.Text(22, 36, "hr");
            break;
        case diagram::CodeCounter:
            DrawBlockTopFrame(p, g, column, row, "C");
            p.Text(18, 36, "cnt");
            break;
        case diagram::CodeLatchReset:
        case diagram::CodeCounterReset:
            DrawBlockBottom(p, g, column, row);
            break;
        case diagram::CodeHLine:
            p.Text(0, 16, kWire6);
            break;
        case diagram::CodeVLine:
            DrawVerticalEnds(p, code);
            p.Text(20, 16, kVertical);
            break;
        case diagram::CodeCross:
            p.Text(0, 16, kWire6);
            DrawVerticalEnds(p, code);
            // The pieces are ORed together, so this junction glyph at x = 20 to 27 adds to the
            // wire already drawn there and does not erase it.
            p.Text(20, 16, "\x8A");
            break;
        case diagram::CodeTeeRight:
            p.Text(24, 16, kWire3);
            p.Text(20, 16, "\x89");
            DrawVerticalEnds(p, code);
            break;
        case diagram::CodeTeeLeft:
            p.Text(0, 16, kWire3);
            p.Text(20, 16, "\x88");
            DrawVerticalEnds(p, code);
            break;
        case diagram::CodeTeeUp:
            p.Text(0, 16, kTeeUp);
            DrawVerticalEnds(p, code);
            break;
        case diagram::CodeTeeDown:
            p.Text(0, 16, kTeeDown);
            DrawVerticalEnds(p, code);
            break;
        case diagram::CodeCornerDownRight:
            DrawVerticalEnds(p, code);
            p.Text(20, 16, "\x85");
            p.Text(24, 16, kWire3);
            break;
        case diagram::CodeCornerDownLeft:
            DrawVerticalEnds(p, code);
            p.Text(0, 16, kWire3);
            p.Text(20, 16, "\x84");
            break;
        case diagram::CodeCornerUpRight:
            p.Text(24, 16, kWire3);
            DrawVerticalEnds(p, code);
            p.Text(20, 16, "\x83");
            break;
        case diagram::CodeCornerUpLeft:
            p.Text(0, 16, kWire3);
            DrawVerticalEnds(p, code);
            p.Text(20, 16, "\x82");
            break;
        case diagram::CodeComment:
            // The 71 characters of a line take 568 pixels and run on over columns 1 to 12, so the
            // whole text is drawn once, from column 1. Drawing a later column of the row alone
            // does not bring it back.
            if (column == 1) DrawComment(p, g, row);
            break;
        default:
            break;
    }
}

}  // namespace ladder
