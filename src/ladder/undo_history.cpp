#include "ladder/undo_history.h"

#include <cstring>

namespace ladder {

namespace {

bool SameGrid(const diagram::LadderGrid& a, const diagram::LadderGrid& b) {
    return a.cells == b.cells && a.operands == b.operands && a.texts == b.texts &&
           a.comments == b.comments && a.rung_numbers == b.rung_numbers;
}

void See(UndoHistory& h, const diagram::Diagram& d, uint64_t id) {
    if (h.seen)
        *h.seen = d.grid;
    else
        h.seen = std::make_unique<diagram::LadderGrid>(d.grid);
    h.seen_last_used_row = d.edit.last_used_row;
    h.seen_id = id;
}

// The state the history has seen, handed over to a stack with the place of its change. What
// it sees next comes right after (See or Restore), so no grid is made for the meantime.
UndoState TakeSeen(UndoHistory& h, const CursorPlace& where) {
    return UndoState{std::move(h.seen), h.seen_last_used_row, where, h.seen_id};
}

void Restore(UndoHistory& h, diagram::Diagram& d, UndoState& s) {
    d.grid = *s.grid;
    d.edit.last_used_row = s.last_used_row;
    d.edit.view_top = s.where.view_top;
    d.edit.cursor_row = s.where.cursor_row;
    d.edit.cursor_col = s.where.cursor_col;
    d.edit.modified = s.id != h.saved_id;
    h.seen = std::move(s.grid);
    h.seen_last_used_row = s.last_used_row;
    h.seen_id = s.id;
}

bool Step(UndoHistory& h, diagram::Diagram& d, std::deque<UndoState>& from,
          std::deque<UndoState>& to) {
    if (from.empty() || !HistoryKnows(h, d)) return false;
    UndoState target = std::move(from.back());
    from.pop_back();
    to.push_back(TakeSeen(h, target.where));
    Restore(h, d, target);
    return true;
}

}  // namespace

CursorPlace CursorOf(const diagram::Diagram& d) {
    return {d.edit.view_top, d.edit.cursor_row, d.edit.cursor_col};
}

void StartHistory(UndoHistory& h, const diagram::Diagram& d) {
    h.undo.clear();
    h.redo.clear();
    const uint64_t id = h.next_id++;
    See(h, d, id);
    h.saved_id = id;
}

bool HistoryKnows(const UndoHistory& h, const diagram::Diagram& d) {
    return h.seen && SameGrid(*h.seen, d.grid);
}

void NoteCommand(UndoHistory& h, const diagram::Diagram& d, const CursorPlace& before) {
    if (!h.seen) {
        StartHistory(h, d);
        return;
    }
    if (SameGrid(*h.seen, d.grid)) {
        h.seen_last_used_row = d.edit.last_used_row;
        if (!d.edit.modified) h.saved_id = h.seen_id;
        return;
    }
    h.undo.push_back(TakeSeen(h, before));
    if (h.undo.size() > kUndoLevels) h.undo.pop_front();
    h.redo.clear();
    See(h, d, h.next_id++);
    if (!d.edit.modified) h.saved_id = h.seen_id;
}

bool Undo(UndoHistory& h, diagram::Diagram& d) { return Step(h, d, h.undo, h.redo); }

bool Redo(UndoHistory& h, diagram::Diagram& d) { return Step(h, d, h.redo, h.undo); }

}  // namespace ladder
