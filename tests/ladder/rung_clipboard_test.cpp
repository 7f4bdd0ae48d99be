#include "ladder/rung_clipboard.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "diagram/diagram_file.h"
#include "ladder/editor_command_fixture.h"
#include "ladder/rung_clipboard_commands.h"
#include "support/diagram_samples.h"

namespace ladder {
namespace {

using diagram::samples::PutElement;

std::unique_ptr<diagram::Diagram> Empty() {
    auto d = std::make_unique<diagram::Diagram>();
    diagram::NewDiagram(*d);
    return d;
}

void PutCursor(diagram::Diagram& d, int row) {
    d.edit.view_top = std::min(row, diagram::kRows - diagram::kViewRows);
    d.edit.cursor_row = row - d.edit.view_top;
}

void MarkRails(diagram::LadderGrid& g) {
    for (int r = 0; r < diagram::kRows; ++r) diagram::ApplyRailMark(g, r);
}

// Rows top..top+rows-1 joined through column 11 (tee down, crosses, tee up), with `fields`
// field elements spread over them: contacts in columns 1..10, then a coil in column 12.
void BuildRung(diagram::LadderGrid& g, int top, int rows, int fields) {
    for (int i = 0; i < rows; ++i) {
        const int r = top + i;
        g.cell(11, r) = rows == 1       ? diagram::CodeHLine
                        : i == 0        ? diagram::CodeTeeDown
                        : i == rows - 1 ? diagram::CodeTeeUp
                                        : diagram::CodeCross;
        for (int c = 1; c <= 10; ++c) g.cell(c, r) = diagram::CodeHLine;
    }
    for (int i = 0; i < rows && fields > 0; ++i) {
        for (int c : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12}) {
            if (fields == 0) break;
            PutElement(g, c, top + i, c == 12 ? diagram::CodeCoil : diagram::CodeContactNO,
                       "0" + std::to_string(i % 8) + std::to_string(c % 8) + "1",
                       "L" + std::to_string(c));
            --fields;
        }
    }
    MarkRails(g);
}

// Rows 10..14 are one rung: a branch down column 2 from the contact row, a latch block in
// rows 10..11, a counter block in rows 13..14 hung on row 12 through column 3. Rows 9 and 16
// hold one-row rungs whose wire ends point at it without a partner, row 15 a comment.
std::unique_ptr<diagram::Diagram> Network() {
    auto d = Empty();
    diagram::LadderGrid& g = d->grid;
    PutElement(g, 1, 9, diagram::CodeContactNO, "0007", "ALONE");
    g.cell(5, 9) = diagram::CodeCornerDownRight;
    PutElement(g, 12, 9, diagram::CodeCoil, "0100", "");
    PutElement(g, 1, 10, diagram::CodeContactNO, "0001", "START");
    g.cell(2, 10) = diagram::CodeTeeDown;
    PutElement(g, 12, 10, diagram::CodeLatch, "hr01", "DRZI");
    g.cell(2, 11) = diagram::CodeVLine;
    g.cell(12, 11) = diagram::CodeLatchReset;
    g.cell(2, 12) = diagram::CodeCornerUpRight;
    g.cell(3, 12) = diagram::CodeTeeDown;
    PutElement(g, 4, 12, diagram::CodeContactNC, "hr01", "");
    g.cell(3, 13) = diagram::CodeTeeRight;
    PutElement(g, 12, 13, diagram::CodeCounter, "ct02", "0042");
    PutElement(g, 1, 14, diagram::CodeContactNO, "0002", "RESET");
    g.cell(2, 14) = diagram::CodeHLine;
    g.cell(3, 14) = diagram::CodeTeeUp;
    g.cell(12, 14) = diagram::CodeCounterReset;
    diagram::samples::PutComment(g, 15, "komentar", "");
    PutElement(g, 1, 16, diagram::CodeContactNC, "0003", "");
    g.cell(5, 16) = diagram::CodeCornerUpLeft;
    MarkRails(g);
    d->edit.last_used_row = 16;
    return d;
}

// The contents of one row without its row or rung number, so that a pasted row can be compared
// with its source at another place in another diagram.
struct RowImage {
    std::vector<uint8_t> codes, operands, texts;
    bool operator==(const RowImage&) const = default;
};

RowImage ImageOf(const diagram::LadderGrid& g, int row) {
    RowImage im;
    for (int c = 0; c < diagram::kColumns; ++c) im.codes.push_back(g.cell(c, row));
    for (int c = 1; c < diagram::kColumns; ++c) {
        im.operands.insert(im.operands.end(), g.operand(c, row),
                           g.operand(c, row) + diagram::kOperandLen);
        im.texts.insert(im.texts.end(), g.text(c, row), g.text(c, row) + diagram::kTextLen);
    }
    return im;
}

TEST(RungClipboard, LaysOutOneRowWithItsFieldsAndTheEndMark) {
    auto d = Empty();
    PutElement(d->grid, 1, 5, diagram::CodeContactNO, "0001", "START");
    for (int c = 2; c < 12; ++c) d->grid.cell(c, 5) = diagram::CodeHLine;
    PutElement(d->grid, 12, 5, diagram::CodeCoil, "tm03", " 0150 ");
    MarkRails(d->grid);
    RungClipboard clip;

    ASSERT_TRUE(CopyRungRows(d->grid, 5, clip));

    std::string expect =
        "\x01s1"
        "0001START " +
        std::string(10, '{') + "<tm03 0150 \xA5";
    EXPECT_EQ(std::string(clip.bytes.begin(), clip.bytes.begin() + expect.size()), expect);
    EXPECT_TRUE(clip.full);
}

TEST(RungClipboard, CopiesTheRowsJoinedToTheCursorRow) {
    const struct {
        int cursor_row;
        int first, count;
    } cases[] = {
        {10, 10, 5},  // branch, latch and counter rows all hang together
        {14, 10, 5},  // from the bottom row too
        {11, 10, 5},  // a lower block half joins the row above
        {9, 9, 1},    // a link south into a cell without a link north joins nothing
        {15, 15, 1},  // a comment row has no vertical links
        {16, 16, 1},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.cursor_row);
        auto src = Network();
        RungClipboard clip;
        ASSERT_TRUE(CopyRungRows(src->grid, k.cursor_row, clip));
        ASSERT_EQ(clip.RowCount(), k.count);

        auto dst = Empty();
        PutCursor(*dst, 200);
        ASSERT_TRUE(PasteRungRows(*dst, clip));
        for (int i = 0; i < k.count; ++i) {
            EXPECT_EQ(ImageOf(dst->grid, 200 + i), ImageOf(src->grid, k.first + i)) << i;
        }
        // The row below the paste must still be blank. Row 399 of the source serves as the blank
        // pattern, since the network ends at row 16.
        EXPECT_EQ(ImageOf(dst->grid, 200 + k.count), ImageOf(src->grid, 399));
    }
}

TEST(RungClipboard, RefusesARungThatReachesTheWindowEdge) {
    const struct {
        int top, rows;
        bool copied;
    } cases[] = {
        {96, 9, true},     // four rows either side of the cursor row 100
        {92, 9, true},     // its top on the edge, linking only south
        {100, 9, true},    // its bottom on the edge, linking only north
        {91, 10, false},   // a vertical link out of the top edge
        {100, 10, false},  // a vertical link out of the bottom edge
    };
    // The copy looks at most eight rows either way, here rows 92..108. A rung on rows 91..100 has
    // a cross on row 92 that links north out of this window, and one on rows 100..109 has a cross
    // on row 108 that links south out of it.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.top);
        auto d = Empty();
        BuildRung(d->grid, k.top, k.rows, 1);
        RungClipboard clip;
        // The block starts as if an earlier copy of 3 rows had succeeded. A refusal must bring the
        // count to 0 but leave full set, so full alone does not tell whether there are rows to
        // paste.
        clip.full = true;
        clip.bytes[0] = 3;
        EXPECT_EQ(CopyRungRows(d->grid, 100, clip), k.copied);
        EXPECT_EQ(clip.RowCount(), k.copied ? k.rows : 0);
        EXPECT_TRUE(clip.full);
    }
}

TEST(RungClipboard, RefusesARungThatDoesNotFitTheBlock) {
    // A row is 13 codes and 10 bytes per field element; with the count and the end mark,
    // 8 rows with 15 field elements take exactly 256 bytes, 5 rows with 19 take 257.
    const struct {
        int rows, fields;
        bool copied;
    } cases[] = {{8, 15, true}, {5, 19, false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.fields);
        auto d = Empty();
        // The rung starts at the cursor row and has at most 8 rows, so it stays inside the window
        // and size alone decides.
        BuildRung(d->grid, 50, k.rows, k.fields);
        RungClipboard clip;
        EXPECT_EQ(CopyRungRows(d->grid, 50, clip), k.copied);
        EXPECT_EQ(clip.RowCount(), k.copied ? k.rows : 0);
        EXPECT_EQ(clip.full, k.copied);
        if (k.copied) {
            // 1 + 8 * 13 + 15 * 10 + 1 = 256, so the end mark takes the very last byte. The other
            // case needs 1 + 65 + 190 + 1 = 257.
            EXPECT_EQ(clip.bytes[255], kClipboardEndMark);
        }
    }
}

TEST(RungClipboard, RefusedPastesChangeNothing) {
    auto src = Network();
    RungClipboard copied;
    ASSERT_TRUE(CopyRungRows(src->grid, 10, copied));  // 5 rows
    RungClipboard emptied = copied;
    auto too_long = Empty();
    BuildRung(too_long->grid, 0, 12, 0);
    ASSERT_FALSE(CopyRungRows(too_long->grid, 0, emptied));
    const struct {
        const char* what;
        RungClipboard clip;
        int row;
    } cases[] = {
        {"nothing copied yet", RungClipboard{}, 100},
        {"empty after a failed copy", emptied, 101},  // keeps the latch whose lower half is here
        {"past row 399", copied, 396},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        auto d = Network();
        PutElement(d->grid, 12, 100, diagram::CodeLatch, "hr05", "");
        d->grid.cell(12, 101) = diagram::CodeLatchReset;
        d->edit.last_used_row = 101;
        PutCursor(*d, k.row);
        const auto before = std::make_unique<diagram::Diagram>(*d);

        EXPECT_FALSE(PasteRungRows(*d, k.clip));

        EXPECT_EQ(d->grid.cells, before->grid.cells);
        EXPECT_EQ(d->grid.operands, before->grid.operands);
        EXPECT_EQ(d->grid.texts, before->grid.texts);
        EXPECT_EQ(d->edit.last_used_row, 101);
        EXPECT_FALSE(d->edit.modified);
    }
}

TEST(RungClipboard, PasteFillsUpToTheLastRow) {
    auto src = Empty();
    BuildRung(src->grid, 20, 3, 2);
    RungClipboard clip;
    ASSERT_TRUE(CopyRungRows(src->grid, 21, clip));
    auto d = Empty();
    // 397 + 3 = 400, so the last pasted row is row 399 and the paste is just allowed.
    PutCursor(*d, 397);

    ASSERT_TRUE(PasteRungRows(*d, clip));

    for (int i = 0; i < 3; ++i) EXPECT_EQ(ImageOf(d->grid, 397 + i), ImageOf(src->grid, 20 + i));
    EXPECT_EQ(d->edit.last_used_row, 399);
    EXPECT_TRUE(d->edit.modified);
    // Pasting renumbers the rungs as well; row 397 is the first marked row of an otherwise empty
    // diagram.
    EXPECT_EQ(d->grid.rung_numbers[397], 1);
}

TEST(RungClipboard, PasteBlanksBlockHalvesLeftWithoutTheirPartner) {
    auto src = Empty();
    BuildRung(src->grid, 0, 2, 0);
    PutElement(src->grid, 12, 0, diagram::CodeCoil, "0001", "");
    PutElement(src->grid, 12, 1, diagram::CodeCoil, "0002", "");
    PutElement(src->grid, 12, 5, diagram::CodeLatch, "hr03", "X");  // its lower half was erased
    RungClipboard two_coils, lone_latch;
    ASSERT_TRUE(CopyRungRows(src->grid, 0, two_coils));
    ASSERT_TRUE(CopyRungRows(src->grid, 5, lone_latch));

    const struct {
        const char* what;
        const RungClipboard& clip;
        int paste_row;
        std::string column12;  // rows 98..101 afterwards
    } cases[] = {
        {"over the lower half", two_coils, 101, "56 <"},
        {"over the upper half", two_coils, 99, " << "},
        {"an upper half of the same kind", lone_latch, 100, "5634"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        auto d = Empty();
        PutElement(d->grid, 12, 98, diagram::CodeCounter, "ct07", "0001");
        d->grid.cell(12, 99) = diagram::CodeCounterReset;
        PutElement(d->grid, 12, 100, diagram::CodeLatch, "hr05", "OLD");
        d->grid.cell(12, 101) = diagram::CodeLatchReset;
        PutCursor(*d, k.paste_row);

        ASSERT_TRUE(PasteRungRows(*d, k.clip));

        std::string column12;
        for (int r = 98; r <= 101; ++r) {
            column12 += static_cast<char>(d->grid.cell(12, r));
            if (d->grid.cell(12, r) != diagram::CodeBlank) continue;
            EXPECT_EQ(std::string(d->grid.operand(12, r), d->grid.operand(12, r) + 4), "    ");
            EXPECT_EQ(std::string(d->grid.text(12, r), d->grid.text(12, r) + 6), "      ");
        }
        EXPECT_EQ(column12, k.column12);
    }
}

TEST(RungClipboard, PastedBlankCellsHaveBlankFields) {
    auto src = Empty();
    src->grid.cell(1, 0) = diagram::CodeHLine;
    RungClipboard clip;
    ASSERT_TRUE(CopyRungRows(src->grid, 0, clip));
    auto d = Empty();
    PutElement(d->grid, 5, 30, diagram::CodeContactNO, "0017", "OLD");
    PutCursor(*d, 30);

    ASSERT_TRUE(PasteRungRows(*d, clip));

    EXPECT_EQ(ImageOf(d->grid, 30), ImageOf(src->grid, 0));
}

TEST(RungClipboard, PastedRowsAreSavedAtOnce) {
    auto src = Network();
    RungClipboard clip;
    ASSERT_TRUE(CopyRungRows(src->grid, 12, clip));
    auto d = Empty();
    PutCursor(*d, 40);
    ASSERT_TRUE(PasteRungRows(*d, clip));

    ASSERT_FALSE(diagram::FindLastUsedRow(*d));
    auto loaded = Empty();
    ASSERT_EQ(diagram::DecodeDiagram(diagram::EncodeDiagram(*d), *loaded),
              diagram::DecodeStatus::Ok);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ImageOf(loaded->grid, 40 + i), ImageOf(src->grid, 10 + i));
}

class ClipboardCommandTest : public ladder::testing::EditorCommandFixture {
protected:
    RungClipboard clip;
};

TEST_F(ClipboardCommandTest, CopyAndPasteShowTheirOutcome) {
    using ladder::testing::Signal;
    BuildRung(diagram.grid, 2, 3, 4);
    PutCursor(3, 5);
    CopyRung(ed, clip);
    EXPECT_EQ(Signals(), std::vector<Signal>{Signal::SuccessTune});

    PutCursor(5, 9);
    PasteRung(ed, clip);
    EXPECT_EQ(Signals(), std::vector<Signal>{Signal::SuccessTune});
    EXPECT_EQ(diagram.grid.cell(11, 5), diagram::CodeTeeDown);
    const auto shown = ViewPixels();
    EXPECT_EQ(shown, FreshView(true));

    PutCursor(398, 9);
    const auto before = ViewPixels();
    PasteRung(ed, clip);
    EXPECT_EQ(Signals(), std::vector<Signal>{Signal::ErrorSiren});
    EXPECT_EQ(ViewPixels(), before);

    BuildRung(diagram.grid, 40, 20, 0);
    PutCursor(45, 1);
    CopyRung(ed, clip);
    EXPECT_EQ(Signals(), std::vector<Signal>{Signal::ErrorSiren});
    EXPECT_EQ(clip.RowCount(), 0);
}

}  // namespace
}  // namespace ladder
