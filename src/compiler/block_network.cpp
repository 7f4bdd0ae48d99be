// The elements and wire nodes of a block: numbering the cells of the extent, joining wire
// cells into nodes, finding each element's two terminals, and the short-circuit check.
#include "compiler/compile_messages.h"
#include "compiler/network_analysis.h"

namespace compiler {

using namespace diagram;

namespace {

// Contacts in columns 1..11 and the output in column 12; every other linked cell is wire.
bool IsElement(int column, uint8_t code) {
    // A horizontal line has the same links as a contact, so only its code tells the two apart.
    const uint8_t f = diagram::CellLinks[code];
    if (column == kOutputColumn) return f == diagram::LinksOutput;
    return f == diagram::LinksInLine && code != diagram::CodeHLine;
}

// Element numbers and wire ids share the nodes table. Elements count up from 1, wires from
// kFirstWireId, and 0 marks a cell without links.
bool IsWireId(uint16_t id) { return id >= kFirstWireId; }

// Searches the whole extent, because cells joined earlier under the old id may lie anywhere in it.
void ReplaceNode(BlockNetwork& b, uint16_t from, uint16_t to) {
    for (int column = 1; column <= kOutputColumn; ++column) {
        for (int rel = b.top; rel <= b.bottom; ++rel) {
            if (b.nodes[column][rel] == from) b.nodes[column][rel] = to;
        }
    }
}

}  // namespace

// Goes column by column from the left, top to bottom, so the output in column 12 gets the highest
// element number. FindShortedElement relies on that.
std::optional<std::string> NumberCells(const diagram::LadderGrid& grid, BlockNetwork& b) {
    for (auto& column : b.nodes) column.fill(0);
    uint16_t next_wire = kFirstWireId;
    b.element_count = 0;
    for (int column = 1; column <= kOutputColumn; ++column) {
        for (int rel = b.top; rel <= b.bottom; ++rel) {
            const uint8_t code = grid.cell(column, b.GridRow(rel));
            if (diagram::CellLinks[code] == 0) continue;
            if (IsElement(column, code)) {
                // Tested before the increment, so element numbers run from 1 to kMaxElements.
                if (b.element_count == kMaxElements) return std::string(msg::kTooComplex);
                const int n = ++b.element_count;
                b.elements[n] =
                    Element{static_cast<uint8_t>(column), static_cast<uint8_t>(rel), code, 0, 0};
                b.nodes[column][rel] = static_cast<uint16_t>(n);
            } else {
                if (next_wire > kLastWireId) return std::string(msg::kTooComplex);
                b.nodes[column][rel] = next_wire++;
            }
        }
    }
    // The output alone counts as one element, so a block with a contact has at least two.
    if (b.element_count < 2) return std::string(msg::kNoContacts);
    return std::nullopt;
}

void JoinWires(const diagram::LadderGrid& grid, BlockNetwork& b) {
    for (int column = 1; column <= kOutputColumn; ++column) {
        for (int rel = b.top; rel <= b.bottom; ++rel) {
            const uint16_t id = b.nodes[column][rel];
            if (!IsWireId(id)) continue;
            const uint8_t f = diagram::CellLinks[grid.cell(column, b.GridRow(rel))];
            // Looking south and east is enough, as each pair of neighbours is met once from its
            // upper or left cell. Elements keep their own ids, so a contact still separates the
            // nodes on its two sides.
            if ((f & diagram::LinkSouth) && rel < b.bottom && IsWireId(b.nodes[column][rel + 1])) {
                ReplaceNode(b, b.nodes[column][rel + 1], id);
            }
            if ((f & diagram::LinkEast) && column < kOutputColumn &&
                IsWireId(b.nodes[column + 1][rel])) {
                ReplaceNode(b, b.nodes[column + 1][rel], id);
            }
        }
    }
}

// Contacts sit between their left and right neighbours; the output has only a left side.
// (The classification above leaves no element without a side and no contact in column 12.)
std::optional<std::string> FindTerminals(std::string_view conn_error, BlockNetwork& b) {
    // Must follow JoinWires, since the ids copied here are not updated by later joins. Beside
    // another contact, the terminal is that contact's element number. Ids are cut to 8 bits, so a
    // wire id above 255 would be mistaken for another node.
    for (int n = 1; n <= b.element_count; ++n) {
        Element& e = b.elements[n];
        e.right =
            e.column == kOutputColumn ? 0 : static_cast<uint8_t>(b.nodes[e.column + 1][e.rel_row]);
        if (e.column > 1) {
            e.left = static_cast<uint8_t>(b.nodes[e.column - 1][e.rel_row]);
        } else {
            // Terminal 0 is the left edge, which a block may touch only in its start row; a
            // contact in column 1 of any other row is a connection error.
            e.left = 0;
            if (b.GridRow(e.rel_row) != b.start_row) return std::string(conn_error);
        }
    }
    return std::nullopt;
}

std::optional<std::string> FindShortedElement(const diagram::LadderGrid& grid,
                                              const BlockNetwork& b) {
    // Starts below element_count to leave out the output, which has no right side. Equal terminals
    // mean that wire bypasses the contact: a loop around it has been joined into one node. The
    // highest-numbered such contact is the one reported.
    for (int n = b.element_count - 1; n >= 1; --n) {
        const Element& e = b.elements[n];
        if (e.left == e.right) return ShortedMessage(grid, b, n);
    }
    return std::nullopt;
}

std::string ShortedMessage(const diagram::LadderGrid& grid, const BlockNetwork& b, int n) {
    const Element& e = b.elements[n];
    const uint8_t* field = grid.operand(e.column, b.GridRow(e.rel_row));
    // The length is passed explicitly, so the operand field needs no terminating zero.
    return std::string(msg::kShortedPrefix) +
           std::string(reinterpret_cast<const char*>(field), diagram::kOperandLen);
}

}  // namespace compiler
