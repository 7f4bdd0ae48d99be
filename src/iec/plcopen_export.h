// The diagram as a PLCopen TC6 XML 2.01 project with one program POU whose body is ladder:
// each rung drawn where it stands in the grid, one grid cell a square of kCellSize, with the
// left and right power rails, contacts (negated for closed ones), coils (negated; the set and
// reset coils of a holding relay), the TON and CTU blocks with their presets, and wires that
// carry the positions the importing editor draws. The editor executes coils from the top down
// and a block where the coil after it is, so every block drives a coil of its own, TMnn_Q or
// CTnn_Q, and the rungs run in the order of the compiled code. Where a contact fed by the rail
// alone meets longer paths at one input, it takes its power from a TRUE before it instead: the
// importer's generator cannot order paths of both kinds.
#pragma once
#include <optional>
#include <string>

#include "compiler/compile_diagram.h"
#include "iec/diagram_source.h"
#include "iec/iec_program.h"
#include "iec/text_export.h"

namespace iec {

constexpr int kCellSize = 60;

// d is the diagram that compiled into p (LastUsedRow exact); st is the compiler's working
// state, reused to analyse each rung again. Nothing, with the reason, for a holding relay
// whose reset input reads the relay itself: the editor takes the reset after the set, where
// the PLC takes both first, so the drawing cannot keep the PLC's result.
std::optional<std::string> ExportPlcopen(const diagram::Diagram& d, const Program& p,
                                         const Notes& notes, const ExportOptions& options,
                                         compiler::CompilerState& st, std::string& reason);

}  // namespace iec
