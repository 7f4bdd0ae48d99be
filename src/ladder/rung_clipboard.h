// The rung clipboard: a whole rung (every row joined to the cursor row by vertical links) copied
// into one 256-byte block and written back over the rows from the cursor row down.
//
// Block layout: byte 0 the row count n; then, for each row top to bottom, the 13 codes of
// columns 0..12, each code '0'..'6', '<' or 'D' followed by the cell's operand (4 bytes) and
// text (6 bytes); then the end mark A5h. Everything must fit in bytes 1..255.
#pragma once
#include <array>
#include <cstdint>

#include "diagram/ladder_grid.h"

namespace ladder {

constexpr int kClipboardBytes = 256;
constexpr uint8_t kClipboardEndMark = 0xA5;
constexpr int kRungReach = 8;  // rows above and below the cursor row a copied rung may use

struct RungClipboard {
    std::array<uint8_t, kClipboardBytes> bytes{};  // byte 0 = 0: no rows
    bool full = false;                             // ClipboardFull: something was copied once
    int RowCount() const { return bytes[0]; }
};

// The codes whose fields travel with them in the clipboard.
constexpr bool ClipboardCarriesFields(uint8_t code) {
    return diagram::HasFields(code) || diagram::IsLowerHalf(code);
}

// Copies the rung through `row`. Refused (false) when the rung reaches the edge of the rows
// kRungReach above and below `row` with a vertical link, or does not fit the block; the
// clipboard is then left empty (row count 0) with `full` unchanged. Success sets `full`.
bool CopyRungRows(const diagram::LadderGrid& g, int row, RungClipboard& clip);

// Writes the clipboard's rows over the rows from the cursor row down, blanks a block half left
// without its partner just above or below them, raises LastUsedRow, renumbers the rungs and
// marks the diagram modified. Refused (false, nothing changed) when nothing was copied, the
// clipboard is empty or the rows would pass row 399.
bool PasteRungRows(diagram::Diagram& d, const RungClipboard& clip);

}  // namespace ladder
