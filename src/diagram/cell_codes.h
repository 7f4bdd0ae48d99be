// The one-byte cell codes of the ladder grid and the bits of their links to the neighbouring
// cells (diagram/cell_traits.h says what each code is).
#pragma once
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

}  // namespace diagram
