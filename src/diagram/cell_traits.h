// What each cell code is, in one table: its links to the neighbouring cells (CellLinks), whether
// it is an element with an operand and a text, which half of a latch or counter block it is,
// and whether a diagram file holds it as a lone byte. Every question about a kind of cell is
// answered here.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "diagram/cell_codes.h"

namespace diagram {

enum class BlockHalf : uint8_t { kNone, kUpper, kLower };

struct CellTraits {
    uint8_t links = 0;        // LinkEast | LinkWest | LinkNorth | LinkSouth
    bool has_fields = false;  // an element: its operand and text are kept and saved
    BlockHalf half = BlockHalf::kNone;
    bool plain = false;   // a lone byte in a diagram file: a code of the grid without fields
    uint8_t partner = 0;  // a block half's other half, in the row below or above
};

constexpr std::array<CellTraits, 256> MakeCellTraits() {
    constexpr uint8_t E = LinkEast, W = LinkWest, N = LinkNorth, S = LinkSouth;
    std::array<CellTraits, 256> t{};
    const auto wire = [&t](uint8_t code, uint8_t links) { t[code] = {links, false, {}, true}; };
    const auto element = [&t](uint8_t code, uint8_t links) { t[code] = {links, true, {}, false}; };
    const auto block = [&t](uint8_t upper, uint8_t lower) {
        // The lower half shows what the upper cell holds and has no fields of its own.
        t[upper] = {LinkWest, true, BlockHalf::kUpper, false, lower};
        t[lower] = {LinkWest, false, BlockHalf::kLower, true, upper};
    };
    wire(CodeBlank, 0);
    t[CodeRungStart].links = E;
    element(CodeContactNO, E | W);
    element(CodeContactNC, E | W);
    element(CodeCoil, W);
    element(CodeCoilNot, W);
    block(CodeLatch, CodeLatchReset);
    block(CodeCounter, CodeCounterReset);
    wire(CodeHLine, E | W);
    wire(CodeVLine, N | S);
    wire(CodeCross, E | W | N | S);
    wire(CodeTeeRight, E | N | S);
    wire(CodeTeeLeft, W | N | S);
    wire(CodeTeeUp, E | W | N);
    wire(CodeTeeDown, E | W | S);
    wire(CodeCornerDownRight, E | S);
    wire(CodeCornerDownLeft, W | S);
    wire(CodeCornerUpRight, E | N);
    wire(CodeCornerUpLeft, W | N);
    return t;
}

inline constexpr std::array<CellTraits, 256> kCellTraits = MakeCellTraits();

constexpr std::array<uint8_t, 256> MakeCellLinks() {
    std::array<uint8_t, 256> links{};
    for (std::size_t code = 0; code < links.size(); ++code) links[code] = kCellTraits[code].links;
    return links;
}

// The links column of the table as a byte per code, the form the compiler's walks index.
inline constexpr std::array<uint8_t, 256> CellLinks = MakeCellLinks();

constexpr const CellTraits& TraitsOf(uint8_t code) { return kCellTraits[code]; }

// The six elements whose operand and text fields are kept (and saved).
constexpr bool HasFields(uint8_t code) { return TraitsOf(code).has_fields; }
constexpr bool IsUpperHalf(uint8_t code) { return TraitsOf(code).half == BlockHalf::kUpper; }
constexpr bool IsLowerHalf(uint8_t code) { return TraitsOf(code).half == BlockHalf::kLower; }
constexpr bool IsBlockHalf(uint8_t code) { return TraitsOf(code).half != BlockHalf::kNone; }
// The output elements, which alone may stand in column 12: linked west only.
constexpr bool IsOutputCell(uint8_t code) { return TraitsOf(code).links == LinksOutput; }
// The in-line elements: the contacts and the horizontal wire.
constexpr bool IsInLineCell(uint8_t code) { return TraitsOf(code).links == LinksInLine; }
// The other half of a block half; 0 for any other code.
constexpr uint8_t PartnerHalf(uint8_t code) { return TraitsOf(code).partner; }

}  // namespace diagram
