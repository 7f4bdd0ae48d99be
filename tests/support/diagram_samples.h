// Small diagrams that use every kind of row the diagram file knows.
#pragma once
#include <memory>
#include <string>

#include "diagram/diagram_file.h"
#include "diagram/ladder_grid.h"

namespace diagram::samples {

inline void PutElement(diagram::LadderGrid& g, int column, int row, uint8_t code,
                       const std::string& operand, const std::string& text) {
    g.cell(column, row) = code;
    diagram::SetOperand(g, column, row, operand);
    diagram::SetText(g, column, row, text);
}

inline void PutComment(diagram::LadderGrid& g, int row, const std::string& line0,
                       const std::string& line2) {
    for (int c = 1; c < diagram::kColumns; ++c) g.cell(c, row) = diagram::CodeComment;
    std::string lines[diagram::kCommentLines] = {line0, "", line2};
    for (int k = 0; k < diagram::kCommentLines; ++k) {
        lines[k].resize(diagram::kCommentLen, ' ');
        std::copy(lines[k].begin(), lines[k].end(), g.comment(k, row));
    }
}

// Row 0: a contact, a wire and a coil; row 1: a comment; row 2: a branch with a latch block;
// rows 3..4: a counter block with its preset.
inline std::unique_ptr<diagram::Diagram> Mixed() {
    auto d = std::make_unique<diagram::Diagram>();
    diagram::NewDiagram(*d);
    diagram::LadderGrid& g = d->grid;
    PutElement(g, 1, 0, diagram::CodeContactNO, "0001", "START");
    for (int c = 2; c < 12; ++c) g.cell(c, 0) = diagram::CodeHLine;
    PutElement(g, 12, 0, diagram::CodeCoil, "tm03", " 0150 ");
    PutComment(g, 1, "Motor pumpe", "kraj");
    PutElement(g, 1, 2, diagram::CodeContactNC, "hr07", "");
    g.cell(2, 2) = diagram::CodeTeeDown;
    PutElement(g, 12, 2, diagram::CodeLatch, "hr01", "DRZI");
    g.cell(12, 3) = diagram::CodeLatchReset;
    g.cell(2, 3) = diagram::CodeCornerUpRight;
    PutElement(g, 3, 4, diagram::CodeCoilNot, "0100", "");
    PutElement(g, 12, 4, diagram::CodeCounter, "ct02", "0042");
    g.cell(12, 5) = diagram::CodeCounterReset;
    d->edit.last_used_row = 5;
    d->edit.cursor_col = 12;
    d->edit.cursor_row = 3;
    d->edit.view_top = 0x0102;
    return d;
}

// Every row used: contacts in column 1, a coil in column 12, a comment every tenth row.
inline std::unique_ptr<diagram::Diagram> Full() {
    auto d = std::make_unique<diagram::Diagram>();
    diagram::NewDiagram(*d);
    for (int row = 0; row < diagram::kRows; ++row) {
        if (row % 10 == 9) {
            PutComment(d->grid, row, "komentar " + std::to_string(row), "");
            continue;
        }
        for (int c = 1; c < 12; ++c) {
            PutElement(d->grid, c, row, c % 2 ? diagram::CodeContactNO : diagram::CodeContactNC,
                       "0" + std::to_string(c % 8) + "17", "L" + std::to_string(row));
        }
        PutElement(d->grid, 12, row, diagram::CodeCoil, "2377", "IZLAZ");
    }
    d->edit.last_used_row = diagram::kRows - 1;
    d->edit.view_top = diagram::kMaxViewTop;
    d->edit.cursor_row = 7;
    d->edit.cursor_col = 12;
    return d;
}

}  // namespace diagram::samples
