/*
 * Compares a VGA with the snapshot shown() last stored; changed() leaves that snapshot alone, so
 * asking does not count as showing.
 */
#include "picture_watch.h"

namespace pc {

PictureWatch::Registers PictureWatch::RegistersOf(const Vga& vga) {
    return {vga.mode(), vga.palette_reg, vga.overscan,
            vga.dac,    vga.crtc_start,  vga.preset_row_scan};
}

bool PictureWatch::changed(const Vga& vga) const {
    // The counter goes first, which spares copying the DAC when it has moved.
    return vga.picture_writes() != writes_ || !(RegistersOf(vga) == registers_);
}

void PictureWatch::shown(const Vga& vga) {
    writes_ = vga.picture_writes();
    registers_ = RegistersOf(vga);
}

}  // namespace pc
