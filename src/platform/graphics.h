// The BGI-compatible graphics library, with the VGA driver and the stroked "TRIP" font built in
// (both registered from inside the program). Standard meanings of that interface: coordinates
// relative to the viewport, clipping when the viewport asks for it (never beyond the screen).
// Images are in the get/put format: a word width-1, a word height-1, then per pixel row the four
// planes' bytes (ceil(width/8) bytes each, plane 0 first, bit 7 the leftmost pixel).
// The background is pixel value 0; set_bk_colour only reprograms palette register 0.
// Left out: other drivers and fonts, the current position and the calls that move it, arcs,
// ellipses, fill patterns other than solid, line styles other than solid and dotted, vertical
// text, write modes other than copy and XOR.
#pragma once
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "host_ports.h"
#include "vga.h"
#include "video_bios.h"

namespace pc {

namespace bgi {
constexpr int kDetect = 0, kVga = 9, kVgaHi = 2;
constexpr int grOk = 0, grNotDetected = -2, grFileNotFound = -3, grInvalidDriver = -4,
              grInvalidMode = -10, grError = -11, grInvalidFont = -13;
constexpr int kMaxColour = 15;
constexpr int kDefaultFont = 0, kTriplexFont = 1;
constexpr int kHorizDir = 0;
constexpr int kLeftText = 0, kCenterText = 1, kRightText = 2;  // horizontal
constexpr int kBottomText = 0, kTopText = 2;                   // vertical (1 = centre)
constexpr int kSolidLine = 0, kDottedLine = 1;
constexpr uint16_t kSolidPattern = 0xFFFF, kDottedPattern = 0xCCCC;
constexpr int kNormWidth = 1, kThickWidth = 3;
constexpr int kEmptyFill = 0, kSolidFill = 1;
constexpr int kCopyPut = 0, kXorPut = 1;
}  // namespace bgi

class Graphics {
public:
    Graphics(Vga& vga, VideoBios& bios, EventLog& log) : vga_(vga), bios_(bios), log_(log) {}

    // --- set-up (graphics.cpp) -------------------------------------------------------------
    int register_vga_driver();  // >= 0 on success
    int register_trip_font();   // >= 0 on success (the font's number, 1)
    // driver kDetect or kVga, mode kVgaHi: mode 12h and the defaults. On failure driver gets
    // the error code: grNotDetected (no VGA), grInvalidDriver, grInvalidMode, grFileNotFound
    // (driver not registered).
    void init_graph(int& driver, int& mode);
    int graph_result();  // last error, then grOk
    int get_graph_mode() const { return mode_; }
    void set_graph_mode(int mode);  // mode 12h again with the library's defaults
    void close_graph();             // back to the mode before init_graph (text mode 3)

    void set_viewport(int x1, int y1, int x2, int y2, bool clip);  // screen coordinates
    void clear_viewport();  // the whole viewport to the background (pixel value 0)
    void set_colour(int c) { colour_ = c & bgi::kMaxColour; }
    int get_colour() const { return colour_; }
    void set_bk_colour(int c);  // palette register 0 := the library's palette entry c
    int get_bk_colour() const { return bk_colour_; }
    void set_fill_style(int pattern, int colour);  // kEmptyFill fills with the background
    void set_line_style(int style, uint16_t pattern, int thickness);  // pattern: user styles
    void set_write_mode(int mode) { write_mode_ = mode == bgi::kXorPut ? mode : bgi::kCopyPut; }
    void set_palette(int reg, int value);  // EGA palette register

    void put_pixel(int x, int y, int c);
    int get_pixel(int x, int y) const;  // 0 off the screen

    // --- shapes (graphics_shapes.cpp) --------------------------------------------------------
    // line and rectangle use line style, thickness and write mode; circle only the thickness.
    void line(int x1, int y1, int x2, int y2);
    void rectangle(int x1, int y1, int x2, int y2);
    void circle(int x, int y, int radius);
    // xy: n pairs. The interior (even-odd) in the fill style, then the outline in the drawing
    // colour and line style.
    void fill_poly(int n_points, const int* xy);

    // --- images (graphics_image.cpp) ---------------------------------------------------------
    uint32_t image_size(int x1, int y1, int x2, int y2) const;  // 4 + rows * 4 planes * bytes
    void get_image(int x1, int y1, int x2, int y2, uint8_t* buf) const;
    void put_image(int x, int y, const uint8_t* buf, int op);  // kCopyPut or kXorPut

    // --- text (graphics_text.cpp) ------------------------------------------------------------
    void set_text_style(int font, int direction, int size);  // size 1..10
    void set_text_justify(int horiz, int vert);
    void out_text_xy(int x, int y, std::string_view s);  // logs the text drawn
    int text_width(std::string_view s) const;
    int text_height(std::string_view s) const;

private:
    void reset_defaults();
    // Screen coordinates from here on.
    bool visible(int x, int y) const;  // on the screen and, when clipping, in the viewport
    void plot(int x, int y, int c, int op);
    void fill_span(int x1, int x2, int y, int c);          // copy mode, clipped
    void fill_box(int x1, int y1, int x2, int y2, int c);  // copy mode, clipped, inclusive
    // The scan-line fill of fill_poly's interior, rows top to bottom.
    void fill_rows(const std::vector<int>& px, const std::vector<int>& py, int top, int bottom,
                   int fill);
    void draw_line(int x1, int y1, int x2, int y2, int c, int op, uint16_t pattern, int thickness);
    // Bresenham from the first end point to the second, both taken: f(x, y, step) per pixel.
    template <class F>
    static void walk_line(int x1, int y1, int x2, int y2, F&& f) {
        const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
        const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
        int err = dx - dy;
        for (int step = 0;; ++step) {
            f(x1, y1, step);
            if (x1 == x2 && y1 == y2) return;
            const int e2 = 2 * err;
            if (e2 > -dy) err -= dy, x1 += sx;
            if (e2 < dx) err += dx, y1 += sy;
        }
    }
    // Straight lines a byte of eight pixels at a time, with the same pixels as draw_line.
    void draw_horizontal(int x1, int x2, int y, int c, int op, uint16_t pattern, int thickness);
    void draw_vertical(int x, int y1, int y2, int c, int op, uint16_t pattern, int thickness);
    struct ClipBox {
        int x1, y1, x2, y2;  // screen coordinates, inclusive
    };
    ClipBox clip_box() const;
    // The four planes' bytes, taken once per drawing call (which counts as a write to them).
    struct Planes {
        uint8_t* plane[4];
    };
    Planes planes();
    // Colour c in write mode op over the planes: per plane the bits the colour sets, and the
    // bits of a painted byte kept beside its mask (all of them under XOR, none when copying).
    struct Brush {
        uint8_t* plane[4];
        uint8_t colour_bits[4];
        uint8_t keep_all;
    };
    Brush brush(int c, int op);  // takes the planes
    // The pixels of mask in video memory byte offset to the brush's colour, or XORed with it.
    // No test per plane or mode: copying, the kept bits and the colour's are disjoint.
    static void paint_byte(const Brush& b, size_t offset, uint8_t mask) {
        const auto keep = static_cast<uint8_t>(~mask | b.keep_all);
        uint8_t* const p0 = b.plane[0] + offset;
        uint8_t* const p1 = b.plane[1] + offset;
        uint8_t* const p2 = b.plane[2] + offset;
        uint8_t* const p3 = b.plane[3] + offset;
        *p0 = static_cast<uint8_t>((*p0 & keep) ^ (mask & b.colour_bits[0]));
        *p1 = static_cast<uint8_t>((*p1 & keep) ^ (mask & b.colour_bits[1]));
        *p2 = static_cast<uint8_t>((*p2 & keep) ^ (mask & b.colour_bits[2]));
        *p3 = static_cast<uint8_t>((*p3 & keep) ^ (mask & b.colour_bits[3]));
    }
    void draw_bitmap_text(int x, int y, std::string_view s);
    void draw_stroke_text(int x, int y, std::string_view s);

    Vga& vga_;
    VideoBios& bios_;
    EventLog& log_;
    int mode_ = bgi::kVgaHi, result_ = bgi::grOk;
    bool driver_registered_ = false, font_registered_ = false, open_ = false;
    uint8_t mode_before_ = 3;
    int vx1_ = 0, vy1_ = 0, vx2_ = kScreenW - 1, vy2_ = kScreenH - 1;
    bool clip_ = true;
    int colour_ = bgi::kMaxColour, bk_colour_ = 0;
    int fill_pattern_ = bgi::kSolidFill, fill_colour_ = bgi::kMaxColour;
    int thickness_ = bgi::kNormWidth;
    uint16_t line_pattern_ = bgi::kSolidPattern;
    int write_mode_ = bgi::kCopyPut;
    int font_ = bgi::kDefaultFont, size_ = 1;
    int h_justify_ = bgi::kLeftText, v_justify_ = bgi::kTopText;
    std::array<uint8_t, 16> palette_{};
};

}  // namespace pc
