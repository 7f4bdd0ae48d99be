// The one-byte cell codes of the ladder grid and their links to the neighbouring cells.
#pragma once
#include <array>
#include <cstdint>

namespace diagram {

constexpr uint8_t CodeBlank = 0x20;
constexpr uint8_t CodeRail = 'd';
constexpr uint8_t CodeRungStart = 's';
constexpr uint8_t CodeContactNO = '1';
constexpr uint8_t CodeContactNC = '0';
constexpr uint8_t CodeCoil = '<';
constexpr uint8_t CodeCoilNot = 'D';
constexpr uint8_t CodeLatch = '3';
constexpr uint8_t CodeLatchReset = '4';
constexpr uint8_t CodeCounter = '5';
constexpr uint8_t CodeCounterReset = '6';
constexpr uint8_t CodeHLine = '{';
constexpr uint8_t CodeVLine = 0x60;
constexpr uint8_t CodeCross = 'h';
constexpr uint8_t CodeTeeRight = 'a';
constexpr uint8_t CodeTeeLeft = 'l';
constexpr uint8_t CodeTeeUp = 'b';
constexpr uint8_t CodeTeeDown = 'y';
constexpr uint8_t CodeCornerDownRight = 'G';
constexpr uint8_t CodeCornerDownLeft = 'I';
constexpr uint8_t CodeCornerUpRight = 'O';
constexpr uint8_t CodeCornerUpLeft = 'Q';
constexpr uint8_t CodeComment = 0xFE;

// Link bits of CellLinks.
constexpr uint8_t LinkEast = 0x01, LinkWest = 0x02, LinkNorth = 0x04, LinkSouth = 0x08;
constexpr uint8_t LinksOutput = LinkWest;             // output elements: W only
constexpr uint8_t LinksInLine = LinkWest | LinkEast;  // contacts and the horizontal wire

constexpr std::array<uint8_t, 256> MakeCellLinks() {
    std::array<uint8_t, 256> t{};
    t[CodeRungStart] = 1;
    t[CodeContactNC] = 3;
    t[CodeContactNO] = 3;
    t[CodeHLine] = 3;
    t[CodeLatch] = 2;
    t[CodeLatchReset] = 2;
    t[CodeCounter] = 2;
    t[CodeCounterReset] = 2;
    t[CodeCoil] = 2;
    t[CodeCoilNot] = 2;
    t[CodeCornerDownRight] = 9;
    t[CodeCornerDownLeft] = 10;
    t[CodeCornerUpRight] = 5;
    t[CodeCornerUpLeft] = 6;
    t[CodeVLine] = 12;
    t[CodeTeeRight] = 13;
    t[CodeTeeUp] = 7;
    t[CodeCross] = 15;
    t[CodeTeeLeft] = 14;
    t[CodeTeeDown] = 11;
    return t;
}

// Connectivity of every cell code; the only source of it in the program.
inline constexpr std::array<uint8_t, 256> CellLinks = MakeCellLinks();

// The six elements whose operand and text fields are kept (and saved).
constexpr bool HasFields(uint8_t code) {
    return code == CodeContactNC || code == CodeContactNO || code == CodeCoil ||
           code == CodeCoilNot || code == CodeLatch || code == CodeCounter;
}

}  // namespace diagram
