// A view full of every cell code, as a picture a person can look at (editor_shots/ in the build
// folder), checked for a drawing in every cell that holds something.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ladder/editor_run.h"
#include "support/diagram_samples.h"

namespace ladder {
namespace {

using diagram::samples::PutElement;

// The operand and text default to empty, so wires and blanks need just a column and a code.
struct Put {
    int col;
    uint8_t code;
    const char* operand = "";
    const char* text = "";
};

void PutRow(diagram::LadderGrid& g, int row, std::initializer_list<Put> cells) {
    for (int c = 1; c < diagram::kColumns; ++c) g.cell(c, row) = diagram::CodeHLine;
    for (const Put& p : cells) PutElement(g, p.col, row, p.code, p.operand, p.text);
}

void PutEveryCode(diagram::Diagram& d) {
    diagram::LadderGrid& g = d.grid;
    PutRow(g, 0,
           {{1, '1', "0001", "START"},
            {2, '0', "0002", "STOP"},
            {3, 'y'},
            {5, 'h'},
            {8, 'G'},
            {10, 'I'},
            {12, '<', "0100", "MOTOR"}});
    PutRow(g, 1,
           {{1, '1', "0100", "SAMO"},
            {3, 'Q'},
            {4, ' '},
            {5, 0x60},
            {6, ' '},
            {7, ' '},
            {8, 'a'},
            {10, 'l'},
            {11, ' '},
            {12, 'D', "0101", "ALARM"}});
    PutRow(g, 2,
           {{1, '0', "tm05", "TIMER"},
            {5, 'b'},
            {8, 'O'},
            {9, 'b'},
            {10, 'Q'},
            {12, '3', "hr07", "DRZI"}});
    PutRow(g, 3, {{1, '1', "ct02", "PUNO"}, {12, '4'}});
    diagram::samples::PutComment(g, 4, "Brojac komada na traci: ct02 broji do 42, 0005 ga vraca.",
                                 "kraj");
    PutRow(g, 5, {{1, '1', "0004", "SENZOR"}, {12, '5', "ct02", "0042"}});
    PutRow(g, 6, {{1, '1', "0005", "RESET"}, {12, '6'}});
    PutRow(g, 7, {{1, '0', "0006", ""}, {4, '1', "hr07", "DRZI"}, {12, '<', "tm07", " 0300 "}});
    d.edit.last_used_row = 7;
    diagram::RailMarksAfterLoad(d);
    diagram::NumberRungs(g);
    d.edit.cursor_col = 5;
    d.edit.cursor_row = 2;
}

class EditorShot : public ladder::testing::EditorRun {};

TEST_F(EditorShot, EveryCellCodeOnOneScreen) {
    KeepShots();
    PutEveryCode(*diagram);
    ASSERT_EQ(Play("shot editor_all_cells"), 2);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(shots_dir) / "editor_all_cells.png"));
    for (int v = 0; v < diagram::kViewRows; ++v) {
        for (int c = 0; c < diagram::kColumns; ++c) {
            const uint8_t code = Grid().cell(c, v);
            if (code == diagram::CodeBlank || (code == diagram::CodeComment && c != 1)) continue;
            int lit = 0;
            for (int y = 48 * v; y < 48 * v + 48; ++y)
                for (int x = 48 * c; x < 48 * c + 48; ++x) lit += Pixel(x, y) != 0;
            EXPECT_GT(lit, 20) << "cell (" << c << ", " << v << ") code " << int(code);
        }
    }
    ExpectViewShowsTheGrid();
}

}  // namespace
}  // namespace ladder
