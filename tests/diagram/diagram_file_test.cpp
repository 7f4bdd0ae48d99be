/*
 * Pins down the byte format of a diagram file by encoding sample diagrams and decoding good and
 * damaged bytes. Rows are stored one after another from column 1, a code followed by its fields if
 * it has them, and a trailer with the cursor and view position ends the file. The rail column and
 * the rung numbers are not stored but rebuilt on loading. A refused file must leave the empty
 * diagram, whatever was there before.
 */
#include "diagram/diagram_file.h"

#include <gtest/gtest.h>

#include <string>

#include "support/diagram_samples.h"

namespace diagram {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes ToBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Fills with blanks up to n characters, and would also cut a longer string to n.
std::string Pad(std::string s, size_t n) {
    s.resize(n, ' ');
    return s;
}

// Leaves out rung numbers, names and the modified flag, so a test that cares about those checks
// them itself.
void ExpectSameDiagram(const diagram::Diagram& a, const diagram::Diagram& b) {
    EXPECT_TRUE(a.grid.cells == b.grid.cells);
    EXPECT_TRUE(a.grid.operands == b.grid.operands);
    EXPECT_TRUE(a.grid.texts == b.grid.texts);
    for (int k = 0; k < diagram::kCommentLines; ++k) {
        EXPECT_TRUE(std::equal(a.grid.comments[k].begin(),
                               a.grid.comments[k].begin() + diagram::kRows * diagram::kCommentLen,
                               b.grid.comments[k].begin()));
    }
    EXPECT_EQ(a.edit.last_used_row, b.edit.last_used_row);
    EXPECT_EQ(a.edit.cursor_col, b.edit.cursor_col);
    EXPECT_EQ(a.edit.cursor_row, b.edit.cursor_row);
    EXPECT_EQ(a.edit.view_top, b.edit.view_top);
}

TEST(DiagramFile, EncodesTheExactLayout) {
    auto d = samples::Mixed();
    // A code with fields takes 11 bytes: the code, four characters of operand and six of text. Row
    // 0 is thus 11 + 10 wires + 11 = 32 bytes. The comment row is one code and three lines of 71,
    // 214 bytes. The trailer holds the mark, column 12, row 3 and the view top with its low byte
    // first: 02 01 is 0x0102, or 258.
    const std::string expected = "10001START " + std::string(10, '{') + "<tm03 0150 " +  // row 0
                                 "\xFE" + Pad("Motor pumpe", 71) + Pad("", 71) +
                                 Pad("kraj", 71) +                                        // row 1
                                 "0hr07      y" + std::string(9, ' ') + "3hr01DRZI  " +   // row 2
                                 " O" + std::string(9, ' ') + "4" +                       // row 3
                                 "  D0100      " + std::string(8, ' ') + "5ct020042  " +  // row 4
                                 std::string(11, ' ') + "6" +                             // row 5
                                 std::string("!\x0C\x03\x02\x01", 5);                     // trailer
    EXPECT_EQ(diagram::EncodeDiagram(*d), ToBytes(expected));
}

TEST(DiagramFile, SaveLoadSaveGivesTheSameBytesAndDiagram) {
    for (auto make : {samples::Mixed, samples::Full}) {
        auto original = make();
        // The load works out rail marks and rung numbers afresh, so the sample needs them too
        // before the two can be compared.
        diagram::RailMarksAfterLoad(*original);
        diagram::NumberRungs(original->grid);
        const Bytes bytes = diagram::EncodeDiagram(*original);

        auto loaded = std::make_unique<diagram::Diagram>();
        loaded->edit.modified = true;
        ASSERT_EQ(diagram::DecodeDiagram(bytes, *loaded), diagram::DecodeStatus::Ok);
        ExpectSameDiagram(*original, *loaded);
        EXPECT_TRUE(original->grid.rung_numbers == loaded->grid.rung_numbers);
        EXPECT_FALSE(loaded->edit.modified);
        EXPECT_EQ(diagram::EncodeDiagram(*loaded), bytes);
    }
}

TEST(DiagramFile, LoadRebuildsRailMarksAndRungNumbers) {
    auto d = samples::Mixed();
    auto loaded = std::make_unique<diagram::Diagram>();
    ASSERT_EQ(diagram::DecodeDiagram(diagram::EncodeDiagram(*d), *loaded),
              diagram::DecodeStatus::Ok);
    // Rungs start at rows 0 and 2. The comment in row 1 starts none and takes no number, so row 2
    // has number 2.
    const uint8_t rail[] = {'s', 'd', 's', 'd', 'd', 'd', 'd'};
    for (int row = 0; row < 7; ++row) EXPECT_EQ(loaded->grid.cell(0, row), rail[row]) << row;
    EXPECT_EQ(loaded->grid.rung_numbers[0], 1);
    EXPECT_EQ(loaded->grid.rung_numbers[2], 2);
    // The whole comment row is rebuilt from its one stored code.
    for (int c = 1; c < diagram::kColumns; ++c)
        EXPECT_EQ(loaded->grid.cell(c, 1), diagram::CodeComment);
}

TEST(DiagramFile, FieldsOfCellsWithoutOperandAreNotKept) {
    auto d = samples::Mixed();
    // Column 5 of row 0 is a wire and column 12 of row 3 a lower block half. Neither code has
    // fields in the file, so both entries come back blank.
    diagram::SetText(d->grid, 5, 0, "WIRE");  // a label typed on a wire
    diagram::SetOperand(d->grid, 12, 3, "hr01");
    auto loaded = std::make_unique<diagram::Diagram>();
    ASSERT_EQ(diagram::DecodeDiagram(diagram::EncodeDiagram(*d), *loaded),
              diagram::DecodeStatus::Ok);
    EXPECT_EQ(loaded->grid.text(5, 0)[0], ' ');
    EXPECT_EQ(loaded->grid.operand(12, 3)[0], ' ');
}

TEST(DiagramFile, TrailerAloneLoadsAsEmptyDiagram) {
    auto d = std::make_unique<diagram::Diagram>();
    // The length is given because the string ends in a zero byte, which would otherwise be lost.
    // The bytes 10 00 are a view top of 16.
    ASSERT_EQ(diagram::DecodeDiagram(ToBytes(std::string("!\x05\x02\x10\x00", 5)), *d),
              diagram::DecodeStatus::Ok);
    EXPECT_EQ(d->edit.last_used_row, 0);
    EXPECT_EQ(d->edit.cursor_col, 5);
    EXPECT_EQ(d->edit.cursor_row, 2);
    EXPECT_EQ(d->edit.view_top, 16);
    EXPECT_TRUE(diagram::FindLastUsedRow(*d));
    EXPECT_EQ(d->grid.cell(0, 0), diagram::CodeRail);
}

TEST(DiagramFile, FourHundredRowsNeedTheMarkRightAfter) {
    auto d = std::make_unique<diagram::Diagram>();
    diagram::NewDiagram(*d);
    d->edit.last_used_row = diagram::kRows - 1;
    d->grid.cell(12, diagram::kRows - 1) = diagram::CodeCoilNot;
    Bytes bytes = diagram::EncodeDiagram(*d);
    // 400 rows of 12 codes, 10 bytes for the fields of the one coil and the trailer of 5 make 4815
    // bytes.
    ASSERT_EQ(bytes.size(), size_t{diagram::kRows} * 12 + 10 + diagram::kTrailerBytes);

    auto loaded = std::make_unique<diagram::Diagram>();
    ASSERT_EQ(diagram::DecodeDiagram(bytes, *loaded), diagram::DecodeStatus::Ok);
    EXPECT_EQ(loaded->edit.last_used_row, diagram::kRows - 1);
    EXPECT_EQ(loaded->grid.cell(12, diagram::kRows - 1), diagram::CodeCoilNot);

    bytes[bytes.size() - diagram::kTrailerBytes] = ' ';  // a 401st row instead of the mark
    EXPECT_EQ(diagram::DecodeDiagram(bytes, *loaded), diagram::DecodeStatus::NoMarkAfterRow399);
}

// A valid file with one change each; every change must be refused and leave the empty diagram.
TEST(DiagramFile, BadFilesAreRefusedAndLeaveTheEmptyDiagram) {
    const Bytes good = diagram::EncodeDiagram(*samples::Mixed());
    const size_t trailer = good.size() - diagram::kTrailerBytes;
    // Rows 0 and 1 take 32 and 214 bytes, so row 2 starts at 246. Its first contact fills 11
    // bytes, which puts column 2 at row2 + 11 and column 12 at row2 + 21.
    const size_t row2 = 32 + 214;
    struct Case {
        const char* what;
        size_t at;
        std::string bytes;  // replaces from `at` to the end when `cut`, else overwrites
        bool cut;
        // Each limit is passed by one: columns run from 1 to 12 and cursor rows from 0 to 7. The
        // view top bytes 89 01 are 0x0189, or 393, and eight rows from there would need a row 400,
        // while the last is 399.
        diagram::DecodeStatus status;
    } cases[] = {
        {"rail code in a file", 12, "d", false, diagram::DecodeStatus::BadCode},
        {"unknown code", row2 + 13, "Z", false, diagram::DecodeStatus::BadCode},
        {"control byte", 0, "\x1A", false, diagram::DecodeStatus::BadCode},
        {"mark in column 2", 11, "!", false, diagram::DecodeStatus::MarkNotInColumn1},
        {"mark in column 12", row2 + 21, "!", false, diagram::DecodeStatus::MarkNotInColumn1},
        {"comment in column 2", row2 + 11, "\xFE", false,
         diagram::DecodeStatus::CommentNotInColumn1},
        {"end inside the fields", 5, "", true, diagram::DecodeStatus::Truncated},
        {"end inside a comment", 32 + 100, "", true, diagram::DecodeStatus::Truncated},
        {"end before the mark", trailer, "", true, diagram::DecodeStatus::Truncated},
        {"end inside the trailer", trailer + 3, "", true, diagram::DecodeStatus::Truncated},
        {"cursor column 0", trailer + 1, std::string(1, 0), false,
         diagram::DecodeStatus::BadTrailer},
        {"cursor column 13", trailer + 1, "\x0D", false, diagram::DecodeStatus::BadTrailer},
        {"cursor row 8", trailer + 2, "\x08", false, diagram::DecodeStatus::BadTrailer},
        {"view top 393", trailer + 3, std::string("\x89\x01", 2), false,
         diagram::DecodeStatus::BadTrailer},
        {"view top high byte", trailer + 3, std::string("\x00\x80", 2), false,
         diagram::DecodeStatus::BadTrailer},
        {"byte after the trailer", good.size(), " ", true,
         diagram::DecodeStatus::BytesAfterTrailer},
        {"CR LF after the trailer", good.size(), "\r\n", true,
         diagram::DecodeStatus::BytesAfterTrailer},
    };
    for (const Case& c : cases) {
        Bytes bad = good;
        // For the cases that add bytes, `at` is the full size, so the cut removes nothing and the
        // loop below appends.
        if (c.cut) bad.resize(c.at);
        for (size_t i = 0; i < c.bytes.size(); ++i) {
            if (c.at + i < bad.size()) {
                bad[c.at + i] = uint8_t(c.bytes[i]);
            } else {
                bad.push_back(uint8_t(c.bytes[i]));
            }
        }
        // The target starts as a filled, modified and named diagram, so a decoder that refused the
        // file but left the old contents would fail here.
        auto d = samples::Mixed();
        d->edit.modified = true;
        d->edit.diagram_name = "ALT     ";
        EXPECT_EQ(diagram::DecodeDiagram(bad, *d), c.status) << c.what;
        auto empty = std::make_unique<diagram::Diagram>();
        diagram::NewDiagram(*empty);
        ExpectSameDiagram(*d, *empty);
        EXPECT_FALSE(d->edit.modified) << c.what;
        EXPECT_EQ(d->edit.diagram_name, "noname##") << c.what;
    }
}

TEST(DiagramFile, EveryTruncationIsRefused) {
    const Bytes good = diagram::EncodeDiagram(*samples::Mixed());
    auto d = std::make_unique<diagram::Diagram>();
    // Starts with no bytes at all and stops one short of the whole file, so even a trailer lacking
    // its last byte is refused.
    for (size_t n = 0; n < good.size(); ++n) {
        EXPECT_NE(diagram::DecodeDiagram(std::span(good.data(), n), *d), diagram::DecodeStatus::Ok)
            << n;
    }
}

TEST(DiagramFile, EndOfFileByteEndsTheFile) {
    Bytes bytes = diagram::EncodeDiagram(*samples::Mixed());
    bytes.push_back(diagram::kEndOfFileMark);
    // After the end-of-file mark anything may follow, even another '!'. Without that mark, a
    // single blank after the trailer is refused.
    for (char junk : {'\x1A', 'x', '!'}) bytes.push_back(uint8_t(junk));
    auto d = std::make_unique<diagram::Diagram>();
    EXPECT_EQ(diagram::DecodeDiagram(bytes, *d), diagram::DecodeStatus::Ok);
    EXPECT_EQ(d->edit.last_used_row, 5);
}

}  // namespace
}  // namespace diagram
