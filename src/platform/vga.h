// The VGA card as the program sees it: mode 12h as four bit planes with the graphics
// controller's latches and registers, the colour text mode with its 32 KB buffer and loadable
// user font, the attribute controller's 16 palette registers and overscan register, the 256 DAC
// registers, the CRTC start address and preset row scan, and the retrace bit of the input status
// register. What the user sees is scanned out of this state; nothing else is kept beside it.
// Left out: every mode but 03h and 12h, write modes 1..3, rotate, colour compare, split screen.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "host_ports.h"

namespace pc {

constexpr int kScreenW = 640;
constexpr int kScreenH = 480;
constexpr int kPlaneBytes = 65536;       // one 64 KB plane per bit; mode 12h uses 38400 bytes
constexpr int kTextBufferBytes = 32768;  // B800:0000..7FFF

class Vga {
public:
    explicit Vga(Clock& clock);

    // --- mode and presence --------------------------------------------------------------
    bool present = true;  // false when the host has no display: the BIOS then answers "no VGA"
    // For runs where nobody looks at the picture: drawing (the graphics library's primitives,
    // writes to video memory at A000h, the BIOS's scrolls in mode 12h) checks its arguments and
    // stops there, so the picture and what is read back from it are left as they were.
    // Registers, modes and the text buffer work as ever.
    bool skip_drawing = false;
    uint8_t mode() const { return mode_; }
    // 03h or 12h (others are ignored): clears video memory, loads the EGA palette registers and
    // the default DAC, resets the controllers and, for 03h, loads the default text font.
    void set_mode(uint8_t mode);
    unsigned refresh_hz() const;  // 60 in mode 12h, 70 in text mode

    // --- ports (3C0h..3DAh) ---------------------------------------------------------------
    void outb(uint16_t port, uint8_t value) {
        // The bit mask is what glyph drawing writes before every byte.
        if (port == 0x3CF && gc_index_ == 8) {
            gc_bit_mask = value;
            return;
        }
        write_port(port, value);
    }
    uint8_t inb(uint16_t port);  // 3DAh bit 3: vertical retrace; each read moves program time
                                 // to the next retrace edge so polling loops always progress

    // --- video memory at A000h (planar, through latches and the graphics controller) -------
    // Fills the latches; returns the byte of the Read Map Select plane.
    uint8_t mem_read(uint32_t offset) {
        offset &= kPlaneBytes - 1;
        for (int p = 0; p < 4; ++p) latch_[p] = planes_[p][offset];
        return latch_[gc_read_map & 3];
    }
    // Write mode 0 with set/reset, map mask and bit mask.
    void mem_write(uint32_t offset, uint8_t value) {
        if (skip_drawing) return;
        offset &= kPlaneBytes - 1;
        ++picture_writes_;
        const uint8_t mask = gc_bit_mask;
        for (int p = 0; p < 4; ++p) {
            if (!(seq_map_mask >> p & 1)) continue;
            const uint8_t set = (gc_set_reset >> p & 1) ? 0xFF : 0x00;
            const uint8_t data = (gc_enable_set_reset >> p & 1) ? set : value;
            planes_[p][offset] = static_cast<uint8_t>((data & mask) | (latch_[p] & ~mask));
        }
    }
    uint16_t mem_read16(uint32_t offset);  // two byte accesses, low byte first
    void mem_write16(uint32_t offset, uint16_t value);
    // For each row r, mem_write16(at, mem_read16(at) | bits[r]) at at = offset + r * stride, in
    // one go: the way glyph text ORs a glyph into the screen. The latches end as the last read
    // leaves them, and both writes of a row go through them.
    void mem_or16_rows(uint32_t offset, uint32_t stride, const uint16_t* bits, int rows) {
        if (rows <= 0 || skip_drawing) return;
        const uint8_t* const read = planes_[gc_read_map & 3].data();
        const auto at = [&](int r) { return (offset + uint32_t(r) * stride) & (kPlaneBytes - 1); };
        const auto next = [](uint32_t a) { return (a + 1) & (kPlaneBytes - 1); };
        picture_writes_ += 2 * static_cast<uint64_t>(rows);
        // As glyph text usually finds the controller: all four planes written, every bit from
        // the data, none from the latches or set/reset. The latches end as the last row's read
        // leaves them, before its writes.
        if ((seq_map_mask & 0x0F) == 0x0F && gc_bit_mask == 0xFF && !(gc_enable_set_reset & 0x0F)) {
            uint8_t* const p0 = planes_[0].data();
            uint8_t* const p1 = planes_[1].data();
            uint8_t* const p2 = planes_[2].data();
            uint8_t* const p3 = planes_[3].data();
            for (int r = 0; r < rows; ++r) {
                const uint32_t a = at(r), b = next(a);
                const auto lo = static_cast<uint8_t>(read[a] | bits[r]);
                const auto hi = static_cast<uint8_t>(read[b] | bits[r] >> 8);
                if (r == rows - 1) latch_ = {p0[b], p1[b], p2[b], p3[b]};
                p0[a] = p1[a] = p2[a] = p3[a] = lo;
                p0[b] = p1[b] = p2[b] = p3[b] = hi;
            }
            return;
        }
        // Per written plane, what a byte written there becomes: the data or the set/reset
        // colour, under the bit mask, the rest from the latch.
        uint8_t* written[4];
        uint8_t keep_data[4], fill[4];
        int n = 0;
        for (int p = 0; p < 4; ++p) {
            if (!(seq_map_mask >> p & 1)) continue;
            written[n] = planes_[p].data();
            const bool fixed = gc_enable_set_reset >> p & 1;
            keep_data[n] = fixed ? 0x00 : 0xFF;
            fill[n] = fixed && (gc_set_reset >> p & 1) ? 0xFF : 0x00;
            ++n;
        }
        const uint8_t mask = gc_bit_mask;
        const bool plain = mask == 0xFF && !(gc_enable_set_reset & seq_map_mask & 0x0F);
        for (int r = 0; r < rows; ++r) {
            const uint32_t a = at(r), b = next(a);
            const auto lo = static_cast<uint8_t>(read[a] | bits[r]);
            const auto hi = static_cast<uint8_t>(read[b] | bits[r] >> 8);
            if (r == rows - 1) {
                for (int p = 0; p < 4; ++p) latch_[p] = planes_[p][b];
            }
            if (plain) {
                for (int i = 0; i < n; ++i) {
                    written[i][a] = lo;
                    written[i][b] = hi;
                }
                continue;
            }
            for (int i = 0; i < n; ++i) {
                uint8_t* const plane = written[i];
                const uint8_t kept = static_cast<uint8_t>(plane[b] & ~mask);
                plane[a] = static_cast<uint8_t>((((lo & keep_data[i]) | fill[i]) & mask) | kept);
                plane[b] = static_cast<uint8_t>((((hi & keep_data[i]) | fill[i]) & mask) | kept);
            }
        }
    }

    // Direct plane access for the graphics library and the scan-out (no registers involved).
    uint8_t pixel(int x, int y) const;
    void set_pixel(int x, int y, uint8_t colour);
    // Handing out the planes for writing counts as a write to them.
    std::array<std::vector<uint8_t>, 4>& planes() {
        ++picture_writes_;
        return planes_;
    }
    const std::array<std::vector<uint8_t>, 4>& planes() const { return planes_; }

    // --- text mode ------------------------------------------------------------------------
    uint8_t* text_buffer() {  // char, attribute pairs, 32 KB; handing it out counts as a write
        ++picture_writes_;
        return text_.data();
    }
    const uint8_t* text_buffer() const { return text_.data(); }
    void load_font(int first, int count, const uint8_t* glyphs16);  // 16 bytes per glyph
    const uint8_t* font() const { return font_.data(); }            // 256 x 16 bytes
    void set_text_lines400(bool on) {
        lines400_ = on;
        ++picture_writes_;
    }
    bool text_lines400() const { return lines400_; }

    // --- attribute controller and DAC ------------------------------------------------------
    std::array<uint8_t, 16> palette_reg{};  // 6-bit DAC index per 4-bit pixel value
    uint8_t overscan = 0;
    std::array<std::array<uint8_t, 3>, 256> dac{};  // 6-bit R, G, B

    // --- CRTC -----------------------------------------------------------------------------
    uint16_t crtc_start = 0;      // words, registers 0Ch/0Dh
    uint8_t preset_row_scan = 0;  // register 08h, low 5 bits
    uint16_t cursor_shape = 0x0607;

    // --- graphics controller (3CEh index / 3CFh data) and sequencer map mask ---------------
    uint8_t gc_set_reset = 0, gc_enable_set_reset = 0, gc_read_map = 0, gc_bit_mask = 0xFF;
    uint8_t gc_mode = 0, gc_data_rotate = 0;  // only write mode 0, no rotate: kept for reads
    uint8_t seq_map_mask = 0x0F;

    // The picture as the user sees it now: 640 x 480 pixels of 0x00RRGGBB, through palette and
    // DAC. Text mode is drawn as 80 x 25 cells of 8 x 16 pixels at y 40, the rest in overscan.
    void scan_out(uint32_t* rgb) const;
    uint32_t overscan_rgb() const;

    // Goes up with every write that can change video memory, the text buffer, the font, the
    // mode or a register written through the ports, so that a host can skip frames that would
    // show the same picture. The fields above written directly are not counted (PictureWatch
    // compares those).
    uint64_t picture_writes() const { return picture_writes_; }

private:
    void write_port(uint16_t port, uint8_t value);
    uint32_t colour_rgb(uint8_t pixel_value) const;
    void scan_out_planes(const std::array<uint32_t, 16>& lut, uint32_t* rgb) const;
    void scan_out_text(const std::array<uint32_t, 16>& lut, uint32_t* rgb) const;
    void load_default_font();
    void write_attribute(uint8_t value);
    void write_graphics_controller(uint8_t value);
    uint8_t read_graphics_controller() const;
    void write_crtc(uint8_t value);
    uint8_t read_crtc() const;
    uint8_t read_input_status();
    uint64_t frame_start(uint64_t frame) const;
    // Whether vertical retrace is on at t_us; *next_edge gets the time it next changes.
    bool in_retrace(uint64_t t_us, uint64_t* next_edge) const;
    Clock& clock_;
    uint8_t mode_ = 3;
    std::array<std::vector<uint8_t>, 4> planes_;
    std::array<uint8_t, 4> latch_{};
    std::vector<uint8_t> text_;
    std::vector<uint8_t> font_;  // 256 x 16
    bool lines400_ = true;
    uint8_t gc_index_ = 0, seq_index_ = 0, crtc_index_ = 0, dac_write_ = 0, dac_read_ = 0;
    uint8_t dac_comp_ = 0;
    bool attr_flipflop_ = false;
    uint64_t last_status_read_us_ = 0;  // when 3DAh was last read
    uint8_t attr_index_ = 0;
    uint64_t picture_writes_ = 0;
};

}  // namespace pc
