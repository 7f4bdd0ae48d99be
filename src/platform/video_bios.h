// INT 10h video services the program calls, on the VGA model. The teletype output is what DOS
// uses to write a string on the text screen. Left out: every service not listed here, video
// pages other than 0, the BIOS data area's copies of the registers.
#pragma once
#include <cstdint>
#include <string_view>

#include "vga.h"

namespace pc {

class VideoBios {
public:
    explicit VideoBios(Vga& vga) : vga_(vga) {}

    void set_mode(uint8_t mode);         // AH=00h (03h text 80x25, 12h 640x480x16); cursor to 0,0
    uint8_t get_mode() const;            // AH=0Fh
    void set_cursor_shape(uint16_t cx);  // AH=01h (2020h hides it)
    // AH=06h/07h: scroll rows r1..r2, columns c1..c2 up/down by lines (0 clears) with attr.
    // In mode 12h a text row is 16 pixel rows and a column 8 pixels (30 rows); attr's low
    // nibble is the colour of the new rows. In text mode new cells are blanks in attr.
    void scroll_up(uint8_t lines, uint8_t attr, int r1, int c1, int r2, int c2);
    void scroll_down(uint8_t lines, uint8_t attr, int r1, int c1, int r2, int c2);
    void set_palette_reg(uint8_t reg, uint8_t value);  // AX=1000h (BL=11h: the overscan)
    void set_overscan(uint8_t value);                  // AX=1001h
    void set_dac_block(int first, int count, const uint8_t* rgb);  // AX=1012h, 3 bytes each
    void get_dac_block(int first, int count, uint8_t* rgb) const;  // AX=1017h
    // AX=1110h: count glyphs of height bytes each (at most 32), from code first.
    void load_user_font(const uint8_t* glyphs, int first, int count, int height);
    // AH=12h BL=30h with AL = 0 (200), 1 (350) or 2 (400 scan lines): AL=12h when a VGA
    // answers, AL unchanged otherwise.
    uint8_t select_scan_lines(uint8_t al);
    // AH=0Eh in text mode: writes bytes at the cursor (CR, LF, BS and BEL act), scrolling the
    // screen up at the bottom; the cells keep their attributes.
    void write_teletype(std::string_view bytes);
    int cursor_row() const { return cursor_row_; }
    int cursor_col() const { return cursor_col_; }

private:
    void scroll(int lines, uint8_t attr, int r1, int c1, int r2, int c2);
    void move_text_rows(int dst_row, int src_row, int c1, int c2);
    void fill_text_row(int row, int c1, int c2, uint8_t attr);
    void move_graphic_rows(int dst_row, int src_row, int c1, int c2);
    void fill_graphic_row(int row, int c1, int c2, uint8_t colour);
    Vga& vga_;
    int cursor_row_ = 0, cursor_col_ = 0;
};

}  // namespace pc
