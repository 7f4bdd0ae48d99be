// The node pass over one input network of a block: every contact gets the numbers of the
// nodes (wires) at its left and right terminal, node 1 being the power rail; then the node
// numbers are made consecutive and the plain series joints are marked.
#pragma once
#include "creator/block_tables.h"
#include "creator/step_result.h"

namespace creator {

// Instructions first..last of t (an LD or LD NOT first). Sets left_node, right_node,
// branch_start, branch_end, node_map, simple_node and node_count.
StepResult AnalyseNodes(BlockTables& t, int first, int last);

}  // namespace creator
