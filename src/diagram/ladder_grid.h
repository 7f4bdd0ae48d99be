// The diagram being edited: 13 columns (0 is the power rail) by 400 rows of cell codes, the
// operand and text fields of every element cell, three comment lines per row, the rung numbers,
// and the editing state that travels with the grid. Plain data: there is one per program.
#pragma once
#include <array>
#include <cassert>
#include <cstdint>
#include <string>

#include "diagram/cell_traits.h"

namespace diagram {

constexpr int kColumns = 13;  // 0 = rail, 1..12 elements
constexpr int kRows = 400;
constexpr int kViewRows = 8;
constexpr int kOperandLen = 4;
constexpr int kTextLen = 6;
constexpr int kCommentLen = 71;
constexpr int kCommentLines = 3;
constexpr int kCommentBlock = kRows * kCommentLen;  // bytes per comment-line block

struct LadderGrid {
    // cells[column * kRows + row]: column by column, as the diagram file stores them.
    std::array<uint8_t, kColumns * kRows> cells{};
    // ((column-1) * kRows + row) * 4 and * 6: the AddressField and TextField blocks.
    std::array<uint8_t, 12 * kRows * kOperandLen> operands{};
    std::array<uint8_t, 12 * kRows * kTextLen> texts{};
    // Line k of row r at comments[k][71 * r].
    std::array<std::array<uint8_t, kCommentBlock>, kCommentLines> comments{};
    std::array<uint16_t, kRows> rung_numbers{};

    uint8_t& cell(int column, int row) { return cells[CellIndex(column, row)]; }
    uint8_t cell(int column, int row) const { return cells[CellIndex(column, row)]; }
    uint8_t* operand(int column, int row) { return &operands[FieldIndex(column, row) * 4]; }
    const uint8_t* operand(int column, int row) const {
        return &operands[FieldIndex(column, row) * 4];
    }
    uint8_t* text(int column, int row) { return &texts[FieldIndex(column, row) * 6]; }
    const uint8_t* text(int column, int row) const { return &texts[FieldIndex(column, row) * 6]; }
    uint8_t* comment(int line, int row) { return &comments[line][CommentIndex(line, row)]; }
    const uint8_t* comment(int line, int row) const {
        return &comments[line][CommentIndex(line, row)];
    }

private:
    static int CellIndex(int column, int row) {
        assert(column >= 0 && column < kColumns && row >= 0 && row < kRows);
        return column * kRows + row;
    }
    // The rail has no fields.
    static int FieldIndex(int column, int row) {
        assert(column >= 1 && column < kColumns && row >= 0 && row < kRows);
        return (column - 1) * kRows + row;
    }
    static int CommentIndex([[maybe_unused]] int line, int row) {
        assert(line >= 0 && line < kCommentLines && row >= 0 && row < kRows);
        return kCommentLen * row;
    }
};

// The editing state kept with the grid.
struct EditState {
    int view_top = 0;    // ViewTop, 0..392
    int cursor_row = 0;  // CursorRow, 0..7 inside the view
    int cursor_col = 1;  // CursorCol, 1..12
    int last_used_row = 0;
    std::string diagram_name = "noname##";  // DiagramName, 8 characters
    std::string file_name = "\"";           // FileName, blank-padded to 8; '"' = never saved
    bool modified = false;
};

struct Diagram {
    LadderGrid grid;
    EditState edit;
};

// The model operations that do not touch the screen (the editor adds the drawing ones).
// Columns, rows and view rows are the caller's to keep in range.
void NewDiagram(Diagram& d);
uint8_t CellAtCursor(const Diagram& d);
uint8_t CellInCursorRow(const Diagram& d, int column);
void SetCellInCursorRow(Diagram& d, int column, uint8_t code);
void SetOperand(LadderGrid& g, int column, int row, const std::string& text);  // padded to 4
void SetText(LadderGrid& g, int column, int row, const std::string& text);     // padded to 6
void ClearOperandAndText(LadderGrid& g, int column, int row);
void ClearText(LadderGrid& g, int column, int row);
// ClearCell without the screen: code blank, both fields blank.
void ClearCellData(LadderGrid& g, int column, int row);
bool FindLastUsedRow(Diagram& d);  // true when the grid is empty
void NumberRungs(LadderGrid& g);
void ApplyRailMark(LadderGrid& g, int row);  // invariant 1 for one row
void RailMarksAfterLoad(Diagram& d);         // column 0 from LastUsedRow down to 0

}  // namespace diagram
