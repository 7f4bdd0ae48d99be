// INT 10h video services the program calls. Left out: every service not listed here.
#pragma once
#include <cstdint>

#include "vga.h"

namespace pc {

class VideoBios {
public:
    explicit VideoBios(Vga& vga) : vga_(vga) {}

    void set_mode(uint8_t mode);  // AH=00h (03h text 80x25, 12h 640x480x16)
    uint8_t get_mode() const;     // AH=0Fh
    void set_cursor_shape(uint16_t cx);  // AH=01h (2020h hides it)
    // AH=06h/07h: scroll rows r1..r2, columns c1..c2 up/down by lines (0 clears) with attr.
    // In mode 12h a text row is 16 pixel rows and a column 8 pixels; attr's low nibble is the
    // colour of the new rows (the background nibble in text mode).
    void scroll_up(uint8_t lines, uint8_t attr, int r1, int c1, int r2, int c2);
    void scroll_down(uint8_t lines, uint8_t attr, int r1, int c1, int r2, int c2);
    void set_palette_reg(uint8_t reg, uint8_t value);  // AX=1000h
    void set_overscan(uint8_t value);                   // AX=1001h
    void set_dac_block(int first, int count, const uint8_t* rgb);  // AX=1012h, 3 bytes each
    void get_dac_block(int first, int count, uint8_t* rgb) const;  // AX=1017h
    void load_user_font(const uint8_t* glyphs, int first, int count, int height);  // AX=1110h
    uint8_t select_scan_lines(uint8_t bl);  // AX=1200h+BL=30h: AL=12h when VGA answers

private:
    Vga& vga_;
};

}  // namespace pc
