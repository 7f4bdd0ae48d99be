// Undo and redo of the editor, up to kUndoLevels back. The history keeps one whole grid, the
// state it last saw, and per step only the chunks of the grid that the change touched, with
// the cursor where the change was made. It compares the grid after every command with the
// state it last saw, so every change is caught, whichever command made it.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "diagram/ladder_grid.h"

namespace ladder {

constexpr size_t kUndoLevels = 64;
// A grid is compared and kept in chunks of this many bytes: a one-cell change touches a few.
constexpr size_t kUndoChunk = 256;

struct CursorPlace {
    int view_top = 0;
    int cursor_row = 0;
    int cursor_col = 1;
};

// One step between two neighbouring states: the state's own bytes in the chunks where it
// differs from its neighbour. Going the step swaps them with the grid's, so the same record
// then leads back the other way.
struct UndoState {
    std::vector<uint16_t> chunks;  // chunk numbers, rising
    std::vector<uint8_t> bytes;    // kUndoChunk per chunk (less for a short last chunk)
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
