// Undo and redo of the editor: whole-grid states before each change, with the cursor where the
// change was made, up to kUndoLevels back. The history compares the grid after every command
// with the state it last saw, so every change is caught, whichever command made it.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>

#include "diagram/ladder_grid.h"

namespace ladder {

constexpr size_t kUndoLevels = 64;

struct CursorPlace {
    int view_top = 0;
    int cursor_row = 0;
    int cursor_col = 1;
};

struct UndoState {
    std::unique_ptr<diagram::LadderGrid> grid;
    int last_used_row = 0;
    CursorPlace where;  // the cursor where the change from or to this state was made
    uint64_t id = 0;
};

struct UndoHistory {
    std::deque<UndoState> undo;                 // newest last
    std::deque<UndoState> redo;                 // newest last
    std::unique_ptr<diagram::LadderGrid> seen;  // the grid as the history last saw it
    int seen_last_used_row = 0;
    uint64_t seen_id = 0;
    uint64_t saved_id = 0;  // the state that is on disk (or the fresh start)
    uint64_t next_id = 1;
};

// A fresh history with the diagram as it is now (after a load, a new diagram, the creator).
void StartHistory(UndoHistory& h, const diagram::Diagram& d);
// Whether the grid is still the one the history knows (false before its first start).
bool HistoryKnows(const UndoHistory& h, const diagram::Diagram& d);
// After a command: a changed grid is one more step, with the cursor as it was before the
// command; an unchanged grid whose Modified was cleared has just been saved.
void NoteCommand(UndoHistory& h, const diagram::Diagram& d, const CursorPlace& before);
// Go back or forward one step: the grid, LastUsedRow, the cursor and Modified (clear exactly
// at the saved state). False when there is nothing to undo or redo.
bool Undo(UndoHistory& h, diagram::Diagram& d);
bool Redo(UndoHistory& h, diagram::Diagram& d);

CursorPlace CursorOf(const diagram::Diagram& d);

}  // namespace ladder
