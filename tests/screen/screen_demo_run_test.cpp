// The built screen_demo run as a batch user runs it, under the headless host: its shot must show
// the frame, the shadowed panel and the glyph text in the colours the palette gives them, and its
// log the texts it drew and the beep it sounded.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "screen/font_data.h"
#include "screen/screen_state.h"
#include "support/temp_dir.h"

namespace screen {
namespace {

namespace fs = std::filesystem;

struct Shot {
    int w = 0, h = 0;
    std::vector<uint32_t> rgb;
    uint32_t at(int x, int y) const { return rgb[static_cast<size_t>(y) * w + x]; }
};

Shot ReadShot(const fs::path& p) {
    Shot s;
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, p.c_str())) return s;
    img.format = PNG_FORMAT_RGB;
    std::vector<png_byte> buf(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, buf.data(), 0, nullptr)) return s;
    s.w = static_cast<int>(img.width);
    s.h = static_cast<int>(img.height);
    for (size_t i = 0; i + 2 < buf.size(); i += 3) {
        s.rgb.push_back(uint32_t{buf[i]} << 16 | uint32_t{buf[i + 1]} << 8 | buf[i + 2]);
    }
    return s;
}

// What colour number c looks like on screen once the demo's palette is in: each 6-bit DAC
// channel scaled to 8 bits, rounded.
uint32_t Seen(int c) {
    uint32_t rgb = 0;
    for (uint8_t v : kDefaultPalette16[c]) rgb = rgb << 8 | (v * 255u + 31) / 63;
    return rgb;
}

class ScreenDemoRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::ofstream(dir_ / "keys.txt") << "shot demo Space \"ab\" Enter Space";
        const std::string command = "cd '" + dir_.path().string() +
                                    "' && env PLCDESK_HOST=headless PLCDESK_KEYS=keys.txt " +
                                    "PLCDESK_SHOTS=. PLCDESK_LOG=log.txt '" + PLCDESK_BIN_DIR +
                                    "/screen_demo' >out.txt 2>&1";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), 0) << "the demo ends by its last key, not by the script";
        shot_ = ReadShot(dir_.path() / "demo.png");
        ASSERT_EQ(shot_.w, 640);
        ASSERT_EQ(shot_.h, 480);
        std::ifstream in(dir_ / "log.txt");
        for (std::string l; std::getline(in, l);) log_.push_back(l);
    }

    bool Logged(const std::string& line) const {
        return std::find(log_.begin(), log_.end(), line) != log_.end();
    }

    plc_test::TempDir dir_;
    Shot shot_;
    std::vector<std::string> log_;
};

TEST_F(ScreenDemoRunTest, ShotShowsTheFrameRingsOnEverySide) {
    struct Case {
        int x, y, colour;
        const char* what;
    };
    // Mid-side points at each ring's distance from the edge: top and left lit, bottom and right
    // dark, the face a checkerboard.
    const Case cases[] = {
        {0, 240, 10, "outer bevel, left"}, {639, 240, 4, "outer bevel, right"},
        {320, 0, 10, "outer bevel, top"},  {320, 479, 4, "outer bevel, bottom"},
        {320, 3, 8, "inner bevel, top"},   {320, 476, 5, "inner bevel, bottom"},
        {6, 240, 6, "face, even square"},  {7, 240, 7, "face, odd square"},
        {320, 14, 7, "face edge, even"},   {625, 240, 8, "face edge, odd"},
        {16, 240, 5, "groove, left"},      {623, 240, 9, "groove, right"},
        {320, 17, 4, "groove, top"},       {320, 462, 10, "groove, bottom"},
        {320, 18, 3, "groove line, top"},  {320, 461, 8, "groove line, bottom"},
        {20, 240, 2, "inner edge, left"},  {619, 240, 1, "inner edge, right"},
        {30, 440, 0, "work area"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shot_.at(c.x, c.y), Seen(c.colour)) << c.what << " at " << c.x << "," << c.y;
    }
}

TEST_F(ScreenDemoRunTest, ShotShowsThePanelWithItsShadowAndHeaderStrip) {
    // The panel runs 50,130 .. 310,290, grey fill; its shadow in colour 1 is offset down and
    // right, leaving notches of background at the panel's top right and bottom left.
    struct Case {
        int x, y, colour;
        const char* what;
    };
    const Case cases[] = {
        {52, 132, 5, "header strip"},        {300, 280, 8, "fill"},
        {50, 290, 8, "fill, corner"},        {313, 200, 1, "right shadow"},
        {316, 296, 1, "shadow, far corner"}, {100, 300, 1, "bottom shadow"},
        {313, 136, 0, "notch at top right"}, {52, 295, 0, "notch at bottom left"},
        {317, 200, 0, "beyond the shadow"},  {100, 301, 0, "below the shadow"},
        {313, 138, 1, "right shadow, top"},  {55, 295, 1, "bottom shadow, left"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shot_.at(c.x, c.y), Seen(c.colour)) << c.what << " at " << c.x << "," << c.y;
    }
}

TEST_F(ScreenDemoRunTest, ShotShowsTheGlyphsOfTheTextOverThePanel) {
    // "Editor & kompajler" in colour 3 at 60,160, nine pixels a character: every glyph's set bits
    // in the text colour, its clear bits and the gap column in the panel's grey.
    const std::string text = "Editor & kompajler";
    int inked = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t* glyph = &kGlyphFont[static_cast<uint8_t>(text[i]) * kGlyphHeight];
        const int x0 = 60 + 9 * static_cast<int>(i);
        for (int r = 0; r < kGlyphHeight; ++r) {
            for (int b = 0; b < 9; ++b) {
                const bool on = b < 8 && (glyph[r] >> (7 - b) & 1);
                inked += on;
                ASSERT_EQ(shot_.at(x0 + b, 160 + r), Seen(on ? 3 : 8))
                    << "'" << text[i] << "' row " << r << " column " << b;
            }
        }
    }
    EXPECT_GT(inked, 200) << "the text is drawn, not blank";
}

TEST_F(ScreenDemoRunTest, LogHasTheTextsDrawnAndTheBeep) {
    for (const char* line : {
             "text 220 40 15 \"Screen demo\"",
             "text 135 131 15 \"GLYPH TEXT\"",
             "text 137 133 5 \"GLYPH TEXT\"",
             "text 60 160 3 \"Editor & kompajler\"",
             "text 60 180 3 \"[ta je \\x5Cak ~uo? @aba.\"",
             "text 60 240 3 \"\\xF3ditor  \\xA1elp  \\xE0\\xE1\\xE2 \\x14ort\"",
             "text 388 160 15 \"X001\"",
             "text 36 464 15 \"ab\\xB1\"",
         }) {
        EXPECT_TRUE(Logged(line)) << line;
    }
    std::vector<std::string> sounds;
    for (const std::string& l : log_) {
        if (l.rfind("sound ", 0) == 0) sounds.push_back(l);
    }
    ASSERT_EQ(sounds.size(), 2u);
    long start = 0, stop = 0;
    unsigned hz = 1, off = 1;
    std::istringstream(sounds[0].substr(6)) >> start >> hz;
    std::istringstream(sounds[1].substr(6)) >> stop >> off;
    EXPECT_EQ(hz, 700u);
    EXPECT_EQ(off, 0u);
    EXPECT_EQ(stop - start, 55) << "the click lasts 55 ms of program time";
    ASSERT_FALSE(log_.empty());
    EXPECT_EQ(log_.back(), "exit 0");
}

}  // namespace
}  // namespace screen
