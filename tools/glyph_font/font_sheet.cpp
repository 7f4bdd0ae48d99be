// Draws the built GlyphFont and FrameImages into one PNG for a person to judge: the 256 glyphs
// as a 16 x 16 table, joined ladder pieces as the editor shows them, sample texts in the
// 9-pixel pitch, and the frame round an empty work area in the default colours.
//   font_sheet_tool OUT.png
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "screen/font_data.h"

namespace {

using screen::kFrameImages;
using screen::kGlyphFont;

// An image in memory, row by row, with each pixel packed as 0xRRGGBB.
struct Canvas {
    int w, h;
    std::vector<uint32_t> px;
    Canvas(int width, int height, uint32_t fill) : w(width), h(height), px(width * height, fill) {}
    void Set(int x, int y, uint32_t c) {
        // Points outside the canvas are dropped, so the drawing functions need no clipping of
        // their own.
        if (x >= 0 && y >= 0 && x < w && y < h) px[y * w + x] = c;
    }
    // One font pixel enlarged to s x s canvas pixels, with (x, y) its top left corner.
    void Block(int x, int y, int s, uint32_t c) {
        for (int dy = 0; dy < s; ++dy)
            for (int dx = 0; dx < s; ++dx) Set(x + dx, y + dy, c);
    }
};

// The default colours, 6-bit DAC values scaled to 8 bits.
const uint8_t kPalette[16][3] = {{18, 14, 11}, {15, 11, 8},  {12, 8, 5},   {0, 0, 0},
                                 {8, 8, 8},    {16, 16, 16}, {24, 24, 24}, {32, 32, 32},
                                 {42, 42, 42}, {52, 52, 52}, {63, 63, 63}, {53, 52, 34},
                                 {63, 56, 4},  {27, 26, 8},  {37, 30, 0},  {32, 63, 63}};
uint32_t Colour(int i) {
    // Spreads 0 to 63 over 0 to 255, rounding down: 42 becomes 170 and 32 becomes 129.
    auto c = [](uint8_t v) { return static_cast<uint32_t>(v * 255 / 63); };
    return c(kPalette[i][0]) << 16 | c(kPalette[i][1]) << 8 | c(kPalette[i][2]);
}

void DrawGlyph(Canvas& cv, int x, int y, uint8_t code, int scale, uint32_t colour) {
    for (int r = 0; r < 16; ++r) {
        // A glyph is 16 row bytes with bit 7 the leftmost pixel. Clear bits paint nothing, so the
        // background shows through and glyphs can be laid over each other.
        const uint8_t bits = kGlyphFont[code * 16 + r];
        for (int c = 0; c < 8; ++c) {
            if (bits & (0x80 >> c)) cv.Block(x + c * scale, y + r * scale, scale, colour);
        }
    }
}

void DrawText(Canvas& cv, int x, int y, const std::string& s, int pitch, int scale, uint32_t c) {
    for (unsigned char ch : s) {
        DrawGlyph(cv, x, y, ch, scale, c);
        // The pitch is in font pixels, before scaling: 8 makes line pieces touch, 9 leaves an
        // empty column between letters.
        x += pitch * scale;
    }
}

void DrawFrame(Canvas& cv, int x0, int y0) {
    struct Piece {
        size_t offset;
        int x, y;
    };
    const Piece pieces[4] = {{screen::kFrameTopOffset, 0, 0},
                             {screen::kFrameBottomOffset, 0, 459},
                             {screen::kFrameLeftOffset, 0, 21},
                             {screen::kFrameRightOffset, 619, 21}};
    // The work area is filled first so that any frame piece reaching into it stays on top.
    for (int y = 21; y < 459; ++y)
        for (int x = 21; x < 619; ++x) cv.Set(x0 + x, y0 + y, Colour(0));
    for (const Piece& p : pieces) {
        const uint8_t* img = &kFrameImages[p.offset];
        // The image starts with two 16-bit words, low byte first, holding width and height less
        // one: bytes 0x7F, 0x02 mean 639, a width of 640.
        const int w = (img[0] | img[1] << 8) + 1, h = (img[2] | img[3] << 8) + 1;
        // Rows are padded to whole bytes: 21 pixels take 3.
        const int row_bytes = (w + 7) / 8;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                int colour = 0;
                for (int plane = 0; plane < 4; ++plane) {
                    // Each pixel row is stored as four plane rows in turn, and plane n gives bit n
                    // of the colour. For a width of 21, the pixel x = 10, y = 1 has its plane 2
                    // bit in byte 4 + 6 * 3 + 1 = 23.
                    const uint8_t b = img[4 + (y * 4 + plane) * row_bytes + x / 8];
                    if (b & (0x80 >> (x % 8))) colour |= 1 << plane;
                }
                cv.Set(x0 + p.x + x, y0 + p.y + y, Colour(colour));
            }
        }
    }
}

void DrawGlyphTable(Canvas& cv, int x0, int y0, int scale) {
    // The 4 extra pixels are a gap between cells. At scale 3 a cell is 28 x 52, so the table drawn
    // from y = 10 ends at 878, above the frame at 890.
    const int cw = 8 * scale + 4, ch = 16 * scale + 4;
    const std::string hex = "0123456789ABCDEF";
    for (int i = 0; i < 16; ++i) {
        // The top digit is the low half of the code and the left digit the high half. A digit at
        // scale 2 is 16 x 32 pixels, so 8 and 16 centre it on its column or row.
        DrawText(cv, x0 + 24 + i * cw + cw / 2 - 8, y0, std::string(1, hex[i]), 8, 2, Colour(12));
        DrawText(cv, x0, y0 + 36 + i * ch + ch / 2 - 16, std::string(1, hex[i]), 8, 2, Colour(12));
    }
    for (int code = 0; code < 256; ++code) {
        const int x = x0 + 24 + (code % 16) * cw, y = y0 + 36 + (code / 16) * ch;
        // A black ground of exactly the glyph's box shows where its blank margins end.
        for (int yy = 0; yy < 16 * scale; ++yy)
            for (int xx = 0; xx < 8 * scale; ++xx) cv.Set(x + xx, y + yy, Colour(3));
        DrawGlyph(cv, x, y, code, scale, Colour(10));
    }
}

// A small ladder drawn the way the editor builds its 48 x 48 cells from the pieces, with the
// glyph positions of the cell drawing: a rung with a contact, a closed contact and a coil,
// a parallel branch round the closed contact, and a second rung ending in a negated coil.
void DrawCellGlyphs(Canvas& cv, int x0, int y0, int col, int row, int x, int y, const char* s,
                    int scale) {
    const std::string text(s);
    // x and y are font pixels inside the cell and are scaled together with the cell's origin:
    // column 2, x = 20 at scale 2 lands 232 pixels right of x0. Six glyphs at pitch 8 fill the
    // cell's width of 48.
    DrawText(cv, x0 + (48 * col + x) * scale, y0 + (48 * row + y) * scale, text, 8, scale,
             Colour(15));
}

void DrawLadderSample(Canvas& cv, int x0, int y0, int scale) {
    auto cell = [&](int col, int row, int x, int y, const char* s) {
        DrawCellGlyphs(cv, x0, y0, col, row, x, y, s, scale);
    };
    auto rail = [&](int row) {
        // Three glyphs of 16 rows cover the cell's full height, so the rail runs unbroken into the
        // next row.
        for (int y : {0, 16, 32}) cell(0, row, 32, y, "\x8B");
    };
    auto rung_start = [&](int row, const char* number) {
        cell(0, row, 6, 15, number);
        // The rail piece with its joint starts at x = 32, and the wire glyph after it ends at the
        // cell's right edge, where the next cell's wire begins.
        cell(0, row, 32, 16, "\x8C\x80");
        cell(0, row, 32, 0, "\x8B");
        cell(0, row, 32, 32, "\x8B");
    };
    auto down_branch = [&](int col, int row) {  // 'y'
        cell(col, row, 0, 16, "\x80\x80\x95\x96\x80\x80");
        // The stub reaches the bottom edge at x = 20; the cell below has to continue it at the
        // same x, as the ones in row 1 do.
        cell(col, row, 20, 32, "\x81");
    };
    rung_start(0, "  \xE5");
    cell(1, 0, 0, 16, "\x80\x80\x8D\x8E\x80\x80");
    cell(1, 0, 8, 0, "X001");
    down_branch(2, 0);
    cell(3, 0, 0, 16, "\x80\x80\x8F\x90\x80\x80");
    down_branch(4, 0);
    cell(5, 0, 0, 16, "\x80\x80\x91\x92");
    cell(5, 0, 8, 0, "Y001");
    rail(1);
    // The wire starts at 24 although the corner stands at 20: the two overlap by half a glyph,
    // which leaves no gap because glyphs only add pixels.
    cell(2, 1, 24, 16, "\x80\x80\x80");  // 'O'
    cell(2, 1, 20, 0, "\x81");
    cell(2, 1, 20, 16, "\x83");
    cell(3, 1, 0, 16, "\x80\x80\x8D\x8E\x80\x80");
    cell(4, 1, 0, 16, "\x80\x80\x80");  // 'Q'
    cell(4, 1, 20, 0, "\x81");
    cell(4, 1, 20, 16, "\x82");
    rung_start(2, " \xE5\xE4");
    cell(1, 2, 0, 16, "\x80\x80\x80\x80\x80\x80");
    cell(2, 2, 0, 16, "\x80\x80\x80\x80\x80\x80");  // 'h'
    cell(2, 2, 20, 0, "\x81");
    cell(2, 2, 20, 32, "\x81");
    cell(2, 2, 20, 16, "\x8A");
    cell(3, 2, 24, 16, "\x80\x80\x80");  // 'a'
    cell(3, 2, 20, 16, "\x89");
    cell(3, 2, 20, 0, "\x81");
    cell(3, 2, 20, 32, "\x81");
    cell(4, 2, 0, 16, "\x80\x80\x80");  // 'l'
    cell(4, 2, 20, 16, "\x88");
    cell(4, 2, 20, 0, "\x81");
    cell(4, 2, 20, 32, "\x81");
    cell(5, 2, 0, 16, "\x80\x80\x93\x94");
    // The box drawing and the second set of line pieces, each as a small table.
    const std::vector<std::string> lines = {
        "\xF5\xF8\xFA\xF8\xFD  \xDA\xC4\xC2\xC4\xBF  \xC9\xCD\xD1\xCD\xBB  \xB0\xB1\xB2\xDB",
        "\xF9\xF8\xF7\xF8\xFE  \xC3\xC4\xC5\xC4\xB4  \xCC\xCD\xCE\xCD\xB9  \xDC\xDD\xDE\xDF",
        "\xFC\xF8\xFB\xF8\xF6  \xC0\xC4\xC1\xC4\xD9  \xC8\xCD\xCA\xCD\xBC  \xAF \xAE",
    };
    // The tables start at 160, below the three cell rows that end at 144. A line step of 16 equals
    // the glyph height, so the vertical strokes join.
    for (size_t i = 0; i < lines.size(); ++i) {
        DrawText(cv, x0, y0 + (160 + static_cast<int>(i) * 16) * scale, lines[i], 8, scale,
                 Colour(15));
    }
}

bool WritePng(const Canvas& cv, const char* path) {
    FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // An error inside libpng jumps back to this point, so both structures are made before it and
    // are released here along with the file.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, cv.w, cv.h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // One buffer serves all rows, three bytes a pixel in the order red, green, blue.
    std::vector<uint8_t> row(cv.w * 3);
    for (int y = 0; y < cv.h; ++y) {
        for (int x = 0; x < cv.w; ++x) {
            const uint32_t p = cv.px[y * cv.w + x];
            row[3 * x] = p >> 16;
            row[3 * x + 1] = (p >> 8) & 0xFF;
            row[3 * x + 2] = p & 0xFF;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes the last buffered bytes, so a full disk may show up only here.
    return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: font_sheet_tool OUT.png\n");
        return 1;
    }
    Canvas cv(1340, 1380, Colour(2));
    DrawGlyphTable(cv, 10, 10, 3);
    DrawLadderSample(cv, 680, 46, 2);
    // The first literal is split after the escape because a hex escape takes in every hex digit
    // that follows, and the d of the next word is one. The third to fifth samples together cover
    // all of printable ASCII.
    const std::vector<std::string> samples = {
        "GRE[KA  \xF3"
        "ditor & kompajler  "
        "\xA2"
        "pu{tanje programa",
        "Dijagram postoji! Pritisnite ESC ako `elite",
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ @[\\]^",
        "abcdefghijklmnopqrstuvwxyz `{|}~",
        "0123456789 !\"#$%&'()*+,-./:;<=>?_",
        "\x01 \x14 \x1D \xA0\xA1\xA2\xA3\xA4 \xF0\xF1\xF2\xF3 \xE0\xE1\xE2 \x14ort",
    };
    for (size_t i = 0; i < samples.size(); ++i) {
        DrawText(cv, 680, 460 + static_cast<int>(i) * 36, samples[i], 9, 1, Colour(15));
        DrawText(cv, 680, 680 + static_cast<int>(i) * 36, samples[i], 9, 1, Colour(12));
    }
    DrawFrame(cv, 10, 890);
    if (!WritePng(cv, argv[1])) {
        std::fprintf(stderr, "%s: cannot write\n", argv[1]);
        return 1;
    }
    return 0;
}
