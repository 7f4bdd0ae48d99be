// The simulator's menu as the headless host shows it: its lines in the stroked font, and the
// marks of the Yugoslav letters, glyphs drawn at fixed places, over the letters they belong to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "platform/graphics.h"
#include "screen/font_data.h"
#include "sim/sim_colours.h"
#include "sim_screen_run.h"
#include "support/quiet_ports.h"

namespace sim_test {
namespace {

struct Box {
    int x1 = pc::kScreenW, y1 = pc::kScreenH, x2 = -1, y2 = -1;
    void add(int x, int y) {
        x1 = std::min(x1, x), y1 = std::min(y1, y), x2 = std::max(x2, x), y2 = std::max(y2, y);
    }
    bool empty() const { return x2 < x1; }
    int centre_x2() const { return x1 + x2; }  // twice the centre, to stay in whole pixels
};

// A screen of its own on which stroked text is drawn alone, to see where its letters fall.
class Scratch {
public:
    explicit Scratch(int size) {
        gfx_.register_vga_driver();
        gfx_.register_trip_font();
        int driver = pc::bgi::kVga, mode = pc::bgi::kVgaHi;
        gfx_.init_graph(driver, mode);
        gfx_.set_text_style(pc::bgi::kTriplexFont, pc::bgi::kHorizDir, size);
    }
    // Draws s with its top left at (x, y) on a clear screen.
    void draw(int x, int y, std::string_view s) {
        gfx_.clear_viewport();
        gfx_.out_text_xy(x, y, s);
    }
    int width(std::string_view s) const { return gfx_.text_width(s); }
    bool lit(int x, int y) const { return vga_.pixel(x, y) != 0; }
    Box ink(int row = -1) const {
        Box b;
        for (int y = 0; y < pc::kScreenH; ++y)
            for (int x = 0; x < pc::kScreenW; ++x)
                if ((row < 0 || y == row) && lit(x, y)) b.add(x, y);
        return b;
    }

private:
    plc_test::QuietPorts ports_;
    pc::Vga vga_{ports_};
    pc::VideoBios bios_{vga_};
    pc::Graphics gfx_{vga_, bios_, ports_};
};

Box GlyphInk(int x, int y, uint8_t code) {
    Box b;
    for (int r = 0; r < screen::kGlyphHeight; ++r)
        for (int c = 0; c < 8; ++c)
            if (screen::kGlyphFont[code * screen::kGlyphHeight + r] & (0x80 >> c))
                b.add(x + c, y + r);
    return b;
}

class SimMenuMarksTest : public SimScreenTest {
protected:
    std::optional<LoggedText> Logged(std::string_view bytes) const {
        const std::vector<LoggedText> found = TextsOf(bytes);
        if (found.size() != 1) return std::nullopt;
        return found[0];
    }
};

TEST_F(SimMenuMarksTest, MarksSitOnTheirLettersOfTheStrokedLines) {
    struct Case {
        const char* mark;
        const char* line;
        int size;
        size_t letter;  // index in the line
        bool bar;       // a bar across the letter's stem rather than a caron above it
    };
    const Case cases[] = {
        {"\x08", "- SIMULACIJA IZVRSENJA PROGRAMA -", 3, 17, false},
        {"\xEE", "F12 - Zadavanje pocetnih ON stanja", 2, 18, false},
        {"\xE3", "F8 - Odreden broj prolaza", 2, 9, true},
    };
    sketch.Row(0, "1:0001 > <:0100");
    ASSERT_EQ(Run(""), 2);  // the script ends in the menu

    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::optional<LoggedText> line = Logged(c.line), mark = Logged(c.mark);
        ASSERT_TRUE(line && mark);
        Scratch scratch(c.size);

        // The menu drew the line in the stroked font at this size: its every stroke is there.
        scratch.draw(line->x, line->y, c.line);
        for (int y = 0; y < pc::kScreenH; ++y)
            for (int x = 0; x < pc::kScreenW; ++x)
                if (scratch.lit(x, y)) {
                    ASSERT_EQ(machine().vga.pixel(x, y), sim::kTextColour);
                }

        const std::string_view text = c.line;
        scratch.draw(line->x + scratch.width(text.substr(0, c.letter)), line->y,
                     text.substr(c.letter, 1));
        const Box letter = scratch.ink();
        const Box m = GlyphInk(mark->x, mark->y, static_cast<uint8_t>(c.mark[0]));
        if (c.bar) {
            const Box stem = scratch.ink(m.y1);
            ASSERT_FALSE(stem.empty()) << "the bar's row is above the letter";
            // On that row the letter is its stem alone, and the bar reaches past it both ways.
            EXPECT_LT(m.x1, stem.x1);
            EXPECT_GT(m.x2, stem.x2);
        } else {
            EXPECT_LE(std::abs(m.centre_x2() - letter.centre_x2()), 4) << "centred within 2";
            EXPECT_GE(letter.y1 - m.y2, 1) << "above the letter";
            EXPECT_LE(letter.y1 - m.y2, 3) << "close above it";
        }
    }
}

}  // namespace
}  // namespace sim_test
