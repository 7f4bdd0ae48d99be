// The printed pages of a diagram: cells from the printer pictures with their replacements, the
// page of 22 rows and the page gaps that keep a rung together.
#include "ladder/print_pages.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/diagram_samples.h"

namespace ladder {
namespace {

using diagram::samples::PutComment;
using diagram::samples::PutElement;

// Pictures that show where each character comes from: line 0 "a0000b", line 1 the code six
// times, line 2 "______"; the horizontal wire's middle line holds the arrow codes 10h, 11h.
std::vector<PictureString> TestPictures() {
    std::vector<PictureString> pictures(92);
    for (int i = 0; i < 92; ++i) {
        PictureString& p = pictures[i];
        p.fill(0x08);
        const std::string lines[3] = {"a0000b", std::string(6, char(0x20 + i)), "______"};
        for (int line = 0; line < 3; ++line) {
            for (int k = 0; k < 6; ++k) p[13 * line + k] = uint8_t(lines[line][k]);
            if (line < 2) p[13 * line + 6] = 0x0A;
        }
    }
    const std::string arrows = "\x10\x10\x11\x11--";
    for (int k = 0; k < 6; ++k) pictures[diagram::CodeHLine - 0x20][13 + k] = uint8_t(arrows[k]);
    return pictures;
}

class PrintPagesTest : public ::testing::Test {
protected:
    PrintPagesTest() { diagram::NewDiagram(*d_); }

    std::vector<std::vector<uint8_t>> Pages(bool gaps) {
        for (int r = 0; r < diagram::kRows; ++r) diagram::ApplyRailMark(g_, r);
        return BuildPrintPages(g_, pictures_, gaps);
    }
    // Printed line n of a page, without its CR LF.
    static std::string Line(const std::vector<uint8_t>& page, int n) {
        return std::string(page.begin() + n * 80, page.begin() + n * 80 + 78);
    }
    // The six characters of grid column c on printed line n.
    static std::string Cell(const std::vector<uint8_t>& page, int n, int c) {
        return Line(page, n).substr(6 * c, 6);
    }
    // A rung of contacts joined downward through a vertical wire in column 2 from row `from` to
    // row `to`, the rows below the first hanging on it.
    void Rung(int from, int to) {
        for (int r = from; r <= to; ++r) {
            PutElement(g_, 1, r, diagram::CodeContactNO, "0001", "");
            g_.cell(2, r) = r == from ? diagram::CodeTeeDown
                            : r == to ? diagram::CodeCornerUpLeft
                                      : diagram::CodeTeeLeft;
        }
    }
    void Contacts(int from, int to) {
        for (int r = from; r <= to; ++r) PutElement(g_, 1, r, diagram::CodeContactNO, "0001", "");
    }

    std::unique_ptr<diagram::Diagram> d_ = std::make_unique<diagram::Diagram>();
    diagram::LadderGrid& g_ = d_->grid;
    std::vector<PictureString> pictures_ = TestPictures();
};

TEST_F(PrintPagesTest, AnEmptyDiagramPrintsNothing) {
    EXPECT_TRUE(Pages(false).empty());
    EXPECT_EQ(LastPrintedRow(g_), -1);
}

TEST_F(PrintPagesTest, EveryLineIsThirteenCellsAndCrLf) {
    Contacts(0, 0);
    const auto pages = Pages(false);
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].size(), 240u);
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(pages[0][n * 80 + 78], '\r');
        EXPECT_EQ(pages[0][n * 80 + 79], '\n');
    }
    EXPECT_EQ(Cell(pages[0], 1, 3), "      ") << "a blank cell";
}

TEST_F(PrintPagesTest, PageLengthsAndBreaks) {
    // What each page starts with: the grid row printed on its first line (-1: a blank line).
    struct Case {
        const char* what;
        int rung_from, rung_to, last_row;
        bool gaps;
        std::vector<size_t> page_sizes;
        std::vector<int> first_rows;
    };
    const Case cases[] = {
        {"22 rows fill one page without padding", -1, -1, 21, false, {5280}, {0}},
        {"23 rows: a full page, then one row", -1, -1, 22, false, {5280, 240}, {0, 22}},
        {"without gaps a rung on rows 20..23 is split", 20, 23, 23, false, {5280, 480}, {0, 22}},
        {"with gaps it moves whole to page 2", 20, 23, 23, true, {5280, 960}, {0, 20}},
        {"a rung ending the page is not moved", 18, 21, 23, true, {5280, 480}, {0, 22}},
        // Left open before: no page ever went, blank pages without end.
        {"a page whose every row runs on goes unsplit", 0, 30, 30, true, {5280, 2160}, {0, 22}},
        {"the last page never backs off", 10, 21, 21, true, {5280}, {0}},
        {"nor does a short last page", 3, 9, 9, true, {2400}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        diagram::NewDiagram(*d_);
        Contacts(0, c.last_row);
        if (c.rung_from >= 0) Rung(c.rung_from, c.rung_to);
        // The last row hangs a wire into the row below it, which is blank.
        if (c.rung_to == c.last_row) g_.cell(2, c.last_row) = diagram::CodeTeeDown;
        const auto pages = Pages(c.gaps);
        ASSERT_EQ(pages.size(), c.page_sizes.size());
        for (size_t p = 0; p < pages.size(); ++p) {
            EXPECT_EQ(pages[p].size(), c.page_sizes[p]) << "page " << p;
            EXPECT_EQ(Cell(pages[p], 0, 1), "a0001b") << "page " << p << " starts with a row";
        }
        // Row 20 of a moved rung: its three lines blank on page 1 (CR LF kept), again on page 2.
        if (c.gaps && c.first_rows.back() == 20) {
            for (int n = 60; n < 66; ++n) EXPECT_EQ(Line(pages[0], n), std::string(78, ' '));
            EXPECT_EQ(pages[0][65 * 80 + 79], '\n');
            EXPECT_EQ(Cell(pages[1], 1, 2), std::string(6, diagram::CodeTeeDown));
        }
        if (!c.gaps && c.rung_from == 20) {
            EXPECT_EQ(Cell(pages[0], 61, 2), std::string(6, diagram::CodeTeeDown))
                << "row 20 on page 1";
            EXPECT_EQ(Cell(pages[1], 1, 2), std::string(6, diagram::CodeTeeLeft))
                << "row 22 on page 2";
        }
    }
}

TEST_F(PrintPagesTest, ABlockTopInColumn12KeepsItsLowerHalfOnTheSamePage) {
    Contacts(0, 23);
    PutElement(g_, 12, 21, diagram::CodeCounter, "ct01", "0042  ");
    g_.cell(12, 22) = diagram::CodeCounterReset;
    const auto pages = Pages(true);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(Line(pages[0], 63), std::string(78, ' '));
    EXPECT_EQ(Cell(pages[1], 0, 12), "act01b");
}

TEST_F(PrintPagesTest, ReplacementsInTheCells) {
    for (int i = 0; i < 7; ++i)
        PutElement(g_, 1, i, diagram::CodeContactNO, "0001", "");  // rungs 1..7
    PutElement(g_, 1, 6, diagram::CodeContactNC, "0123", "STOP");
    PutElement(g_, 12, 6, diagram::CodeCoil, "tm01", " 0050 ");
    PutElement(g_, 5, 6, diagram::CodeCounter, "ct02", "0025");
    g_.cell(5, 7) = diagram::CodeCounterReset;
    PutElement(g_, 7, 6, diagram::CodeLatch, "hr03", "HOLDME");
    g_.cell(7, 7) = diagram::CodeLatchReset;
    g_.cell(3, 6) = diagram::CodeHLine;
    g_.cell(9, 6) = 0x7C;  // beyond the 92 pictures
    g_.cell(10, 6) = 0x9A;
    const auto pages = Pages(false);
    ASSERT_EQ(pages.size(), 1u);
    const auto& p = pages[0];
    EXPECT_EQ(Cell(p, 19, 0), "  7sss") << "rung 7: two blanks and 7";
    EXPECT_EQ(Cell(p, 18, 0), "a0000b") << "the rail has no address";
    EXPECT_EQ(Cell(p, 18, 1), "a0123b") << "the address over the 0s";
    EXPECT_EQ(Cell(p, 20, 1), "STOP  ") << "the label on line 2";
    EXPECT_EQ(Cell(p, 20, 12), " 0050 ") << "the timer preset";
    EXPECT_EQ(Cell(p, 19, 3), ">><<--") << "10h and 11h";
    EXPECT_EQ(Cell(p, 18, 5), "act02b");
    EXPECT_EQ(Cell(p, 20, 5), "______") << "a block top keeps its picture";
    // The lower halves print what the screen shows there: the upper half's first 4 characters.
    EXPECT_EQ(Cell(p, 23, 5), " 0025 ") << "the counter preset";
    EXPECT_EQ(Cell(p, 23, 7), " HOLD ") << "the latch label";
    EXPECT_EQ(Cell(p, 19, 9), "      ") << "no picture: blanks";
    EXPECT_EQ(Cell(p, 19, 10), "      ");
}

TEST_F(PrintPagesTest, RungNumbersAreRightAlignedInThreeCharacters) {
    Contacts(0, 109);
    const auto pages = Pages(false);
    ASSERT_EQ(pages.size(), 5u);
    EXPECT_EQ(Cell(pages[0], 1, 0).substr(0, 3), "  1");
    EXPECT_EQ(Cell(pages[1], 1, 0).substr(0, 3), " 23");
    EXPECT_EQ(Cell(pages[4], 21 * 3 + 1, 0).substr(0, 3), "110");
}

TEST_F(PrintPagesTest, ACommentRowPrintsItsThreeLinesAcrossTheTwelveCells) {
    std::string line0(diagram::kCommentLen, '-');
    line0[0] = 'A';
    line0[diagram::kCommentLen - 1] = 'Z';
    PutComment(g_, 0, line0, "kraj");
    const auto pages = Pages(false);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(Line(pages[0], 0), "a0000b" + line0 + " ");
    EXPECT_EQ(Line(pages[0], 1), "dddddd" + std::string(diagram::kCommentLen, ' ') + " ");
    EXPECT_EQ(Line(pages[0], 2), "______kraj" + std::string(diagram::kCommentLen - 4, ' ') + " ");
}

}  // namespace
}  // namespace ladder
