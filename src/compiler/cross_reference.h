// The cross-reference of a diagram: every operand with each place that names it, and what a
// reviewer looks for (outputs driven twice, operands read but never driven, driven but never
// read, timers and counters without a preset). Reads the grid only.
#pragma once
#include <string>
#include <vector>

#include "diagram/ladder_grid.h"

namespace compiler {

enum class OperandUse : uint8_t {
    kContactNO,
    kContactNC,
    kCoil,
    kNegatedCoil,
    kTimerCoil,
    kLatchSet,
    kLatchReset,
    kCounterInput,
    kCounterReset,
};

const char* OperandUseName(OperandUse use);
// The uses that give an operand its value: coils, the latch's set input, the counter's input.
bool DrivesOperand(OperandUse use);

struct OperandPlace {
    int rung = 0;  // the rung the row belongs to as the editor numbers it, 0 above the first
    int row = 0;   // grid row, from 0
    int column = 0;
    OperandUse use = OperandUse::kContactNO;
    std::string label;  // the element's label without trailing blanks; empty for none, a preset
};

struct OperandReference {
    std::string operand;  // as the editor shows it: 0100, hr05, tm03, ct07
    std::vector<OperandPlace> places;
    bool driven_twice = false;
    bool never_driven = false;  // read only: an input of the PLC, or a coil forgotten
    bool never_read = false;
    bool missing_preset = false;  // a timer or counter driven without a valid preset
};

// Operands in the order of the PLC's bit addresses (relays, holding relays, timers, counters),
// places top to bottom and left to right. Rows 0..last_used_row are looked at.
std::vector<OperandReference> BuildCrossReference(const diagram::LadderGrid& grid,
                                                  int last_used_row);

}  // namespace compiler
