/*
 * Runs a search from a start cell and moves the cursor to the hit. FindNew stores the term and
 * starts at the top; FindNext reuses it from the cell after the cursor, without wrapping round to
 * the top.
 */
#include "ladder/diagram_search_commands.h"

#include "ladder/cursor_moves.h"
#include "ladder/diagram_file_commands.h"
#include "ladder/pick_list.h"
#include "ladder/view_render.h"
#include "screen/input_line.h"

namespace ladder {

namespace {

void SearchFrom(Editor& ed, const DiagramSearch& search, CellPosition start) {
    // Typing "____" gets here as four blanks, which would match any field holding only blanks.
    if (IsBlankTerm(search.term)) {
        ed.sounds.ErrorBeep();
        return;
    }
    ShowWaitMessage(ed.scr);
    diagram::EditState& e = ed.edit();
    if (const auto found = FindCell(ed.grid(), search.term, start, e.last_used_row)) {
        const int view_top = e.view_top, cursor_row = e.cursor_row;
        e.cursor_col = found->column;
        ShowRow(ed, found->row);
        // ShowRow draws nothing, so a changed view or cursor line is drawn here; a hit that
        // changes only the column needs no redraw.
        if (e.view_top != view_top || e.cursor_row != cursor_row) RedrawView(ed);
        ed.sounds.SuccessTune();
    } else {
        ed.sounds.ErrorSiren();
    }
    ClearMessageArea(ed.scr);
}

}  // namespace

void FindNew(Editor& ed, DiagramSearch& search) {
    screen::InputFileName(ed.scr, ed.keys, kSearchTermLen);
    // The input shares name_text with the diagram file name, so the term is kept separately in
    // search.
    const std::string& typed = ed.scr.state().name_text;
    if (typed.empty() || typed[0] == ' ') return;
    search.term = SearchTermFrom(typed);
    SearchFrom(ed, search, CellPosition{1, 0});
}

void FindNext(Editor& ed, DiagramSearch& search) {
    if (search.term.empty()) {
        FindNew(ed, search);
        return;
    }
    const auto start = CellAfter({ed.edit().cursor_col, ed.CursorGridRow()});
    if (!start) {
        ed.sounds.ErrorSiren();
        return;
    }
    SearchFrom(ed, search, *start);
}

}  // namespace ladder
