// What every part of the ladder editor works on: the screen units, the diagram with its editing
// state, the table of diagram files and the few values the editor loop keeps between commands
// and between entries. The program object owns all of it; an Editor only refers to it.
#pragma once
#include <string>

#include "diagram/ladder_grid.h"
#include "diagram/sav_table.h"
#include "ladder/undo_history.h"
#include "screen/keyboard.h"
#include "screen/screen.h"
#include "screen/sounds.h"

namespace pc {
class DosFile;
}

namespace ladder {

constexpr int kCellPixels = 48;      // a cell is 48 x 48 pixels: 6 glyphs by 3 glyph lines
constexpr int kLastColumn = 12;      // the only column an output element may stand in
constexpr int kViewPixelRows = 400;  // the view area above the separator line
constexpr int kNotShown = 0xFFFF;    // nothing shown yet in the position display

// The editor loop's memory: where the cursor was before the last command, what the position
// display shows now, and the undo history.
struct EditorLoopState {
    int old_col = 0;
    int old_row = 0;  // a view row
    int shown_col = kNotShown;
    int shown_row = kNotShown;  // CursorRow last shown
    int shown_view_top = kNotShown;
    UndoHistory history;
};

struct Editor {
    screen::Screen& scr;
    screen::Keys& keys;
    screen::Sounds& sounds;
    pc::DosFile& file;  // the program's one file variable for short file work
    diagram::Diagram& diagram;
    diagram::SavTable& sav_table;
    EditorLoopState& loop;
    // StartName: the diagram name given on the command line, empty when there was none (no
    // parameter, "/EDIT" or "/FAST"). A run started with a name ends at a bad diagram file.
    const std::string& start_name;

    diagram::LadderGrid& grid() { return diagram.grid; }
    diagram::EditState& edit() { return diagram.edit; }
    int CursorGridRow() const { return diagram.edit.view_top + diagram.edit.cursor_row; }
    // The view row of a grid row; in view when 0..7.
    int ViewRowOf(int row) const { return row - diagram.edit.view_top; }
    bool InView(int row) const {
        const int v = ViewRowOf(row);
        return v >= 0 && v < diagram::kViewRows;
    }
};

}  // namespace ladder
