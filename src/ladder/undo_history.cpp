#include "ladder/undo_history.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace ladder {

namespace {

// The grid is compared and patched as plain bytes: it has to be all fields, no padding.
static_assert(std::is_trivially_copyable_v<diagram::LadderGrid>);
static_assert(sizeof(diagram::LadderGrid) ==
              sizeof(diagram::LadderGrid::cells) + sizeof(diagram::LadderGrid::operands) +
                  sizeof(diagram::LadderGrid::texts) + sizeof(diagram::LadderGrid::comments) +
                  sizeof(diagram::LadderGrid::rung_numbers));

constexpr size_t kGridBytes = sizeof(diagram::LadderGrid);
constexpr size_t kChunks = (kGridBytes + kUndoChunk - 1) / kUndoChunk;
static_assert(kChunks <= UINT16_MAX);

uint8_t* Bytes(diagram::LadderGrid& g) { return reinterpret_cast<uint8_t*>(&g); }
const uint8_t* Bytes(const diagram::LadderGrid& g) { return reinterpret_cast<const uint8_t*>(&g); }

size_t ChunkStart(size_t chunk) { return chunk * kUndoChunk; }
size_t ChunkSize(size_t chunk) { return std::min(kUndoChunk, kGridBytes - ChunkStart(chunk)); }

bool SameGrid(const diagram::LadderGrid& a, const diagram::LadderGrid& b) {
    return std::memcmp(&a, &b, kGridBytes) == 0;
}

// The step from the seen state to the grid now: the seen bytes of every chunk that changed,
// which the seen grid then takes over from the new one.
UndoState TakeChanges(UndoHistory& h, const diagram::LadderGrid& now, const CursorPlace& where) {
    UndoState s{{}, {}, h.seen_last_used_row, where, h.seen_id};
    uint8_t* seen = Bytes(*h.seen);
    const uint8_t* next = Bytes(now);
    for (size_t chunk = 0; chunk < kChunks; ++chunk) {
        const size_t at = ChunkStart(chunk), n = ChunkSize(chunk);
        if (std::memcmp(seen + at, next + at, n) == 0) continue;
        s.chunks.push_back(static_cast<uint16_t>(chunk));
        s.bytes.insert(s.bytes.end(), seen + at, seen + at + n);
        std::memcpy(seen + at, next + at, n);
    }
    return s;
}

// Go one step: the seen grid and the step swap their bytes, the diagram follows the seen grid
// in the chunks that moved, and the step is left holding the state just left.
void Go(UndoHistory& h, diagram::Diagram& d, UndoState& s) {
    uint8_t* seen = Bytes(*h.seen);
    uint8_t* grid = Bytes(d.grid);
    uint8_t* kept = s.bytes.data();
    for (const uint16_t chunk : s.chunks) {
        const size_t at = ChunkStart(chunk), n = ChunkSize(chunk);
        std::swap_ranges(seen + at, seen + at + n, kept);
        std::memcpy(grid + at, seen + at, n);
        kept += n;
    }
    std::swap(s.last_used_row, h.seen_last_used_row);
    std::swap(s.id, h.seen_id);
    d.edit.last_used_row = h.seen_last_used_row;
    d.edit.view_top = s.where.view_top;
    d.edit.cursor_row = s.where.cursor_row;
    d.edit.cursor_col = s.where.cursor_col;
    d.edit.modified = h.seen_id != h.saved_id;
}

bool Step(UndoHistory& h, diagram::Diagram& d, std::deque<UndoState>& from,
          std::deque<UndoState>& to) {
    if (from.empty() || !HistoryKnows(h, d)) return false;
    to.push_back(std::move(from.back()));
    from.pop_back();
    Go(h, d, to.back());
    return true;
}

}  // namespace

CursorPlace CursorOf(const diagram::Diagram& d) {
    return {d.edit.view_top, d.edit.cursor_row, d.edit.cursor_col};
}

void StartHistory(UndoHistory& h, const diagram::Diagram& d) {
    h.undo.clear();
    h.redo.clear();
    if (h.seen)
        *h.seen = d.grid;
    else
        h.seen = std::make_unique<diagram::LadderGrid>(d.grid);
    h.seen_last_used_row = d.edit.last_used_row;
    h.seen_id = h.next_id++;
    h.saved_id = h.seen_id;
}

bool HistoryKnows(const UndoHistory& h, const diagram::Diagram& d) {
    return h.seen && SameGrid(*h.seen, d.grid);
}

void NoteCommand(UndoHistory& h, const diagram::Diagram& d, const CursorPlace& before) {
    if (!h.seen) {
        StartHistory(h, d);
        return;
    }
    if (UndoState step = TakeChanges(h, d.grid, before); !step.chunks.empty()) {
        h.undo.push_back(std::move(step));
        if (h.undo.size() > kUndoLevels) h.undo.pop_front();
        h.redo.clear();
        h.seen_id = h.next_id++;
    }
    h.seen_last_used_row = d.edit.last_used_row;
    if (!d.edit.modified) h.saved_id = h.seen_id;
}

bool Undo(UndoHistory& h, diagram::Diagram& d) { return Step(h, d, h.undo, h.redo); }

bool Redo(UndoHistory& h, diagram::Diagram& d) { return Step(h, d, h.redo, h.undo); }

}  // namespace ladder
