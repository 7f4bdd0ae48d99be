#include "ladder/edit_ops.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "diagram/block_cells.h"
#include "ladder/cursor_moves.h"
#include "ladder/operand_input.h"
#include "ladder/view_render.h"

namespace ladder {

namespace {

bool IsOutputElement(uint8_t code) {
    return diagram::IsOutputCell(code) && diagram::HasFields(code);
}

// A cell with its fields, to tell afterwards whether an operation changed it.
struct CellRecord {
    uint8_t code = diagram::CodeBlank;
    std::array<uint8_t, diagram::kOperandLen> operand{};
    std::array<uint8_t, diagram::kTextLen> text{};
    bool operator==(const CellRecord&) const = default;
};

CellRecord Record(const diagram::LadderGrid& g, int column, int row) {
    CellRecord r;
    r.code = g.cell(column, row);
    std::copy_n(g.operand(column, row), diagram::kOperandLen, r.operand.begin());
    std::copy_n(g.text(column, row), diagram::kTextLen, r.text.begin());
    return r;
}

// The cell an operation works on and the one below it (a block's lower half): an entry that
// changes an operand, label or preset is a change of the diagram as much as a new code is.
class ChangeWatch {
public:
    ChangeWatch(const diagram::LadderGrid& g, int column, int row)
        : g_(g), column_(column), row_(row) {
        for (int i = 0; i < 2 && row + i < diagram::kRows; ++i)
            before_[i] = Record(g, column, row + i);
    }
    bool Changed() const {
        for (int i = 0; i < 2 && row_ + i < diagram::kRows; ++i) {
            if (!(Record(g_, column_, row_ + i) == before_[i])) return true;
        }
        return false;
    }

private:
    const diagram::LadderGrid& g_;
    int column_, row_;
    std::array<CellRecord, 2> before_;
};

// Text typed on a lower block half belongs to the upper one (a lower half from a file may
// stand under something else, which keeps its own text).
void MoveTextUp(Editor& ed, int column, int row) {
    diagram::LadderGrid& g = ed.grid();
    if (row == 0 || g.cell(column, row - 1) != g.cell(column, row) - 1) return;
    std::copy_n(g.text(column, row), diagram::kTextLen, g.text(column, row - 1));
    diagram::ClearText(g, column, row);
    RedrawCell(ed, column, row);
}

// Before an output element lands in column 12 of row r: the wire to it and, for a block, the
// lower half; halves whose partner is overwritten go.
void PrepareOutputColumn(Editor& ed, uint8_t code, int r) {
    diagram::LadderGrid& g = ed.grid();
    HideCursor(ed);
    FillLineLeft(ed, r);
    ed.edit().cursor_col = kLastColumn;
    if (diagram::IsUpperHalf(code)) {
        FillLineLeft(ed, r + 1);
        g.cell(kLastColumn, r + 1) = diagram::PartnerHalf(code);
        diagram::ClearOperandAndText(g, kLastColumn, r + 1);
        RedrawCell(ed, kLastColumn, r + 1);
        if (r + 2 < diagram::kRows && diagram::IsLowerHalf(g.cell(kLastColumn, r + 2)))
            ClearCell(ed, kLastColumn, r + 2);
    }
    if (r > 0 && diagram::IsUpperHalf(g.cell(kLastColumn, r - 1)))
        ClearCell(ed, kLastColumn, r - 1);
}

// The operand, then in column 12 what its first character asks for.
void AskFields(Editor& ed, int r) {
    OperandInput(ed, InputMode::Operand);
    if (ed.edit().cursor_col != kLastColumn) return;
    diagram::LadderGrid& g = ed.grid();
    switch (g.operand(kLastColumn, r)[0]) {
        case 't':
            OperandInput(ed, InputMode::Value);
            break;
        case 'h':
            diagram::ClearText(g, kLastColumn, r);
            diagram::ClearOperandAndText(g, kLastColumn, r + 1);
            RedrawCell(ed, kLastColumn, r + 1);
            break;
        case 'c':
            MoveVertical(ed, 1);
            OperandInput(ed, InputMode::Value);
            MoveTextUp(ed, kLastColumn, r + 1);
            MoveVertical(ed, -1);
            break;
        default:
            break;
    }
}

// A lower half under the cursor cell in column 12 that is not this cell's own goes.
void RemoveForeignLowerHalf(Editor& ed, int r) {
    diagram::LadderGrid& g = ed.grid();
    if (ed.edit().cursor_col != kLastColumn || r + 1 >= diagram::kRows) return;
    const uint8_t below = g.cell(kLastColumn, r + 1);
    if (diagram::IsLowerHalf(below) && diagram::PartnerHalf(below) != g.cell(kLastColumn, r))
        ClearCell(ed, kLastColumn, r + 1);
}

// Rows from..from+count-1 with their cells, fields and comments moved to start at row to (the
// rung numbers stay). The grid keeps each column's rows together, so a column moves at once.
void MoveRows(diagram::LadderGrid& g, int from, int to, int count) {
    if (count <= 0) return;
    const auto n = static_cast<size_t>(count);
    std::memmove(&g.cell(0, to), &g.cell(0, from), n);
    for (int c = 1; c < diagram::kColumns; ++c) {
        std::memmove(&g.cell(c, to), &g.cell(c, from), n);
        std::memmove(g.operand(c, to), g.operand(c, from), n * diagram::kOperandLen);
        std::memmove(g.text(c, to), g.text(c, from), n * diagram::kTextLen);
    }
    for (int k = 0; k < diagram::kCommentLines; ++k) {
        std::memmove(g.comment(k, to), g.comment(k, from), n * diagram::kCommentLen);
    }
}

void BlankRow(diagram::LadderGrid& g, int row) {
    g.cell(0, row) = diagram::CodeRail;
    for (int c = 1; c < diagram::kColumns; ++c) diagram::ClearCellData(g, c, row);
}

bool RowIsBlank(const diagram::LadderGrid& g, int row) {
    for (int c = 1; c < diagram::kColumns; ++c) {
        if (g.cell(c, row) != diagram::CodeBlank) return false;
    }
    return true;
}

void AfterRowsMoved(Editor& ed) {
    ed.edit().modified = true;
    diagram::NumberRungs(ed.grid());
    RedrawView(ed);
}

}  // namespace

void PlaceElement(Editor& ed, uint8_t code, bool shift) {
    diagram::LadderGrid& g = ed.grid();
    diagram::EditState& e = ed.edit();
    const int r = ed.CursorGridRow();
    const uint8_t here = g.cell(e.cursor_col, r);
    if (e.cursor_col == kLastColumn && code != diagram::CodeBlank && !diagram::IsOutputCell(code))
        return;
    if (here == diagram::CodeComment && !(code == diagram::CodeBlank && shift)) return;
    const bool block = diagram::IsUpperHalf(code);
    if (block && (r == diagram::kRows - 1 || g.cell(e.cursor_col, r + 1) == diagram::CodeComment))
        return;

    if (code != here || ((code == diagram::CodeBlank || code == diagram::CodeHLine) && shift))
        e.modified = true;
    if (shift && (code == diagram::CodeBlank || code == diagram::CodeHLine)) {
        if (code == diagram::CodeBlank) {
            EraseRow(ed);
        } else {
            FillLineRight(ed);
        }
        UpdateRailMark(ed, r);
        return;
    }

    const ChangeWatch watch(g, IsOutputElement(code) ? kLastColumn : e.cursor_col, r);
    if (IsOutputElement(code)) PrepareOutputColumn(ed, code, r);
    g.cell(e.cursor_col, r) = code;
    diagram::ClearOperandAndText(g, e.cursor_col, r);
    RedrawCell(ed, e.cursor_col, r);
    if (diagram::HasFields(code)) AskFields(ed, r);
    RemoveForeignLowerHalf(ed, r);
    if (watch.Changed()) e.modified = true;

    UpdateRailMark(ed, r);
    if (block) {
        // The lower half is the diagram's last row when the block stands on the last used one;
        // a save or a compile reads no further than LastUsedRow.
        e.last_used_row = std::max(e.last_used_row, r + 1);
        UpdateRailMark(ed, r + 1);
    }
}

void EraseRow(Editor& ed) {
    diagram::LadderGrid& g = ed.grid();
    const int r = ed.CursorGridRow();
    const bool comment = g.cell(1, r) == diagram::CodeComment;
    if (comment) HideCursor(ed);
    for (int c = 1; c < kLastColumn; ++c) ClearCell(ed, c, r);
    const uint8_t last = g.cell(kLastColumn, r);
    if (!diagram::IsLowerHalf(last)) {
        if (diagram::IsUpperHalf(last) && r + 1 < diagram::kRows) ClearCell(ed, kLastColumn, r + 1);
        ClearCell(ed, kLastColumn, r);
    }
    if (comment) ShowCursor(ed);
}

void FillLineRight(Editor& ed) {
    diagram::LadderGrid& g = ed.grid();
    const int r = ed.CursorGridRow();
    int start = ed.edit().cursor_col;
    if (diagram::IsInLineCell(g.cell(start, r))) {
        HideCursor(ed);
        ++start;
    }
    for (int c = start; c < kLastColumn; ++c) {
        diagram::ClearOperandAndText(g, c, r);
        g.cell(c, r) = diagram::CodeHLine;
        RedrawCell(ed, c, r);
    }
}

void FillLineLeft(Editor& ed, int row) {
    diagram::LadderGrid& g = ed.grid();
    for (int c = kLastColumn - 1; c >= 1; --c) {
        const uint8_t code = g.cell(c, row);
        if (code == diagram::CodeHLine) continue;
        if (code != diagram::CodeBlank) break;
        g.cell(c, row) = diagram::CodeHLine;
        if (ed.InView(row)) DrawCell(ed, c, ed.ViewRowOf(row));
    }
}

void EditLabel(Editor& ed) {
    diagram::LadderGrid& g = ed.grid();
    diagram::EditState& e = ed.edit();
    const uint8_t code = g.cell(e.cursor_col, ed.CursorGridRow());
    if (!diagram::HasFields(code) && !diagram::IsLowerHalf(code)) return;
    if (diagram::IsUpperHalf(code)) {
        // An upper half whose lower half was erased has no cell to type into.
        const int r = ed.CursorGridRow();
        if (r + 1 >= diagram::kRows || g.cell(e.cursor_col, r + 1) != code + 1) return;
        MoveVertical(ed, 1);
    }
    const int r = ed.CursorGridRow();
    const uint8_t target = g.cell(e.cursor_col, r);
    const bool lower = diagram::IsLowerHalf(target);
    const ChangeWatch watch(g, e.cursor_col, lower && r > 0 ? r - 1 : r);
    const bool value =
        target == diagram::CodeCounterReset || diagram::IsTimerCoil(g, e.cursor_col, r);
    OperandInput(ed, value ? InputMode::Value : InputMode::Label);
    if (lower) MoveTextUp(ed, e.cursor_col, r);
    if (watch.Changed()) e.modified = true;
}

void InsertRow(Editor& ed) {
    diagram::LadderGrid& g = ed.grid();
    const int r = ed.CursorGridRow();
    if (!RowIsBlank(g, diagram::kRows - 1) || diagram::IsLowerHalf(g.cell(kLastColumn, r))) {
        ed.sounds.ErrorBeep();
        return;
    }
    MoveRows(g, r, r + 1, diagram::kRows - 1 - r);
    BlankRow(g, r);
    diagram::EditState& e = ed.edit();
    e.last_used_row = std::min(e.last_used_row + 1, diagram::kRows - 1);
    AfterRowsMoved(ed);
}

void DeleteRow(Editor& ed) {
    diagram::LadderGrid& g = ed.grid();
    const int r = ed.CursorGridRow();
    if (diagram::IsBlockHalf(g.cell(kLastColumn, r))) {
        ed.sounds.ErrorBeep();
        return;
    }
    MoveRows(g, r + 1, r, diagram::kRows - 1 - r);
    BlankRow(g, diagram::kRows - 1);
    diagram::EditState& e = ed.edit();
    e.last_used_row = std::max(e.last_used_row - 1, 0);
    AfterRowsMoved(ed);
}

}  // namespace ladder
