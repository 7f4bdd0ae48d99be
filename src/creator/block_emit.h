// A coded BlockMatrix as the cell stream of a diagram file: the rows from the top, every
// row that is not wholly empty as its 12 cells, an element with its address and value texts.
// Matrix in, bytes out.
#pragma once
#include <cstdint>
#include <vector>

#include "creator/block_matrix.h"
#include "creator/block_tables.h"
#include "creator/creator_status.h"

namespace creator {

struct EmittedRows {
    std::vector<uint8_t> bytes;
    int rows = 0;
    CreatorStatus status = status::kOk;  // the first element that cannot stand in a diagram
};

// Appends the non-empty rows of m (row 8 first) to out. The output instruction of the block
// is t.op[t.count]; it decides the lower half's code.
void EmitBlock(const BlockMatrix& m, const BlockTables& t, EmittedRows& out);

}  // namespace creator
