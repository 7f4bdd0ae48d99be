// The help texts shipped in plc.h51, laid out as the help shows them on its 80-column text
// screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "auxfile/aux_data_file.h"
#include "screen/font_data.h"
#include "screen/screen_state.h"
#include "support/aux_test_dir.h"

namespace auxfile {
namespace {

// The help's layout rules: CR LF ends a line, TAB is 8 blanks and 'W' 4 blanks.
struct ShownText {
    std::vector<std::string> lines;
    std::vector<std::string> faults;
};

ShownText Lay(const std::string& text) {
    ShownText shown;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            if (i + 1 == text.size() || text[i + 1] != '\n') shown.faults.push_back("CR alone");
            shown.lines.push_back(line);
            line.clear();
            ++i;
        } else if (c == '\t') {
            line.append(8, ' ');
        } else if (c == 'W') {
            line.append(4, ' ');
        } else {
            line.push_back(c);
        }
    }
    if (!line.empty()) shown.lines.push_back(line);
    return shown;
}

// Bytes whose glyph shows something: printable ASCII and the Yugoslav letters at their codes,
// the arrows and the code page 437 box pieces the font shares (CBh is a ladder piece).
bool VisibleGlyphCode(uint8_t b) {
    return (b >= 0x20 && b <= 0x7E) || (b >= 0x18 && b <= 0x1B) ||
           (b >= 0xB0 && b <= 0xDF && b != 0xCB);
}

bool GlyphHasPixels(uint8_t b) {
    const auto* glyph = &screen::kGlyphFont[b * screen::kGlyphHeight];
    return std::any_of(glyph, glyph + screen::kGlyphHeight, [](uint8_t row) { return row != 0; });
}

class HelpTexts : public ::testing::Test {
protected:
    void SetUp() override {
        aux_.aux_path = dir_ / "plc.h51";
        aux_test::WriteBytes(aux_.aux_path, aux_test::ReadBytes(aux_test::kBuiltAuxFile));
        std::vector<uint8_t> scratch(screen::kWorkBufferSize);
        ASSERT_EQ(IndexAuxFile(aux_, file_, scratch), auxfile::AuxStatus::kOk);
        ASSERT_EQ(OpenAuxFile(aux_, file_), auxfile::AuxStatus::kOk);
        for (int k = 1; k <= auxfile::aux::kHelpTopics; ++k) {
            uint32_t length = 0;
            ASSERT_EQ(ReadHelpText(aux_, file_, k, scratch, &length), auxfile::AuxStatus::kOk);
            texts_.emplace_back(scratch.begin(), scratch.begin() + length);
        }
        ASSERT_EQ(auxfile::CloseAuxFile(file_), auxfile::AuxStatus::kOk);
    }

    plc_test::TempDir dir_;
    auxfile::AuxData aux_;
    pc::DosFile file_;
    std::vector<std::string> texts_;
};

TEST_F(HelpTexts, LinesFitTheScreenAndShowOnlyDrawnGlyphs) {
    for (size_t k = 0; k < texts_.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "topic " << k + 1);
        const ShownText shown = Lay(texts_[k]);
        EXPECT_TRUE(shown.faults.empty());
        ASSERT_FALSE(shown.lines.empty());
        for (size_t n = 0; n < shown.lines.size(); ++n) {
            const std::string& line = shown.lines[n];
            EXPECT_LE(line.size(), 80u) << "line " << n + 1 << ": " << line;
            for (char ch : line) {
                const auto b = static_cast<uint8_t>(ch);
                EXPECT_TRUE(VisibleGlyphCode(b)) << "line " << n + 1 << " byte " << int(b);
                if (b != ' ') {
                    EXPECT_TRUE(GlyphHasPixels(b)) << "byte " << int(b);
                }
            }
        }
    }
}

TEST_F(HelpTexts, OnlyTopicsOneAndFiveScroll) {
    // The topic menu offers scrolling for topics 1 and 5; the text screen holds 204 lines.
    for (size_t k = 0; k < texts_.size(); ++k) {
        const size_t lines = Lay(texts_[k]).lines.size();
        const bool scrolls = k == 0 || k == 4;
        EXPECT_LE(lines, scrolls ? 204u : 24u) << "topic " << k + 1;
        if (scrolls) {
            EXPECT_GT(lines, 24u) << "topic " << k + 1;
        }
    }
}

}  // namespace
}  // namespace auxfile
