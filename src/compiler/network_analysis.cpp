/*
 * Runs the analysis of one block as a fixed sequence over the shared st.block. Each step builds on
 * what earlier ones left there, so the order matters, and the first failure ends it.
 */
#include "compiler/network_analysis.h"

namespace compiler {

std::optional<std::string> AnalyseBlock(const diagram::LadderGrid& grid, int start_row,
                                        std::string_view conn_error, AnalysisState& st) {
    BlockNetwork& b = st.block;
    if (auto failure = TraceExtent(grid, start_row, conn_error, st)) return failure;
    if (auto failure = NumberCells(grid, b)) return failure;
    JoinWires(grid, b);
    if (auto failure = FindTerminals(conn_error, b)) return failure;
    if (auto failure = FindShortedElement(grid, b)) return failure;
    return ReduceNetwork(grid, conn_error, b);
}

}  // namespace compiler
