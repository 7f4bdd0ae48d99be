// The front half of the compiler: the checks of the whole grid, and for each block (one rail
// connection feeding one output) its extent, its elements and wire nodes, and the reduction of
// its contact network to one series-parallel expression. Fixed tables only, reused for every
// block: a block window of 17 rows by 12 columns, 127 elements, 128 wire cells, 127
// expressions.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "diagram/ladder_grid.h"

namespace compiler {

constexpr int kWindowHalf = 8;  // rows above and below the start row
constexpr int kWindowRows = 2 * kWindowHalf + 1;
constexpr int kOutputColumn = 12;
constexpr int kMaxElements = 127;
constexpr int kMaxExpressions = 127;
constexpr uint16_t kFirstWireId = 0x80;
constexpr uint16_t kLastWireId = 0xFF;
// Operands of expressions and roots: an element number below 80h, or this plus k.
constexpr uint16_t kExpressionBase = 0x100;

struct Element {
    uint8_t column = 0;   // 1..12
    uint8_t rel_row = 0;  // row in the block window
    uint8_t code = 0;
    // 0 = the rail (or the far side of the output), 80h..FFh a wire node, 1..127 the
    // number of a directly touching element.
    uint8_t left = 0;
    uint8_t right = 0;
};

// op is OpAnd (series) or OpOr (parallel).
struct Expression {
    uint8_t op = 0;
    uint16_t left = 0;
    uint16_t right = 0;
};

struct BlockNetwork {
    int start_row = 0;
    int window_base = 0;  // grid row of window row 0: start row - 8
    int top = 0;          // first and last window rows of the extent
    int bottom = 0;
    // [column][window row]: 0 empty, an element number, or a wire node id.
    std::array<std::array<uint16_t, kWindowRows>, diagram::kColumns> nodes{};
    std::array<Element, kMaxElements + 1> elements{};  // 1..element_count
    int element_count = 0;                             // the output is the last one
    // Per element number: its cell code while the term is that element alone, 100h + k when
    // it has become expression k, 0 when absorbed into another term.
    std::array<uint16_t, kMaxElements + 1> terms{};
    std::array<Expression, kMaxExpressions + 1> expressions{};  // 1..expression_count
    int expression_count = 0;
    uint16_t root = 0;  // the reduced network: an element number or 100h + k

    int GridRow(int rel_row) const { return window_base + rel_row; }
    const Element& output() const { return elements[element_count]; }
};

struct AnalysisState {
    struct Cell {
        uint8_t column;
        uint16_t row;
    };
    std::array<uint8_t, (diagram::kColumns - 1) * diagram::kRows> walk_marks{};
    std::array<Cell, (diagram::kColumns - 1) * diagram::kRows> flood{};  // cells still to visit
    BlockNetwork block;
};

struct GridFailure {
    std::string message;
    int row = 0;
};

// Every cell of rows 0..last_used_row: known codes, neighbours that connect back, outputs
// only in column 12 and fed from column 11. The first failing row from the top is reported.
std::optional<GridFailure> CheckWholeGrid(const diagram::LadderGrid& grid, int last_used_row,
                                          std::string_view conn_error);

// Analyses the block whose rail connection is on start_row into st.block, ready for code
// generation. On failure the message (the row is the block's start row).
std::optional<std::string> AnalyseBlock(const diagram::LadderGrid& grid, int start_row,
                                        std::string_view conn_error, AnalysisState& st);

// The steps of AnalyseBlock, each reporting its own failure.
std::optional<std::string> TraceExtent(const diagram::LadderGrid& grid, int start_row,
                                       std::string_view conn_error, AnalysisState& st);
std::optional<std::string> NumberCells(const diagram::LadderGrid& grid, BlockNetwork& b);
void JoinWires(const diagram::LadderGrid& grid, BlockNetwork& b);
std::optional<std::string> FindTerminals(std::string_view conn_error, BlockNetwork& b);
std::optional<std::string> FindShortedElement(const diagram::LadderGrid& grid,
                                              const BlockNetwork& b);
// The short-circuit message naming element n (a contact) by its operand.
std::string ShortedMessage(const diagram::LadderGrid& grid, const BlockNetwork& b, int n);
// Contacts in series whose run is bridged by a wire reduce to a term with both ends on one
// node; that is reported as a short circuit of the run's first contact.
std::optional<std::string> ReduceNetwork(const diagram::LadderGrid& grid,
                                         std::string_view conn_error, BlockNetwork& b);

// Links of a cell; 0 outside columns 0..12 and rows 0..399.
uint8_t LinksAt(const diagram::LadderGrid& grid, int column, int row);

}  // namespace compiler
