#include "ladder/cell_render.h"

#include <algorithm>
#include <string_view>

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
constexpr uint8_t kSmallDigitZero = 0xE4;

string_view Field(const uint8_t* p, int n) { return {reinterpret_cast<const char*>(p), size_t(n)}; }

bool AllBlank(string_view s) { return s.find_first_not_of(' ') == string_view::npos; }

// Draws glyphs relative to the cell; blank fields are skipped, they would set no pixel.
class CellPainter {
public:
    CellPainter(screen::Screen& scr, int x, int y) : scr_(scr), x_(x), y_(y) {
        scr.SetCellOrigin(x, y);
    }
    void Text(int x, int y, string_view s) {
        if (!AllBlank(s)) scr_.DrawGlyphTextFast(x, y, s);
    }
    // A line two pixels thick: the second one pixel lower (horizontal) or to the right.
    void DoubleHLine(int x1, int x2, int y) {
        Line(x1, y, x2, y);
        Line(x1, y + 1, x2, y + 1);
    }
    void DoubleVLine(int x, int y1, int y2) {
        Line(x, y1, x, y2);
        Line(x + 1, y1, x + 1, y2);
    }

private:
    void Line(int x1, int y1, int x2, int y2) {
        scr_.pc().graphics.line(x_ + x1, y_ + y1, x_ + x2, y_ + y2);
    }
    screen::Screen& scr_;
    int x_, y_;
};

void DrawFields(CellPainter& p, const LadderGrid& g, int column, int row) {
    p.Text(8, 0, Field(g.operand(column, row), kOperandLen));
    p.Text(0, 33, Field(g.text(column, row), kTextLen));
}

void DrawBlockTop(CellPainter& p, const LadderGrid& g, int column, int row, string_view letter) {
    p.DoubleHLine(0, 12, 23);
    p.DoubleHLine(13, 45, 16);
    p.DoubleVLine(12, 16, 47);
    p.DoubleVLine(45, 16, 47);
    p.Text(8, 0, Field(g.operand(column, row), kOperandLen));
    p.Text(16, 18, letter);
}

// The lower half shows what the upper cell holds: the latch's label or the counter's preset.
void DrawBlockBottom(CellPainter& p, const LadderGrid& g, int column, int row) {
    p.Text(16, 17, "R");
    if (row > 0) p.Text(8, 34, Field(g.text(column, row - 1), 4));
    p.DoubleHLine(0, 12, 23);
    p.DoubleHLine(13, 45, 31);
    p.DoubleVLine(12, 0, 32);
    p.DoubleVLine(45, 0, 32);
}

void DrawComment(CellPainter& p, const LadderGrid& g, int row) {
    for (int k = 0; k < kCommentLines; ++k)
        p.Text(0, 16 * k, Field(g.comment(k, row), kCommentLen));
}

void DrawRail(CellPainter& p) {
    p.Text(32, 0, kRailPiece);
    p.Text(32, 16, kRailPiece);
    p.Text(32, 32, kRailPiece);
}

void DrawRungStart(CellPainter& p, const LadderGrid& g, int row) {
    p.Text(6, 15, RungNumberGlyphs(g.rung_numbers[row]));
    p.Text(32, 16, kRailNode);
    p.Text(32, 0, kRailPiece);
    p.Text(32, 32, kRailPiece);
}

void DrawVerticalEnds(CellPainter& p, bool up, bool down) {
    if (up) p.Text(20, 0, kVertical);
    if (down) p.Text(20, 32, kVertical);
}

}  // namespace

std::string RungNumberGlyphs(int n) {
    n = std::clamp(n, 0, 999);
    const int digits[3] = {n / 100, n / 10 % 10, n % 10};
    std::string s(3, ' ');
    for (int i = 0; i < 3; ++i) s[i] = static_cast<char>(kSmallDigitZero + digits[i]);
    if (digits[0] == 0) {
        s[0] = ' ';
        if (digits[1] == 0) s[1] = ' ';
    }
    return s;
}

void DrawGridCell(screen::Screen& scr, const LadderGrid& g, int column, int row, int view_row) {
    const uint8_t code = g.cell(column, row);
    if (code == CodeBlank) return;
    scr.SetStrokeFont(screen::kStrokeDefaultFont | 1);
    CellPainter p(scr, kCellPixels * column, kCellPixels * view_row);
    switch (code) {
        case CodeRail:
            DrawRail(p);
            break;
        case CodeRungStart:
            DrawRungStart(p, g, row);
            break;
        case CodeContactNO:
            p.Text(0, 16, kContactNO);
            DrawFields(p, g, column, row);
            break;
        case CodeContactNC:
            p.Text(0, 16, kContactNC);
            DrawFields(p, g, column, row);
            break;
        case CodeCoil:
            p.Text(0, 16, kCoil);
            DrawFields(p, g, column, row);
            break;
        case CodeCoilNot:
            p.Text(0, 16, kCoilNot);
            DrawFields(p, g, column, row);
            break;
        case CodeLatch:
            DrawBlockTop(p, g, column, row, "S");
            p.Text(22, 36, "hr");
            break;
        case CodeCounter:
            DrawBlockTop(p, g, column, row, "C");
            p.Text(18, 36, "cnt");
            break;
        case CodeLatchReset:
        case CodeCounterReset:
            DrawBlockBottom(p, g, column, row);
            break;
        case CodeHLine:
            p.Text(0, 16, kWire6);
            break;
        case CodeVLine:
            DrawVerticalEnds(p, true, true);
            p.Text(20, 16, kVertical);
            break;
        case CodeCross:
            p.Text(0, 16, kWire6);
            DrawVerticalEnds(p, true, true);
            p.Text(20, 16, "\x8A");
            break;
        case CodeTeeRight:
            p.Text(24, 16, kWire3);
            p.Text(20, 16, "\x89");
            DrawVerticalEnds(p, true, true);
            break;
        case CodeTeeLeft:
            p.Text(0, 16, kWire3);
            p.Text(20, 16, "\x88");
            DrawVerticalEnds(p, true, true);
            break;
        case CodeTeeUp:
            p.Text(0, 16, kTeeUp);
            DrawVerticalEnds(p, true, false);
            break;
        case CodeTeeDown:
            p.Text(0, 16, kTeeDown);
            DrawVerticalEnds(p, false, true);
            break;
        case CodeCornerDownRight:
            DrawVerticalEnds(p, false, true);
            p.Text(20, 16, "\x85");
            p.Text(24, 16, kWire3);
            break;
        case CodeCornerDownLeft:
            DrawVerticalEnds(p, false, true);
            p.Text(0, 16, kWire3);
            p.Text(20, 16, "\x84");
            break;
        case CodeCornerUpRight:
            p.Text(24, 16, kWire3);
            DrawVerticalEnds(p, true, false);
            p.Text(20, 16, "\x83");
            break;
        case CodeCornerUpLeft:
            p.Text(0, 16, kWire3);
            DrawVerticalEnds(p, true, false);
            p.Text(20, 16, "\x82");
            break;
        case CodeComment:
            if (column == 1) DrawComment(p, g, row);
            break;
        default:
            break;
    }
}

}  // namespace ladder
