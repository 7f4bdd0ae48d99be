// The input field drawn in place over the cursor cell: an element's operand (relay, timer,
// counter or holding-relay designation), its label, or the preset of a timer or counter. It
// can only be left with a valid entry; an invalid one starts the input again.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "ladder/editor_context.h"

namespace ladder {

enum class InputMode {
    Operand,  // four characters: octal digits, or a prefix key and two digits
    Value,    // a preset of four decimal digits, 0000 refused
    Label,    // six characters 20h..7Eh
};

// Runs the input on the cursor cell, storing into its operand (Operand) or text (Value, Label)
// after every key, and redraws the cell when done. A timer coil's preset is stored as a blank,
// the four digits and a blank.
void OperandInput(Editor& ed, InputMode mode);

// The checks and the completion of Enter: the field completed with leading zeros, or nothing
// when it is refused. code is the element under the field.
std::optional<std::string> CompleteEntry(const std::string& field, InputMode mode, uint8_t code);

}  // namespace ladder
