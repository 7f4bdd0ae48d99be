#include <string>

#include "screen_machine.h"

namespace screen_test {
namespace {

// Where a piece leaves its cell: an arm to the right fills rows 7-8 of column 7 and nothing
// else of that column, an arm up fills columns 3-4 of row 0, and so on. Neighbouring pieces
// then join without a step or a gap.
struct Arms {
    uint8_t code;
    bool up, down, left, right;
};

enum Side { kUp, kDown, kLeft, kRight };

bool EdgeMatches(uint8_t code, Side side, bool arm, int a, int b) {
    for (int i = 0; i < (side == kUp || side == kDown ? 8 : 16); ++i) {
        bool bit;
        switch (side) {
            case kUp:
                bit = GlyphBit(code, 0, i);
                break;
            case kDown:
                bit = GlyphBit(code, 15, i);
                break;
            case kLeft:
                bit = GlyphBit(code, i, 0);
                break;
            default:
                bit = GlyphBit(code, i, 7);
                break;
        }
        if (bit != (arm && (i == a || i == b))) return false;
    }
    return true;
}

TEST(GlyphFont, LadderPiecesJoinAtTheirEdges) {
    const Arms pieces[] = {
        {0x80, 0, 0, 1, 1}, {0x81, 1, 1, 0, 0}, {0x82, 1, 0, 1, 0}, {0x83, 1, 0, 0, 1},
        {0x84, 0, 1, 1, 0}, {0x85, 0, 1, 0, 1}, {0x86, 1, 0, 1, 1}, {0x87, 0, 1, 1, 1},
        {0x88, 1, 1, 1, 0}, {0x89, 1, 1, 0, 1}, {0x8A, 1, 1, 1, 1},
    };
    for (const Arms& p : pieces) {
        SCOPED_TRACE(testing::Message() << std::hex << int(p.code));
        EXPECT_TRUE(EdgeMatches(p.code, kUp, p.up, 3, 4));
        EXPECT_TRUE(EdgeMatches(p.code, kDown, p.down, 3, 4));
        EXPECT_TRUE(EdgeMatches(p.code, kLeft, p.left, 7, 8));
        EXPECT_TRUE(EdgeMatches(p.code, kRight, p.right, 7, 8));
    }
    // Contacts and coils meet the wire only at the side where it comes in; the stroke of the
    // closed forms runs on from the left glyph into the right one.
    for (uint8_t code : {0x8D, 0x8F, 0x91, 0x93})
        EXPECT_TRUE(EdgeMatches(code, kLeft, true, 7, 8)) << int(code);
    for (uint8_t code : {0x8D, 0x91}) EXPECT_TRUE(EdgeMatches(code, kRight, false, 7, 8));
    for (uint8_t code : {0x8E, 0x90}) EXPECT_TRUE(EdgeMatches(code, kRight, true, 7, 8));
    EXPECT_TRUE(EdgeMatches(0x92, kLeft, false, 7, 8) && EdgeMatches(0x92, kRight, false, 7, 8));
    // The line pieces are solid two-pixel lines through the cell.
    for (int c = 0; c < 8; ++c) {
        EXPECT_TRUE(GlyphBit(0x80, 7, c) && GlyphBit(0x80, 8, c));
        EXPECT_FALSE(GlyphBit(0x80, 6, c) || GlyphBit(0x80, 9, c));
    }
    for (int r = 0; r < 16; ++r) {
        EXPECT_TRUE(GlyphBit(0x81, r, 3) && GlyphBit(0x81, r, 4));
        EXPECT_TRUE(GlyphBit(0x8B, r, 3));
        EXPECT_TRUE(GlyphBit(0x8D, r, 4) && GlyphBit(0x8D, r, 5));  // the contact's plates
        EXPECT_TRUE(GlyphBit(0x8E, r, 2) && GlyphBit(0x8E, r, 3));
    }
}

TEST(GlyphFont, BranchPiecesMeetOnTheVerticalWire) {
    // 95h 96h side by side drop a two-pixel line at x 7 | 0, which a vertical piece at x 20 of
    // the cell (its columns 3-4) continues below; 97h 98h do the same upwards.
    for (int r = 7; r < 16; ++r) EXPECT_TRUE(GlyphBit(0x95, r, 7) && GlyphBit(0x96, r, 0)) << r;
    for (int r = 0; r < 9; ++r) EXPECT_TRUE(GlyphBit(0x97, r, 7) && GlyphBit(0x98, r, 0)) << r;
    EXPECT_FALSE(GlyphBit(0x95, 0, 7));
    EXPECT_FALSE(GlyphBit(0x97, 15, 7));
}

TEST(GlyphFont, UnderlinedCapitalsAreTheCapitalWithALine) {
    const std::pair<uint8_t, char> marked[] = {{0x01, 'L'}, {0x14, 'P'}, {0x1D, 'A'}, {0xA0, 'M'},
                                               {0xA1, 'H'}, {0xA2, 'S'}, {0xA3, 'R'}, {0xA4, 'Z'},
                                               {0xF0, 'B'}, {0xF1, 'D'}, {0xF2, 'K'}, {0xF3, 'E'}};
    for (auto [code, letter] : marked) {
        SCOPED_TRACE(letter);
        int extra = 0;
        for (int r = 0; r < 16; ++r) {
            for (int c = 0; c < 8; ++c) {
                if (GlyphBit(letter, r, c)) {
                    EXPECT_TRUE(GlyphBit(code, r, c));
                }
                if (GlyphBit(code, r, c) && !GlyphBit(letter, r, c)) {
                    EXPECT_GE(r, 13);  // below the letter
                    ++extra;
                }
            }
        }
        EXPECT_GE(extra, 6);
    }
}

TEST(GlyphFont, BlankCodesAndDistinctLetters) {
    std::string blank = {'\x00', ' ', '\x9F'};
    for (int c = 0xA5; c <= 0xAD; ++c) blank += static_cast<char>(c);
    for (char c : blank)
        for (int r = 0; r < 16; ++r)
            for (int x = 0; x < 8; ++x) EXPECT_FALSE(GlyphBit(c, r, x)) << int(uint8_t(c));
    // Every printable character and Yugoslav letter has a shape of its own.
    for (int a = 0x21; a <= 0x7F; ++a) {
        for (int b = a + 1; b <= 0x7F; ++b) {
            bool same = true;
            for (int r = 0; r < 16 && same; ++r)
                same = screen::kGlyphFont[a * 16 + r] == screen::kGlyphFont[b * 16 + r];
            EXPECT_FALSE(same) << a << " " << b;
        }
    }
}

}  // namespace
}  // namespace screen_test
