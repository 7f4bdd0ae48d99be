/*
 * Turns the ladder grid and the simulated relay image into coloured cells on the screen. For each
 * element cell the path runs from its grid code to its operand field, from there to a bit index
 * and to the colour of that bit. The caller keeps the SimViewColours between passes, and they are
 * what lets a pass skip cells that look the same. They are stored by row of the view, so after a
 * change of top_row the caller must ask for redraw or clear valid.
 */
#include "sim/sim_view.h"

#include "plc/relay_address.h"
#include "sim/sim_colours.h"
#include "sim/sim_control.h"
#include "sim/sim_draw_cell.h"

namespace sim {

namespace {

using namespace diagram;

constexpr uint8_t kDiagramAreaAttr = 2;
constexpr int kDiagramAreaLastTextRow = 27;
constexpr int kDiagramAreaFirstColumn = 1, kDiagramAreaLastColumn = 78;

bool IsOctal(uint8_t c) { return c >= '0' && c <= '7'; }

std::optional<int> FieldBit(const uint8_t* f) {
    int base = -1;
    switch (f[0]) {
        case 'h':
            base = plc::kHoldingRelayBase;
            break;
        case 't':
            base = plc::kTimerBitBase;
            break;
        case 'c':
            base = plc::kCounterBitBase;
            break;
        default:
            break;
    }
    // Only the last two characters count here and f[1] is not looked at: with '1' and '7' in them
    // the result is base + 1 * 8 + 7 = base + 15.
    if (base >= 0) {
        if (!IsOctal(f[2]) || !IsOctal(f[3])) return std::nullopt;
        return base + (f[2] - '0') * 8 + (f[3] - '0');
    }
    // All characters must be octal digits: "0123" gives 1 * 64 + 2 * 8 + 3 = 83. Four digits can
    // name more than the image holds, hence the limit below.
    int index = 0;
    for (int i = 0; i < diagram::kOperandLen; ++i) {
        if (!IsOctal(f[i])) return std::nullopt;
        index = index * 8 + (f[i] - '0');
    }
    if (index >= plc::kImageSize) return std::nullopt;
    return index;
}

void ClearDiagramArea(screen::Screen& scr) {
    scr.pc().video.scroll_up(0, kDiagramAreaAttr, 0, kDiagramAreaFirstColumn,
                             kDiagramAreaLastTextRow, kDiagramAreaLastColumn);
}

}  // namespace

bool IsElementCell(uint8_t code) { return diagram::HasFields(code) || diagram::IsLowerHalf(code); }

std::optional<int> CellBit(const diagram::LadderGrid& g, int column, int row) {
    const uint8_t code = g.cell(column, row);
    if (column < 1 || !IsElementCell(code)) return std::nullopt;
    if (diagram::IsLowerHalf(code)) {
        // A lower half in the grid's first row has no upper half to take a field from.
        if (row == 0) return std::nullopt;
        --row;
    }
    return FieldBit(g.operand(column, row));
}

void DrawSimView(screen::Screen& scr, const diagram::LadderGrid& g, const plc::SimState& s,
                 int top_row, bool redraw, SimViewColours& shown) {
    if (redraw) ClearDiagramArea(scr);
    // After a clear the remembered colours no longer match the screen, so a redraw must not skip
    // by them.
    const bool only_changes = !redraw && shown.valid;
    auto& graphics = scr.pc().graphics;
    for (int column = 0; column < diagram::kColumns; ++column) {
        for (int v = 0; v < kSimViewRows; ++v) {
            const int row = top_row + v;
            const uint8_t code = g.cell(column, row);
            if (column > 0 && IsElementCell(code)) {
                const std::optional<int> bit = CellBit(g, column, row);
                const uint8_t colour = BitColour(bit ? s.relay_image[*bit] : 0);
                uint8_t& was = shown.colour[v * diagram::kColumns + column];
                if (only_changes && was == colour) continue;
                was = colour;
                graphics.set_colour(colour);
                SimDrawCell(scr, g, column, row, v);
            } else if (redraw && code != diagram::CodeBlank) {
                SimDrawCell(scr, g, column, row, v);
            }
        }
    }
    shown.valid = true;
}

}  // namespace sim
