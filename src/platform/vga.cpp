// The VGA card's registers, video memory and retrace timing. Models write mode 0 only (no
// rotate, no logical operations), the attribute controller's palette and overscan registers,
// the DAC with its auto-incrementing index, and the CRTC registers the program programs.
// Left out: colour compare, read mode 1, the cursor (the program hides it), blinking.
#include "vga.h"

#include <algorithm>
#include <cstring>

#include "bgi_fonts.h"

namespace pc {

namespace {

constexpr uint8_t kTextMode = 0x03, kGraphicsMode = 0x12;
constexpr int kRowBytes = kScreenW / 8;
constexpr int kTextCols = 80, kTextRows = 25, kCellH = 16, kTextTop = 40;
constexpr uint32_t kRetraceUs = 64;  // two scan lines of vertical sync

constexpr std::array<uint8_t, 16> kEgaPalette = {0,  1,  2,  3,  4,  5,  20, 7,
                                                 56, 57, 58, 59, 60, 61, 62, 63};

// The 64 EGA colours as the BIOS loads them: bits 0..2 blue, green, red at 2/3, bits 3..5 the
// same at 1/3.
constexpr std::array<uint8_t, 3> EgaColour(int i) {
    auto level = [i](int hi_bit, int lo_bit) {
        return static_cast<uint8_t>(((i >> hi_bit) & 1) * 42 + ((i >> lo_bit) & 1) * 21);
    };
    return {level(2, 5), level(1, 4), level(0, 3)};
}

// The DAC as a mode set leaves it: the 64 EGA colours four times over.
constexpr std::array<std::array<uint8_t, 3>, 256> kDefaultDac = [] {
    std::array<std::array<uint8_t, 3>, 256> d{};
    for (int i = 0; i < 256; ++i) d[i] = EgaColour(i & 63);
    return d;
}();

// Bit i of a plane byte moved to bit 4i: one plane's share of eight pixel values.
constexpr std::array<uint32_t, 256> kSpread = [] {
    std::array<uint32_t, 256> t{};
    for (int b = 0; b < 256; ++b)
        for (int i = 0; i < 8; ++i) t[b] |= uint32_t((b >> i) & 1) << (4 * i);
    return t;
}();

uint8_t Dac8(uint8_t v6) { return static_cast<uint8_t>(((v6 & 63) * 255 + 31) / 63); }

uint32_t Rgb(const std::array<uint8_t, 3>& c) {
    return uint32_t{Dac8(c[0])} << 16 | uint32_t{Dac8(c[1])} << 8 | Dac8(c[2]);
}

}  // namespace

Vga::Vga(Clock& clock) : clock_(clock), text_(kTextBufferBytes), font_(256 * 16) {
    for (auto& p : planes_) p.resize(kPlaneBytes);
    set_mode(kTextMode);
}

void Vga::set_mode(uint8_t mode) {
    if (mode != kTextMode && mode != kGraphicsMode) return;
    mode_ = mode;
    ++picture_writes_;
    // A mode set comes with every start of the editor: whole buffers in a few library calls,
    // not a loop over their bytes.
    for (auto& p : planes_) std::memset(p.data(), 0, p.size());
    text_[0] = ' ';
    text_[1] = 0x07;
    for (size_t done = 2; done < text_.size(); done *= 2)
        std::memcpy(text_.data() + done, text_.data(), std::min(done, text_.size() - done));
    latch_ = {};
    palette_reg = kEgaPalette;
    overscan = 0;
    dac = kDefaultDac;
    crtc_start = 0;
    preset_row_scan = 0;
    cursor_shape = 0x0607;
    gc_set_reset = gc_enable_set_reset = gc_read_map = 0;
    gc_bit_mask = 0xFF;
    gc_mode = gc_data_rotate = 0;
    seq_map_mask = 0x0F;
    gc_index_ = seq_index_ = crtc_index_ = dac_write_ = dac_read_ = dac_comp_ = 0;
    attr_flipflop_ = false;
    attr_index_ = 0;
    if (mode == kTextMode) load_default_font();
}

void Vga::load_default_font() {
    // The 8 x 8 font of the graphics library, each row doubled: legible, and the program loads
    // its own font before it shows anything of its own in text mode.
    static const std::array<uint8_t, 256 * kCellH> kDoubled = [] {
        std::array<uint8_t, 256 * kCellH> f{};
        for (int g = 0; g < 256; ++g)
            for (int r = 0; r < kCellH; ++r) f[g * 16 + r] = bgi_fonts::kFont8x8[g * 8 + r / 2];
        return f;
    }();
    std::memcpy(font_.data(), kDoubled.data(), kDoubled.size());
}

void Vga::load_font(int first, int count, const uint8_t* glyphs16) {
    first = std::clamp(first, 0, 256);
    count = std::clamp(count, 0, 256 - first);
    ++picture_writes_;
    std::copy(glyphs16, glyphs16 + count * 16, font_.begin() + first * 16);
}

// --- ports -------------------------------------------------------------------------------

void Vga::write_port(uint16_t port, uint8_t value) {
    // The attribute controller, the DAC and the CRTC are what the scan-out reads.
    if (port == 0x3C0 || port == 0x3C9 || port == 0x3D5) ++picture_writes_;
    switch (port) {
        case 0x3C0:
            write_attribute(value);
            break;
        case 0x3C4:
            seq_index_ = value;
            break;
        case 0x3C5:
            if (seq_index_ == 2) seq_map_mask = value & 0x0F;
            break;
        case 0x3C7:
            dac_read_ = value;
            dac_comp_ = 0;
            break;
        case 0x3C8:
            dac_write_ = value;
            dac_comp_ = 0;
            break;
        case 0x3C9:
            dac[dac_write_][dac_comp_] = value & 63;
            if (++dac_comp_ == 3) {
                dac_comp_ = 0;
                ++dac_write_;
            }
            break;
        case 0x3CE:
            gc_index_ = value;
            break;
        case 0x3CF:
            write_graphics_controller(value);
            break;
        case 0x3D4:
            crtc_index_ = value;
            break;
        case 0x3D5:
            write_crtc(value);
            break;
        default:
            break;
    }
}

uint8_t Vga::inb(uint16_t port) {
    switch (port) {
        case 0x3C1:
            if (attr_index_ < 16) return palette_reg[attr_index_];
            return attr_index_ == 0x11 ? overscan : 0;
        case 0x3C5:
            return seq_index_ == 2 ? seq_map_mask : 0;
        case 0x3C8:
            return dac_write_;
        case 0x3C9: {
            uint8_t v = dac[dac_read_][dac_comp_];
            if (++dac_comp_ == 3) {
                dac_comp_ = 0;
                ++dac_read_;
            }
            return v;
        }
        case 0x3CE:
            return gc_index_;
        case 0x3CF:
            return read_graphics_controller();
        case 0x3D4:
            return crtc_index_;
        case 0x3D5:
            return read_crtc();
        case 0x3DA:
            return read_input_status();
        default:
            return 0xFF;
    }
}

void Vga::write_attribute(uint8_t value) {
    if (!attr_flipflop_) {
        attr_index_ = value & 0x1F;
    } else if (attr_index_ < 16) {
        palette_reg[attr_index_] = value & 63;
    } else if (attr_index_ == 0x11) {
        overscan = value;
    }
    attr_flipflop_ = !attr_flipflop_;
}

void Vga::write_graphics_controller(uint8_t value) {
    switch (gc_index_) {
        case 0:
            gc_set_reset = value & 0x0F;
            break;
        case 1:
            gc_enable_set_reset = value & 0x0F;
            break;
        case 3:
            gc_data_rotate = value;
            break;
        case 4:
            gc_read_map = value & 3;
            break;
        case 5:
            gc_mode = value;
            break;
        case 8:
            gc_bit_mask = value;
            break;
        default:
            break;
    }
}

uint8_t Vga::read_graphics_controller() const {
    switch (gc_index_) {
        case 0:
            return gc_set_reset;
        case 1:
            return gc_enable_set_reset;
        case 3:
            return gc_data_rotate;
        case 4:
            return gc_read_map;
        case 5:
            return gc_mode;
        case 8:
            return gc_bit_mask;
        default:
            return 0;
    }
}

void Vga::write_crtc(uint8_t value) {
    switch (crtc_index_) {
        case 0x08:
            preset_row_scan = value & 0x1F;
            break;
        case 0x0A:
            cursor_shape = static_cast<uint16_t>((cursor_shape & 0x00FF) | value << 8);
            break;
        case 0x0B:
            cursor_shape = static_cast<uint16_t>((cursor_shape & 0xFF00) | value);
            break;
        case 0x0C:
            crtc_start = static_cast<uint16_t>((crtc_start & 0x00FF) | value << 8);
            break;
        case 0x0D:
            crtc_start = static_cast<uint16_t>((crtc_start & 0xFF00) | value);
            break;
        default:
            break;
    }
}

uint8_t Vga::read_crtc() const {
    switch (crtc_index_) {
        case 0x08:
            return preset_row_scan;
        case 0x0A:
            return static_cast<uint8_t>(cursor_shape >> 8);
        case 0x0B:
            return static_cast<uint8_t>(cursor_shape);
        case 0x0C:
            return static_cast<uint8_t>(crtc_start >> 8);
        case 0x0D:
            return static_cast<uint8_t>(crtc_start);
        default:
            return 0;
    }
}

// --- retrace -----------------------------------------------------------------------------

uint64_t Vga::frame_start(uint64_t frame) const { return frame * 1000000 / refresh_hz(); }

unsigned Vga::refresh_hz() const { return mode_ == kGraphicsMode ? 60 : 70; }

bool Vga::in_retrace(uint64_t t_us, uint64_t* next_edge) const {
    uint64_t k = t_us * refresh_hz() / 1000000;
    while (frame_start(k + 1) <= t_us) ++k;
    while (k > 0 && frame_start(k) > t_us) --k;
    const uint64_t retrace_end = frame_start(k) + kRetraceUs;
    const bool on = t_us < retrace_end;
    if (next_edge) *next_edge = on ? retrace_end : frame_start(k + 1);
    return on;
}

uint8_t Vga::read_input_status() {
    attr_flipflop_ = false;
    uint64_t edge = 0;
    const uint64_t now = clock_.now_us();
    const bool on = in_retrace(now, &edge);
    // Under real time a sleep can outlast the short retrace; one that began since the last
    // read still counts, so a loop waiting for it cannot miss it.
    const uint64_t began = frame_start(now * refresh_hz() / 1000000);
    const bool missed = !on && began <= now && began > last_status_read_us_;
    last_status_read_us_ = now;
    if (missed) return 0x09;  // that retrace ends with this read
    // The program only reads this port to wait for an edge: passing time here is what lets
    // its loop see one, at no cost in real time.
    clock_.idle_until_edge(edge);
    return on ? 0x09 : 0x00;
}

// --- video memory ------------------------------------------------------------------------

uint16_t Vga::mem_read16(uint32_t offset) {
    const uint8_t lo = mem_read(offset);
    return static_cast<uint16_t>(lo | mem_read(offset + 1) << 8);
}

void Vga::mem_write16(uint32_t offset, uint16_t value) {
    mem_write(offset, static_cast<uint8_t>(value));
    mem_write(offset + 1, static_cast<uint8_t>(value >> 8));
}

uint8_t Vga::pixel(int x, int y) const {
    if (x < 0 || x >= kScreenW || y < 0 || y >= kScreenH) return 0;
    const int offset = y * kRowBytes + x / 8;
    const int bit = 7 - x % 8;
    uint8_t c = 0;
    for (int p = 0; p < 4; ++p) c |= ((planes_[p][offset] >> bit) & 1) << p;
    return c;
}

void Vga::set_pixel(int x, int y, uint8_t colour) {
    if (x < 0 || x >= kScreenW || y < 0 || y >= kScreenH) return;
    ++picture_writes_;
    const int offset = y * kRowBytes + x / 8;
    const uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
    for (int p = 0; p < 4; ++p) {
        if (colour >> p & 1)
            planes_[p][offset] |= bit;
        else
            planes_[p][offset] &= static_cast<uint8_t>(~bit);
    }
}

// --- scan-out ----------------------------------------------------------------------------

uint32_t Vga::colour_rgb(uint8_t pixel_value) const {
    return Rgb(dac[palette_reg[pixel_value & 15] & 63]);
}

uint32_t Vga::overscan_rgb() const { return Rgb(dac[overscan]); }

void Vga::scan_out(uint32_t* rgb) const {
    std::array<uint32_t, 16> lut;
    for (int i = 0; i < 16; ++i) lut[i] = colour_rgb(static_cast<uint8_t>(i));
    if (mode_ == kGraphicsMode)
        scan_out_planes(lut, rgb);
    else
        scan_out_text(lut, rgb);
}

void Vga::scan_out_planes(const std::array<uint32_t, 16>& lut, uint32_t* rgb) const {
    for (int y = 0; y < kScreenH; ++y) {
        for (int xb = 0; xb < kRowBytes; ++xb) {
            const uint32_t offset = (crtc_start + y * kRowBytes + xb) & (kPlaneBytes - 1);
            const uint8_t b0 = planes_[0][offset], b1 = planes_[1][offset];
            const uint8_t b2 = planes_[2][offset], b3 = planes_[3][offset];
            // Eight 4-bit pixel values side by side, the leftmost in the top nibble.
            const uint32_t nibbles =
                kSpread[b0] | kSpread[b1] << 1 | kSpread[b2] << 2 | kSpread[b3] << 3;
            uint32_t* out = rgb + y * kScreenW + xb * 8;
            for (int i = 7; i >= 0; --i) *out++ = lut[nibbles >> (4 * i) & 15];
        }
    }
}

void Vga::scan_out_text(const std::array<uint32_t, 16>& lut, uint32_t* rgb) const {
    const uint32_t border = overscan_rgb();
    std::fill(rgb, rgb + kTextTop * kScreenW, border);
    const int text_h = kTextRows * kCellH;
    std::fill(rgb + (kTextTop + text_h) * kScreenW, rgb + kScreenH * kScreenW, border);
    const uint32_t base = uint32_t{crtc_start} * 2;
    for (int y = 0; y < text_h; ++y) {
        // The preset row scan starts the picture that many scan lines into the first row.
        const int line = y + preset_row_scan;
        const int row = line / kCellH, glyph_row = line % kCellH;
        uint32_t* out = rgb + (kTextTop + y) * kScreenW;
        for (int col = 0; col < kTextCols; ++col) {
            const uint32_t cell = (base + (row * kTextCols + col) * 2) & (kTextBufferBytes - 1);
            const uint8_t ch = text_[cell], attr = text_[cell + 1];
            const uint8_t bits = font_[ch * 16 + glyph_row];
            const uint32_t fg = lut[attr & 15], bg = lut[attr >> 4];
            for (int bit = 7; bit >= 0; --bit) *out++ = (bits >> bit & 1) ? fg : bg;
        }
    }
}

}  // namespace pc
