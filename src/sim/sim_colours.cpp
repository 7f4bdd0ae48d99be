/*
 * Both functions walk the same register table, so a register added to it is also restored.
 */
#include "sim/sim_colours.h"

#include <array>
#include <utility>

namespace sim {

namespace {

constexpr std::array<std::pair<int, int>, 6> kSimulatorRegisters = {
    {{0, 2}, {3, 9}, {4, 6}, {5, 10}, {14, 15}, {15, 0}}};
constexpr uint8_t kSimulatorBorder = 2;
constexpr uint8_t kEditorBorder = 0;

}  // namespace

void SetSimulatorColours(screen::Screen& scr) {
    scr.BlackPalette();
    for (const auto& [reg, value] : kSimulatorRegisters) scr.pc().graphics.set_palette(reg, value);
    scr.pc().video.set_overscan(kSimulatorBorder);
}

void RestoreEditorColours(screen::Screen& scr) {
    for (const auto& entry : kSimulatorRegisters) {
        // The register number is written as the register's own value: register 3, which held 9,
        // gets 3 again.
        scr.pc().graphics.set_palette(entry.first, entry.first);
    }
    scr.IdentityPalette();
    scr.pc().video.set_overscan(kEditorBorder);
}

}  // namespace sim
