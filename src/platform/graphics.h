// The BGI-compatible graphics library, with the VGA driver and the stroked "TRIP" font built in
// (both registered from inside the program). Standard meanings of that interface: coordinates
// relative to the viewport, clipping when the viewport asks for it, the current position only
// as far as the program uses it. Images are in the get/put format: a word width-1, a word
// height-1, then per pixel row the four planes' bytes (ceil(width/8) bytes each, plane 0 first).
// Left out: other drivers and fonts, arcs, ellipses, fill patterns other than solid, user line
// patterns other than the dotted one, write modes other than copy and XOR.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "host_ports.h"
#include "vga.h"
#include "video_bios.h"

namespace pc {

namespace bgi {
constexpr int kDetect = 0, kVga = 9, kVgaHi = 2;
constexpr int grOk = 0, grNotDetected = -2, grInvalidDriver = -4, grInvalidFont = -13;
constexpr int kDefaultFont = 0, kTriplexFont = 1;
constexpr int kHorizDir = 0;
constexpr int kLeftText = 0, kCenterText = 1, kRightText = 2;  // horizontal
constexpr int kBottomText = 0, kTopText = 2;                   // vertical (1 = centre)
constexpr int kSolidLine = 0, kDottedLine = 1;
constexpr int kNormWidth = 1, kThickWidth = 3;
constexpr int kEmptyFill = 0, kSolidFill = 1;
constexpr int kCopyPut = 0, kXorPut = 1;
}  // namespace bgi

class Graphics {
public:
    Graphics(Vga& vga, VideoBios& bios, EventLog& log) : vga_(vga), bios_(bios), log_(log) {}

    int register_vga_driver();   // >= 0 on success
    int register_trip_font();    // >= 0 on success (the font's number, 1)
    void init_graph(int& driver, int& mode);  // sets mode 12h, defaults; graph_result() tells
    int graph_result();          // last error, then grOk
    int get_graph_mode() const { return mode_; }
    void set_graph_mode(int mode);  // mode 12h again with the library's defaults
    void close_graph();             // back to the mode before init_graph (text mode 3)

    void set_viewport(int x1, int y1, int x2, int y2, bool clip);
    void clear_viewport();  // the viewport in the background colour, position (0,0)
    void set_colour(int c) { colour_ = c & 15; }
    int get_colour() const { return colour_; }
    void set_bk_colour(int c);  // palette register 0 := the colour's palette entry
    int get_bk_colour() const { return bk_colour_; }
    void set_fill_style(int pattern, int colour);
    void set_line_style(int style, uint16_t pattern, int thickness);
    void set_write_mode(int mode) { write_mode_ = mode; }

    void put_pixel(int x, int y, int c);
    int get_pixel(int x, int y) const;
    void line(int x1, int y1, int x2, int y2);
    void rectangle(int x1, int y1, int x2, int y2);
    void circle(int x, int y, int radius);
    void fill_poly(int n_points, const int* xy);  // xy: n pairs; filled and outlined
    uint32_t image_size(int x1, int y1, int x2, int y2) const;
    void get_image(int x1, int y1, int x2, int y2, uint8_t* buf) const;
    void put_image(int x, int y, const uint8_t* buf, int op);
    void set_palette(int reg, int value);  // EGA palette register

    void set_text_style(int font, int direction, int size);
    void set_text_justify(int horiz, int vert);
    void out_text_xy(int x, int y, std::string_view s);  // logs the text drawn
    int text_width(std::string_view s) const;
    int text_height(std::string_view s) const;

private:
    void plot(int x, int y, int c);  // viewport-relative, clipped as set, write mode applied
    Vga& vga_;
    VideoBios& bios_;
    EventLog& log_;
    int mode_ = bgi::kVgaHi, result_ = bgi::grOk;
    bool driver_registered_ = false, font_registered_ = false, open_ = false;
    int vx1_ = 0, vy1_ = 0, vx2_ = 639, vy2_ = 479;
    bool clip_ = false;
    int colour_ = 15, bk_colour_ = 0, fill_pattern_ = bgi::kSolidFill, fill_colour_ = 15;
    int line_style_ = bgi::kSolidLine, thickness_ = 1;
    uint16_t line_pattern_ = 0xFFFF;
    int write_mode_ = bgi::kCopyPut;
    int font_ = bgi::kDefaultFont, direction_ = bgi::kHorizDir, size_ = 1;
    int h_justify_ = bgi::kLeftText, v_justify_ = bgi::kTopText;
};

}  // namespace pc
