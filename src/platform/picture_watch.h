// Whether the picture a VGA shows may have changed since it was last shown: its write counter
// moved, or one of the registers the program can set as plain fields (palette, overscan, DAC,
// start address, preset row scan) differs from the copy kept when the picture was shown.
#pragma once
#include <array>
#include <cstdint>

#include "vga.h"

namespace pc {

class PictureWatch {
public:
    bool changed(const Vga& vga) const;
    void shown(const Vga& vga);  // the picture of vga is the one now on the screen

private:
    struct Registers {
        uint8_t mode = 0xFF;  // no mode: the first look always sees a change
        std::array<uint8_t, 16> palette{};
        uint8_t overscan = 0;
        std::array<std::array<uint8_t, 3>, 256> dac{};
        uint16_t crtc_start = 0;
        uint8_t preset_row_scan = 0;
        bool operator==(const Registers&) const = default;
    };
    static Registers RegistersOf(const Vga& vga);

    uint64_t writes_ = 0;
    Registers registers_;
};

}  // namespace pc
