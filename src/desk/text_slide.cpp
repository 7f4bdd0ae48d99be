/*
 * Empties the 80 by 25 text screen in 80 steps, moving the rows one cell left and then waiting for
 * the vertical retrace bit.
 */
#include "desk/text_slide.h"

#include <algorithm>

namespace desk {

namespace {

constexpr int kRows = 25, kColumns = 80, kCellBytes = 2;
constexpr uint16_t kInputStatus = 0x3DA;
constexpr uint8_t kVerticalRetrace = 0x08;

void ShiftRowsOneCell(uint8_t* text) {
    for (int row = 0; row < kRows; ++row) {
        uint8_t* cells = text + row * kColumns * kCellBytes;
        // Source and target overlap; a forward copy is right because the target starts first.
        std::copy(cells + kCellBytes, cells + kColumns * kCellBytes, cells);
        std::fill_n(cells + (kColumns - 1) * kCellBytes, kCellBytes, 0);
    }
}

}  // namespace

void SlideTextScreenLeft(pc::Pc& pc) {
    for (int step = 0; step < kColumns; ++step) {
        ShiftRowsOneCell(pc.vga.text_buffer());
        while (!(pc.vga.inb(kInputStatus) & kVerticalRetrace)) {
        }
    }
}

}  // namespace desk
