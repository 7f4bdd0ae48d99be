// The simulator's view drawn pass for pass with only the cells whose colour changed gives the
// very screen that drawing every element cell gives, over random diagrams and random bits.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "platform/pc.h"
#include "plc/relay_address.h"
#include "screen/screen.h"
#include "sim/sim_colours.h"
#include "sim/sim_view.h"
#include "support/quiet_ports.h"

namespace {

using namespace diagram;

// pc is built from ports, and scr from pc and st, so the members must stay in this order.
struct Machine {
    Machine() { scr.OpenGraphics(); }
    plc_test::QuietPorts ports;
    pc::Pc pc{ports.host()};
    screen::ScreenState st;
    screen::Screen scr{pc, st};
};

// Elements of every kind on few bits, so that cells share bits; wires between them.
std::unique_ptr<diagram::Diagram> RandomDiagram(std::mt19937& rng) {
    auto d = std::make_unique<diagram::Diagram>();
    diagram::NewDiagram(*d);
    const uint8_t contacts[] = {diagram::CodeContactNO, diagram::CodeContactNC, diagram::CodeHLine,
                                diagram::CodeTeeDown, diagram::CodeBlank};
    const char* operands[] = {"0001", "0002", "0003", "0100", "hr01", "tm02", "ct03", "2377"};
    for (int row = 0; row < diagram::kRows; ++row) {
        for (int column = 1; column < diagram::kColumns - 1; ++column) {
            const uint8_t code = contacts[rng() % std::size(contacts)];
            d->grid.cell(column, row) = code;
            if (diagram::HasFields(code))
                diagram::SetOperand(d->grid, column, row, operands[rng() % 8]);
        }
        // Column 12 goes in threes: row 3 gets a counter, row 4 its reset, row 5 a coil, so a
        // reset is not overwritten. The last row gets no counter, since its reset would fall
        // outside the grid.
        if (row % 3 == 0 && row + 1 < diagram::kRows) {
            d->grid.cell(12, row) = diagram::CodeCounter;
            diagram::SetOperand(d->grid, 12, row, "ct03");
            d->grid.cell(12, row + 1) = diagram::CodeCounterReset;
        } else if (row % 3 == 2) {
            d->grid.cell(12, row) = rng() % 2 ? diagram::CodeCoil : diagram::CodeCoilNot;
            diagram::SetOperand(d->grid, 12, row, operands[rng() % 8]);
        }
        diagram::ApplyRailMark(d->grid, row);
    }
    diagram::NumberRungs(d->grid);
    return d;
}

// Compares video memory alone; palette registers are not looked at.
bool SameScreen(pc::Pc& a, pc::Pc& b) { return a.vga.planes() == b.vga.planes(); }

// Both machines get the same diagram, bits, top row and redraw flag on each pass, and differ only
// in what they remember as already shown.
TEST(SimViewChanges, OnlyTheChangedCellsGiveTheScreenOfAWholeDrawing) {
    // The fixed seed makes a failure come back at the same round and pass.
    std::mt19937 rng(42);
    for (int round = 0; round < 6; ++round) {
        const std::unique_ptr<diagram::Diagram> d = RandomDiagram(rng);
        auto state = std::make_unique<plc::SimState>();
        Machine changes, whole;
        sim::SetSimulatorColours(changes.scr);
        sim::SetSimulatorColours(whole.scr);
        sim::SimViewColours shown_changes, shown_whole;
        int top = static_cast<int>(rng() % 50);
        for (int pass = 0; pass < 30; ++pass) {
            const bool redraw = pass == 0 || rng() % 10 == 0;  // a scroll now and then
            // The top row moves only on a pass that also asks for a redraw.
            if (redraw && pass > 0)
                top = static_cast<int>(rng() % (diagram::kRows - sim::kSimViewRows));
            // Zero to three flips, so some passes change nothing. A bit drawn twice in one pass
            // returns to its old state.
            for (int flips = rng() % 4; flips > 0; --flips) {
                // The bits behind the operands used in the diagram, except 2377. The literal 0100
                // is octal, 64, just as relay texts are octal.
                const int bits[] = {1,
                                    2,
                                    3,
                                    0100,
                                    plc::kHoldingRelayBase + 1,
                                    plc::kTimerBitBase + 2,
                                    plc::kCounterBitBase + 3};
                state->relay_image[bits[rng() % std::size(bits)]] ^= 1;
            }
            // Forgetting the shown colours makes this machine draw every element cell on each
            // pass; shown_changes keeps its memory from the pass before.
            shown_whole.valid = false;
            sim::DrawSimView(changes.scr, d->grid, *state, top, redraw, shown_changes);
            sim::DrawSimView(whole.scr, d->grid, *state, top, redraw, shown_whole);
            // Comparing after each pass catches a stale cell before a later redraw can hide it.
            ASSERT_TRUE(SameScreen(changes.pc, whole.pc)) << "round " << round << " pass " << pass;
        }
    }
}

}  // namespace
