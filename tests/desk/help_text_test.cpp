// A help topic laid out on the text screen and the smooth scroll's state machine.
#include "desk/help/help_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using desk::HelpScroll;
using desk::LoadHelpText;
using desk::ScrollDirection;

std::string Lines(int n, const std::string& line = "red") {
    std::string s;
    for (int i = 0; i < n; ++i) s += line + "\r\n";
    return s;
}

std::span<const uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

std::string RowText(const std::vector<uint8_t>& screen, int row, int n) {
    std::string out;
    for (int c = 0; c < n; ++c) out += static_cast<char>(screen[row * 160 + 2 * c]);
    return out;
}

TEST(HelpText, SmaxLetsTheLastLineReachTheBottomRow) {
    const struct {
        std::string text;
        uint32_t smax;
    } cases[] = {
        {"", 0},
        {Lines(24), 0},                  // the end is on row 24: no scroll
        {Lines(25), 160},                // one line more: one line of scroll
        {Lines(24) + "last", 0},         // a last line without CR LF still counts as row 24
        {Lines(30), 6 * 160},            //
        {Lines(500), (203 - 24) * 160},  // more than the buffer: cut at its last whole line
        {Lines(13, std::string(150, 'x')), 2 * 160},  // a long line wraps onto the next row
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> screen(32768);
        EXPECT_EQ(LoadHelpText(Bytes(c.text), screen), c.smax) << c.text.size();
    }
}

TEST(HelpText, CrTabAndWAreLaidOutAndOtherBytesShownInWhite) {
    std::vector<uint8_t> screen(32768, 0xAA);
    const std::string text = "a\tb\r\nWc\r\n\x9D";
    LoadHelpText(Bytes(text), screen);
    EXPECT_EQ(RowText(screen, 0, 11), "a        b" + std::string(1, '\0'));
    EXPECT_EQ(RowText(screen, 1, 6), std::string("    c") + '\0');
    EXPECT_EQ(screen[2 * 160], 0x9D);
    for (size_t i = 1; i < screen.size(); i += 2) ASSERT_EQ(screen[i], 0x0F) << i;
}

// The buffer is exactly the text screen: the sanitizer sees any write or read past it.
TEST(HelpText, NoWritePastTheBufferNorReadPastTheText) {
    std::vector<uint8_t> screen(32768);
    const std::string cr_last = "abc\r";
    EXPECT_EQ(LoadHelpText(Bytes(cr_last), screen), 0u);
    const std::string flood(60000, 'x');
    EXPECT_EQ(LoadHelpText(Bytes(flood), screen), (203 - 24) * 160u);
    EXPECT_EQ(screen[32638], 'x');  // the last cell of the last whole line
    EXPECT_EQ(screen[32640], 0);    // the part line after it stays clear
    const std::string tabs(10000, '\t');
    LoadHelpText(Bytes(tabs), screen);
    const std::string crs(70000, '\r');
    EXPECT_EQ(LoadHelpText(Bytes(crs), screen), (203 - 24) * 160u);
}

HelpScroll At(uint32_t start, int fine, ScrollDirection d = ScrollDirection::kStill) {
    HelpScroll s;
    s.start = start;
    s.fine = fine;
    s.direction = d;
    s.start_max = 10 * 160;
    return s;
}

TEST(HelpScrollTest, PgDnFromFineFourteenGoesToTheNextLine) {
    HelpScroll s = At(160, 14);
    desk::SteerHelpScroll(s, screen::KeyPgDn);
    desk::MoveHelpScroll(s);
    EXPECT_EQ(s.start, 320u);
    EXPECT_EQ(s.fine, 0);
    EXPECT_EQ(s.step, 4);
    EXPECT_EQ(s.direction, ScrollDirection::kDown);
}

TEST(HelpScrollTest, DownKeepsGoingUpStopsItAndASecondUpScrollsUp) {
    HelpScroll s = At(320, 0);
    desk::SteerHelpScroll(s, screen::KeyDown);
    desk::MoveHelpScroll(s);
    desk::SteerHelpScroll(s, screen::KeyDown);
    desk::MoveHelpScroll(s);
    EXPECT_EQ(s.direction, ScrollDirection::kDown);
    EXPECT_EQ(s.fine, 2);
    desk::SteerHelpScroll(s, screen::KeyUp);
    desk::MoveHelpScroll(s);
    EXPECT_EQ(s.direction, ScrollDirection::kStill);
    EXPECT_EQ(s.fine, 2);
    desk::SteerHelpScroll(s, screen::KeyUp);
    for (int i = 0; i < 3; ++i) desk::MoveHelpScroll(s);
    EXPECT_EQ(s.start, 160u);
    EXPECT_EQ(s.fine, 15);
}

TEST(HelpScrollTest, TheEndsStopTheScrollWhereTheyAre) {
    HelpScroll s = At(9 * 160, 15, ScrollDirection::kDown);
    desk::MoveHelpScroll(s);
    EXPECT_EQ(s.start, s.start_max);
    EXPECT_EQ(s.fine, 0);
    EXPECT_EQ(s.direction, ScrollDirection::kStill);
    desk::MoveHelpScroll(s);
    EXPECT_EQ(s.start, s.start_max);

    s = At(0, 3, ScrollDirection::kUp);
    s.step = 4;
    desk::MoveHelpScroll(s);
    EXPECT_EQ(s.start, 0u);
    EXPECT_EQ(s.fine, 0);
    EXPECT_EQ(s.direction, ScrollDirection::kStill);

    s = At(480, 7, ScrollDirection::kDown);
    desk::SteerHelpScroll(s, screen::KeyEnd);
    EXPECT_EQ(s.start, s.start_max);
    EXPECT_EQ(s.fine, 0);
    desk::SteerHelpScroll(s, screen::KeyHomePolled);
    EXPECT_EQ(s.start, 0u);
    EXPECT_EQ(s.direction, ScrollDirection::kStill);
}

}  // namespace
