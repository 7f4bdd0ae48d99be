// The layout of one analysed input network into a BlockMatrix: the contacts placed from the
// widths and heights of the open branches, the junction cells of the nodes that are more than
// a series joint, the wires between them, the output line, and finally every wire cell given
// the wire code of its links. Code in, matrix out: nothing here touches a file or the screen.
#pragma once
#include "creator/block_matrix.h"
#include "creator/block_tables.h"
#include "creator/step_result.h"

namespace creator {

// Network first..last of t (AnalyseNodes has run on it), whose block ends with instruction
// `output`. Kind 3 comes back with the lower half in (12, 0) and flipped upside down, ready
// to be emitted below the matrix of its first network.
StepResult LayoutBlock(BlockTables& t, BlockKind kind, int first, int last, int output,
                       BlockMatrix& m);

}  // namespace creator
