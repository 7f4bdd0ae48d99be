// What the printer makes of its bytes, and the pages drawn from that: page breaks, box pieces
// that join across cells and lines, the Yugoslav letters, the page count of a PDF.
#include "platform/page_renderer.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>

#include "platform/dos_file.h"
#include "platform/temp_dir.h"
#include "support/pdf_text.h"
#include "support/scoped_env.h"

namespace pc {
namespace {

// Follows a print from its bytes to the drawn sheet. LayOutPrinterBytes turns a byte stream into
// pages of character cells, PrinterCharText gives the letter for a byte, LayOutSheet places grid
// and header on a paper, and WritePagesPng and WritePagesPdf write the files. The first tests
// check the steps alone; the fixture tests read the written PNG or PDF back. The pixel tests find
// their cells through LayOutSheet too, so when both kinds fail, look at the layout first. Tests
// that print a time set TZ and call tzset before formatting it.
std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(PrintedPagesTest, TheHeadMovesAsAPrinterDoes) {
    // Traced: a and b leave the head at column 2, CR takes it to 0, X moves it to 1, the first BS
    // back to 0 and the second stays there, so Y lands on X. LF then goes down at column 1, where
    // c and d print. The literal is split before e because \x0ce would be read as one hex escape.
    const auto pages =
        LayOutPrinterBytes(Bytes("ab\rX\x08\x08Y\ncd\x0c\x0c"
                                 "e"));
    ASSERT_EQ(pages.size(), 2u) << "a form feed at the top of a sheet ejects nothing";
    EXPECT_EQ(pages[0].at(0, 0), 'Y') << "CR and BS bring the head back to print over";
    EXPECT_EQ(pages[0].at(1, 0), 'b');
    EXPECT_EQ(pages[0].at(0, 1), ' ') << "LF alone keeps the column";
    EXPECT_EQ(pages[0].at(1, 1), 'c');
    // A form feed keeps the column as LF does: d left the head at 3, so e prints there on the new
    // sheet.
    EXPECT_EQ(pages[1].at(3, 0), 'e');
}

TEST(PrintedPagesTest, SixtySixLinesMakeAPage) {
    std::string lines;
    for (int i = 0; i < 66; ++i) lines += "x\r\n";
    // The 66th line feed moves the head to the top of a second sheet, but a sheet nothing has
    // happened on is not counted. One more character makes it a page.
    EXPECT_EQ(LayOutPrinterBytes(Bytes(lines)).size(), 1u);
    EXPECT_EQ(LayOutPrinterBytes(Bytes(lines + "y")).size(), 2u);
    EXPECT_EQ(LayOutPrinterBytes(Bytes(std::string(100, 'z'))).front().at(79, 0), 'z')
        << "a line longer than the carriage is cut";
    // No bytes give no pages at all, not one blank page.
    EXPECT_TRUE(LayOutPrinterBytes({}).empty());
}

// The Yugoslav letters sit on the codes of ASCII brackets, braces and the backquote, while bytes
// from 0x80 up follow code page 437. A space and a control code both give empty text, so a caller
// must be ready for a byte with no glyph.
TEST(PrinterCharTextTest, YugoslavLettersAndCodePage437) {
    EXPECT_EQ(PrinterCharText('['), "Š");
    EXPECT_EQ(PrinterCharText('{'), "š");
    EXPECT_EQ(PrinterCharText('`'), "ž");
    EXPECT_EQ(PrinterCharText('A'), "A");
    EXPECT_EQ(PrinterCharText(0xB3), "│");
    EXPECT_EQ(PrinterCharText(0xE1), "ß");
    EXPECT_EQ(PrinterCharText(' '), "");
    EXPECT_EQ(PrinterCharText(0x07), "");
}

// About 842 by 1191 points, large enough for the grid to fit at its natural size. It is the case
// here that reaches a scale of 1.
const Paper kA3Paper{297 * kPointsPerMillimetre, 420 * kPointsPerMillimetre};

TEST(SheetLayoutTest, TheGridFitsInsideTheMarginsUnderItsHeaderCentred) {
    const struct {
        const char* name;
        Paper paper;
        // True when the grid fits the paper unscaled, which selects the exact check on the scale
        // at the end of the loop.
        bool full_pitch;
    } cases[] = {{"letter", kLetterPaper, false},
                 {"a4", kA4Paper, false},
                 {"a3", kA3Paper, true},
                 {"a4 across", Paper{kA4Paper.height, kA4Paper.width}, false}};
    // Allows for rounding in the sums only; a placement that is off by a visible amount still
    // fails.
    constexpr double kEps = 1e-9;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SheetLayout at = LayOutSheet(c.paper);
        const double right = at.grid_left + kGridWidth * at.scale;
        const double bottom = at.grid_top + kGridHeight * at.scale;
        EXPECT_GE(at.grid_left, kSheetMargin - kEps);
        EXPECT_LE(right, c.paper.width - kSheetMargin + kEps);
        EXPECT_LE(bottom, c.paper.height - kSheetMargin + kEps);
        // The baseline less the font size stands for the top edge of the header text, which must
        // clear the margin as well.
        EXPECT_GE(at.header_baseline - kHeaderFontSize, kSheetMargin - kEps) << "the header too";
        EXPECT_LT(at.header_baseline, at.grid_top);
        EXPECT_NEAR(at.grid_left, c.paper.width - right, kEps) << "centred across";
        // The gap above the header is compared with the gap below the grid. Three points of slack
        // are allowed here, unlike the near exact match across the sheet.
        EXPECT_NEAR(at.header_baseline - kHeaderFontSize - kSheetMargin,
                    c.paper.height - bottom - kSheetMargin, 3)
            << "and, header and grid together, down the sheet";
        if (c.full_pitch) {
            EXPECT_EQ(at.scale, 1.0) << "never enlarged";
        } else {
            EXPECT_LT(at.scale, 1.0);
            // Scaled no more than it must: one way it fills the room between the margins.
            EXPECT_TRUE(std::abs(at.grid_left - kSheetMargin) < 1e-6 ||
                        std::abs(c.paper.height - bottom - kSheetMargin) < 1e-6);
        }
    }
}

TEST(PageHeaderTest, NameLocalTimeAndPageOfPages) {
    plc_test::ScopedEnv tz("TZ", "UTC");
    // The C library may keep the zone it read earlier, so a changed TZ is sure to count only after
    // tzset.
    tzset();
    const PageHeader h = MakePageHeader({.name = "[UMA", .printed = 1700000000}, 2, 5);
    EXPECT_EQ(h.name, "ŠUMA") << "the name in the printer's letters";
    EXPECT_EQ(h.time, "2023-11-14 22:13");
    EXPECT_EQ(h.page, "page 2 of 5");
    {
        // POSIX writes the offset with its sign reversed: CET-1 is one hour ahead of UTC, so 22:13
        // becomes 23:13.
        plc_test::ScopedEnv cet("TZ", "CET-1");
        tzset();
        EXPECT_EQ(MakePageHeader({.name = "A", .printed = 1700000000}, 1, 1).time,
                  "2023-11-14 23:13")
            << "local time";
    }
    tzset();
}

// Renders small pages to files in a temporary folder and reads them back. X and Y convert grid
// cells to pixels on letter paper, so a test that samples through them must render on that paper.
class PageRendererTest : public pc_test::InTempDir {
protected:
    // A page of the given characters: (column, line, byte).
    struct Put {
        int column, line;
        uint8_t byte;
    };
    static PrintedPage Page(std::initializer_list<Put> puts) {
        PrintedPage page;
        for (const Put& p : puts) page.chars[p.line * kPrinterColumns + p.column] = p.byte;
        return page;
    }
    // The rendered PNG of one page, as grey values.
    struct Image {
        // Owned by the Image and released in its destructor. Keep one Image per surface, since a
        // copy would hold the same pointer.
        cairo_surface_t* s;
        ~Image() { cairo_surface_destroy(s); }
        // Rows are a stride apart, which cairo may make wider than the pixels need. Each pixel
        // takes four bytes, and on a grey page one colour channel is enough.
        int grey(int x, int y) const {
            const unsigned char* row =
                cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
            return row[4 * x + 1];  // green of xRGB
        }
        // Darker than half grey counts as ink, so a pixel that a stroke's smoothed edge barely
        // touches does not.
        bool ink(int x, int y) const { return grey(x, y) < 128; }
        PixelSize size() const {
            return {cairo_image_surface_get_width(s), cairo_image_surface_get_height(s)};
        }
    };
    // Writes the page as a one-page job and loads the PNG it produced. The checks are EXPECT
    // because ASSERT cannot be used in a function that returns a value; if no file was written,
    // written.at(0) throws and the test ends there.
    Image Render(const PrintedPage& page, const std::string& stem,
                 const Paper& paper = kLetterPaper) {
        std::string error;
        std::vector<std::string> written;
        EXPECT_TRUE(WritePagesPng({page}, paper, {.name = "PUMPA"}, dir_.path().string(), stem,
                                  &written, &error))
            << error;
        Image img{cairo_image_surface_create_from_png(written.at(0).c_str())};
        EXPECT_EQ(img.size(), PngPageSize(paper));
        return img;
    }
    // The pixel that holds a point of the grid, in cells from its top left corner, on letter.
    static double X(double column) {
        // Fractions address points inside a cell: 10.5 is the middle of column 10. The scale
        // applies to the cell size, not to the grid's own offset, which is already in points on
        // the sheet.
        return (Letter().grid_left + column * kCellWidth * Letter().scale) * kDotsPerPoint;
    }
    static double Y(double line) {
        return (Letter().grid_top + line * kCellHeight * Letter().scale) * kDotsPerPoint;
    }
    static int Px(double at) { return static_cast<int>(at); }
    static const SheetLayout& Letter() {
        static const SheetLayout at = LayOutSheet(kLetterPaper);
        return at;
    }
    // Layout is in points, 72 to the inch, and images are in dots. A letter sheet 8.5 inches wide
    // comes out 1020 dots wide, so there are 120 dots to the inch and 5/3 dots to a point.
    static constexpr double kDotsPerPoint = kPngDotsPerInch / 72.0;
};

TEST_F(PageRendererTest, VerticalBoxLinesRunUnbrokenThroughACellsThreeLines) {
    const Image img = Render(Page({{10, 4, 0xB3},
                                   {10, 5, 0xC5},
                                   {10, 6, 0xB3},  // │ ┼ │
                                   {20, 4, 0xBA},
                                   {20, 5, 0xC7},
                                   {20, 6, 0xBA},    // ║ ╟ ║
                                   {21, 5, 0xC4}}),  // ─
                             "lines");
    // A double line's strokes lie a quarter of a cell either side of its middle.
    const int single = Px(X(10.5)), left = Px(X(20.25)), right = Px(X(20.75));
    for (int y = Px(std::ceil(Y(4))); y < Px(Y(7)); ++y) {
        SCOPED_TRACE(y);
        EXPECT_TRUE(img.ink(single, y));
        EXPECT_TRUE(img.ink(left, y));
        EXPECT_TRUE(img.ink(right, y));
        EXPECT_FALSE(img.ink(Px(X(20.5)), y)) << "the gap of the double line";
        EXPECT_FALSE(img.ink(Px(X(11.5)), y)) << "nothing beside it";
    }
    // The rung wire leaves the rail's right stroke and runs through the next cell.
    const int wire = Px(Y(5.5));
    for (int x = right; x < Px(X(22)); ++x) EXPECT_TRUE(img.ink(x, wire)) << x;
    for (int x = Px(std::ceil(X(10))); x < Px(X(11)); ++x) {
        EXPECT_TRUE(img.ink(x, wire)) << "the cross";
    }
}

TEST_F(PageRendererTest, TheBracketPrintsAsSWithItsCaron) {
    const Image with_caron = Render(Page({{30, 10, '['}}), "caron");
    const Image plain = Render(Page({{30, 10, 'S'}}), "plain");
    int top_of_s = -1, ink_above = 0, differences_below = 0;
    // Starts four pixels above the cell, as the caron may rise out of it. Rows run downwards, so
    // the first ink met is the top of the S.
    for (int y = Px(Y(10)) - 4; y < Px(Y(11)); ++y) {
        for (int x = Px(X(30)); x < Px(X(31)); ++x) {
            if (plain.ink(x, y) && top_of_s < 0) top_of_s = y;
        }
    }
    // Without a top the comparisons below would have no meaning, so the test stops here.
    ASSERT_GT(top_of_s, 0);
    for (int y = Px(Y(10)) - 4; y < Px(Y(11)); ++y) {
        for (int x = Px(X(30)); x < Px(X(31)); ++x) {
            // Rows from one above the top of the S to two below it are left out of both counts,
            // since smoothing where caron and letter meet may differ.
            if (y < top_of_s - 1) ink_above += with_caron.ink(x, y);
            if (y > top_of_s + 2) differences_below += with_caron.ink(x, y) != plain.ink(x, y);
        }
    }
    EXPECT_GT(ink_above, 2) << "a caron over the letter";
    EXPECT_LT(differences_below, 6) << "and below it the same S";
}

TEST_F(PageRendererTest, APngIsThePaperAtTheSameDotsWithInkOnlyInsideTheMargins) {
    PrintedPage solid;  // every cell a full block: the ink is the grid itself
    solid.chars.fill(0xDB);
    const struct {
        const char* name;
        Paper paper;
        PixelSize size;
    } cases[] = {{"letter", kLetterPaper, {1020, 1320}}, {"a4", kA4Paper, {992, 1403}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Image img = Render(solid, c.name, c.paper);
        // Must stop on a mismatch: the loops below read pixels up to c.size, which would run
        // outside a smaller image.
        ASSERT_EQ(img.size(), c.size);
        const SheetLayout at = LayOutSheet(c.paper);
        const int margin = static_cast<int>(kSheetMargin * kDotsPerPoint);
        const int left = Px(at.grid_left * kDotsPerPoint);
        const int top = Px(at.grid_top * kDotsPerPoint);
        const int right = Px((at.grid_left + kGridWidth * at.scale) * kDotsPerPoint);
        const int bottom = Px((at.grid_top + kGridHeight * at.scale) * kDotsPerPoint);
        int stray = 0, header_ink = 0, grid_holes = 0;
        for (int y = 0; y < c.size.height; ++y) {
            for (int x = 0; x < c.size.width; ++x) {
                const bool in_margin = x < margin || y < margin || x >= c.size.width - margin ||
                                       y >= c.size.height - margin;
                // in_grid is drawn in by a pixel and by_grid let out by one. The smoothed pixels
                // on the grid's edge thus fall between the two, and are not counted as holes or,
                // outside the margins, as stray ink.
                const bool in_grid = x > left && x < right - 1 && y > top && y < bottom - 1;
                const bool by_grid = x >= left - 1 && x <= right && y >= top - 1 && y <= bottom;
                // Beside and below the grid must be blank, but above its top only the margins
                // must, because the header stands there.
                if (in_margin || (!by_grid && y > top)) stray += img.ink(x, y);
                if (!in_margin && y < top - 1) header_ink += img.ink(x, y);
                if (in_grid) grid_holes += !img.ink(x, y);
            }
        }
        EXPECT_EQ(stray, 0) << "nothing in the margins, nothing beside the grid";
        EXPECT_EQ(grid_holes, 0);
        EXPECT_GT(header_ink, 200) << "the header line above the grid";
    }
}

TEST_F(PageRendererTest, APdfPageIsThePaperUnderAHeaderWithItsNumber) {
    if (!plc_test::HavePdfToText()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    plc_test::ScopedEnv tz("TZ", "UTC");
    tzset();
    std::string bytes;
    // 2 * 66 + 5 is 137 lines, which fill two pages and put five lines on a third.
    for (int i = 0; i < 2 * 66 + 5; ++i) bytes += "\xb3 line " + std::to_string(i) + "\r\n";
    const auto pages = LayOutPrinterBytes(Bytes(bytes));
    for (const auto& [name, paper] : {std::pair{"letter", kLetterPaper}, {"a4", kA4Paper}}) {
        SCOPED_TRACE(name);
        std::string error;
        const std::string file = std::string(name) + ".pdf";
        ASSERT_TRUE(
            WritePagesPdf(pages, paper, {.name = "PUMPA", .printed = 1700000000}, file, &error))
            << error;
        const auto boxes = plc_test::PdfMediaBoxes(Read(file));
        ASSERT_EQ(boxes.size(), 3u);
        for (const auto& [w, h] : boxes) {
            EXPECT_NEAR(w, paper.width, 0.01);
            EXPECT_NEAR(h, paper.height, 0.01);
        }
        const auto texts = plc_test::PdfPageTexts(file);
        ASSERT_TRUE(texts);
        ASSERT_EQ(texts->size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const std::string& text = (*texts)[i];
            const std::string first = text.substr(0, text.find('\n'));
            const size_t at_name = first.find("PUMPA"), at_time = first.find("2023-11-14 22:13");
            const std::string page = "page " + std::to_string(i + 1) + " of 3";
            ASSERT_NE(at_name, std::string::npos) << first;
            ASSERT_NE(at_time, std::string::npos) << first;
            EXPECT_LT(at_name, at_time) << first;
            // Steps back from the last character that is not a space by the length of the expected
            // text, so trailing blanks from pdftotext do not matter but anything printed after the
            // number does.
            EXPECT_EQ(first.substr(first.find_last_not_of(' ') + 1 - page.size()), page)
                << "the page number ends the header line: " << first;
            EXPECT_NE(text.find("line " + std::to_string(66 * i)), std::string::npos)
                << "under it the page's first line";
        }
    }
    tzset();
}

TEST_F(PageRendererTest, APdfHasOnePagePerPrintedPage) {
    std::string bytes;
    for (int i = 0; i < 2 * 66 + 5; ++i) bytes += "\xb3 line\r\n";
    const auto pages = LayOutPrinterBytes(Bytes(bytes));
    ASSERT_EQ(pages.size(), 3u);
    std::string error;
    ASSERT_TRUE(WritePagesPdf(pages, kLetterPaper, {.name = "PUMPA"}, "out.pdf", &error)) << error;
    const std::string pdf = Read("out.pdf");
    // The word boundary keeps /Type /Pages, the node that lists the pages, out of the count.
    const std::regex page_object("/Type /Page\\b");
    EXPECT_EQ(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page_object), {}), 3);
    // A finished PDF must leave nothing under its pending name.
    EXPECT_FALSE(std::filesystem::exists(PendingName("out.pdf")));
}

}  // namespace
}  // namespace pc
