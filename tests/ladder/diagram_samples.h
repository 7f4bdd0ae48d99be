// Small diagrams that use every kind of row the diagram file knows.
#pragma once
#include <memory>
#include <string>

#include "ladder/model/diagram_file.h"
#include "ladder/model/ladder_grid.h"

namespace ladder::samples {

inline void PutElement(LadderGrid& g, int column, int row, uint8_t code, const std::string& operand,
                       const std::string& text) {
    g.cell(column, row) = code;
    SetOperand(g, column, row, operand);
    SetText(g, column, row, text);
}

inline void PutComment(LadderGrid& g, int row, const std::string& line0, const std::string& line2) {
    for (int c = 1; c < kColumns; ++c) g.cell(c, row) = CodeComment;
    std::string lines[kCommentLines] = {line0, "", line2};
    for (int k = 0; k < kCommentLines; ++k) {
        lines[k].resize(kCommentLen, ' ');
        std::copy(lines[k].begin(), lines[k].end(), g.comment(k, row));
    }
}

// Row 0: a contact, a wire and a coil; row 1: a comment; row 2: a branch with a latch block;
// rows 3..4: a counter block with its preset.
inline std::unique_ptr<Diagram> Mixed() {
    auto d = std::make_unique<Diagram>();
    NewDiagram(*d);
    LadderGrid& g = d->grid;
    PutElement(g, 1, 0, CodeContactNO, "0001", "START");
    for (int c = 2; c < 12; ++c) g.cell(c, 0) = CodeHLine;
    PutElement(g, 12, 0, CodeCoil, "tm03", " 0150 ");
    PutComment(g, 1, "Motor pumpe", "kraj");
    PutElement(g, 1, 2, CodeContactNC, "hr07", "");
    g.cell(2, 2) = CodeTeeDown;
    PutElement(g, 12, 2, CodeLatch, "hr01", "DRZI");
    g.cell(12, 3) = CodeLatchReset;
    g.cell(2, 3) = CodeCornerUpRight;
    PutElement(g, 3, 4, CodeCoilNot, "0100", "");
    PutElement(g, 12, 4, CodeCounter, "ct02", "0042");
    g.cell(12, 5) = CodeCounterReset;
    d->edit.last_used_row = 5;
    d->edit.cursor_col = 12;
    d->edit.cursor_row = 3;
    d->edit.view_top = 0x0102;
    return d;
}

// Every row used: contacts in column 1, a coil in column 12, a comment every tenth row.
inline std::unique_ptr<Diagram> Full() {
    auto d = std::make_unique<Diagram>();
    NewDiagram(*d);
    for (int row = 0; row < kRows; ++row) {
        if (row % 10 == 9) {
            PutComment(d->grid, row, "komentar " + std::to_string(row), "");
            continue;
        }
        for (int c = 1; c < 12; ++c) {
            PutElement(d->grid, c, row, c % 2 ? CodeContactNO : CodeContactNC,
                       "0" + std::to_string(c % 8) + "17", "L" + std::to_string(row));
        }
        PutElement(d->grid, 12, row, CodeCoil, "2377", "IZLAZ");
    }
    d->edit.last_used_row = kRows - 1;
    d->edit.view_top = kMaxViewTop;
    d->edit.cursor_row = 7;
    d->edit.cursor_col = 12;
    return d;
}

}  // namespace ladder::samples
