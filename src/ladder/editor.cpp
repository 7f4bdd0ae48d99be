/*
 * Runs the ladder editor as one loop: show the cursor, wait for a key that maps to a command, run
 * it, record the result for undo. EnterEditor owns the loop; NextCommand polls the keyboard and
 * deals with the rung clipboard on the way, and Run hands the other commands to the cursor, edit,
 * file or hook function behind them. The passes share ed.loop, which keeps the cursor place from
 * before the command and the undo history, so the old place has to be stored before Run changes
 * it.
 */
#include "ladder/editor.h"

#include <algorithm>

#include "ladder/cursor_moves.h"
#include "ladder/edit_ops.h"
#include "ladder/editor_files.h"
#include "ladder/editor_keys.h"
#include "ladder/editor_screen.h"
#include "ladder/view_render.h"

namespace ladder {

namespace {

// Calling an empty std::function would throw std::bad_function_call, so a hook that was not filled
// in is skipped.
void Call(const EditorHooks::Hook& hook, Editor& ed) {
    if (hook) hook(ed);
}

// The flag is cleared first, so later entries skip this. Without a pending fade the editor was not
// entered straight from start-up, and a start name is then left unloaded.
void FirstEntry(Editor& ed, bool& first_entry) {
    first_entry = false;
    ed.loop.old_col = 0;
    ed.loop.old_row = 0;
    if (ed.scr.state().fade_pending && !ed.start_name.empty()) LoadStartDiagram(ed);
}

// The cursor where the last command left it, and the position display.
void ShowWhereTheCursorIs(Editor& ed) {
    diagram::EditState& e = ed.edit();
    // This only raises the value: with the cursor on grid row 57 a last used row of 40 becomes 57,
    // and moving back up leaves it at 57.
    e.last_used_row = std::max(e.last_used_row, ed.CursorGridRow());
    if (e.cursor_col != ed.loop.old_col) HideCursorAt(ed, ed.loop.old_col, ed.loop.old_row);
    ShowCursor(ed);
    ShowPosition(ed);
    ed.scr.pc().log.diagram_named(e.diagram_name);
}

// Every change a command made becomes one step of the undo history; a load or a new diagram
// starts the history afresh.
void NoteChanges(Editor& ed, Command c, const CursorPlace& before) {
    UndoHistory& h = ed.loop.history;
    const bool fresh_start = c == Command::Load || c == Command::New;
    if (fresh_start && !HistoryKnows(h, ed.diagram)) {
        StartHistory(h, ed.diagram);
    } else {
        // A Load or New also comes here when the history still knows the diagram, as after Esc at
        // the warning, so a cancelled command does not restart the history.
        NoteCommand(h, ed.diagram, before);
    }
}

// PasteRung is consumed inside NextCommand and never reaches the NoteChanges call in EnterEditor,
// so its undo step is recorded here, with the cursor place taken before the hook runs.
void Paste(Editor& ed, const EditorHooks& hooks) {
    const CursorPlace before = CursorOf(ed.diagram);
    Call(hooks.paste_rung, ed);
    NoteChanges(ed, Command::PasteRung, before);
}

void UndoOrRedo(Editor& ed, bool redo) {
    UndoHistory& h = ed.loop.history;
    // False means no step was taken: a click answers and the view is not redrawn.
    if (!(redo ? Redo(h, ed.diagram) : Undo(h, ed.diagram))) {
        ed.sounds.ClickBeep();
        return;
    }
    RedrawView(ed);
}

// Polls until a key gives a command; the rung clipboard's keys run on the way.
EditorCommand NextCommand(Editor& ed, const EditorHooks& hooks) {
    for (;;) {
        const screen::KeyCode key = ed.keys.PollKeyLower();
        if (key == screen::KeyNone) continue;
        const EditorCommand c = MapEditorKey(key, ed.keys.ShiftFlags());
        switch (c.command) {
            case Command::None:
                break;
            case Command::CopyRung:
                Call(hooks.copy_rung, ed);
                break;
            case Command::PasteRung:
                Paste(ed, hooks);
                break;
            default:
                return c;
        }
    }
}

[[noreturn]] void Quit(Editor& ed) {
    ed.scr.state().fade_pending = 1;  // the screen is not faded out
    ed.scr.Fatal("");
}

void Run(Editor& ed, const EditorCommand& c, const EditorHooks& hooks) {
    switch (c.command) {
        case Command::Place:
            PlaceElement(ed, c.code, c.shift);
            break;
        case Command::MoveUp:
            MoveVertical(ed, c.shift ? -kPageRows : -1);
            break;
        case Command::MoveDown:
            MoveVertical(ed, c.shift ? kPageRows : 1);
            break;
        case Command::MoveLeft:
            MoveHorizontal(ed, false, c.shift);
            break;
        case Command::MoveRight:
            MoveHorizontal(ed, true, c.shift);
            break;
        case Command::NextLine:
            NextLine(ed);
            break;
        case Command::BackOneCell:
            BackOneCell(ed);
            break;
        case Command::FirstPage:
            ToFirstPage(ed);
            break;
        case Command::LastPage:
            ToLastPage(ed);
            break;
        case Command::EditLabel:
            EditLabel(ed);
            break;
        case Command::InsertRow:
            InsertRow(ed);
            break;
        case Command::DeleteRow:
            DeleteRow(ed);
            break;
        case Command::Save:
            SaveCommand(ed);
            break;
        case Command::Load:
            LoadCommand(ed);
            break;
        case Command::New:
            NewCommand(ed);
            break;
        case Command::Quit:
            // No break is needed, since Quit is noreturn and control cannot fall into Compile.
            Quit(ed);
        case Command::Compile:
            Call(hooks.compile, ed);
            break;
        case Command::Merge:
            Call(hooks.merge, ed);
            break;
        case Command::Print:
            Call(hooks.print, ed);
            break;
        case Command::Simulate:
            Call(hooks.simulate, ed);
            break;
        case Command::Watch:
            Call(hooks.watch, ed);
            break;
        case Command::Comment:
            Call(hooks.comment, ed);
            break;
        case Command::FindNew:
            Call(hooks.find_new, ed);
            break;
        case Command::FindNext:
            Call(hooks.find_next, ed);
            break;
        case Command::Undo:
        case Command::Redo:
            UndoOrRedo(ed, c.command == Command::Redo);
            break;
        // Dealt with before Run: None, CopyRung and PasteRung in NextCommand, Menu in EnterEditor.
        case Command::None:
        case Command::Menu:
        case Command::CopyRung:
        case Command::PasteRung:
            break;
    }
}

}  // namespace

void EnterEditor(Editor& ed, bool& first_entry, const EditorHooks& hooks) {
    SetUpEditorScreen(ed);
    // This comes before the history check below, so that a diagram loaded at start-up is the one
    // the history starts from.
    if (first_entry) FirstEntry(ed, first_entry);
    // Whatever changed the diagram while the editor was away (the creator) starts afresh.
    if (!HistoryKnows(ed.loop.history, ed.diagram)) StartHistory(ed.loop.history, ed.diagram);
    RedrawView(ed);
    ed.scr.ShowPalette();
    for (;;) {
        ShowWhereTheCursorIs(ed);
        const EditorCommand c = NextCommand(ed, hooks);
        ed.keys.FlushKeyboard();
        // Stored before Run moves the cursor: ShowWhereTheCursorIs needs the old place to take the
        // mark away when the column has changed.
        ed.loop.old_col = ed.edit().cursor_col;
        ed.loop.old_row = ed.edit().cursor_row;
        if (c.command == Command::Menu) return;
        const CursorPlace before = CursorOf(ed.diagram);
        Run(ed, c, hooks);
        // Undo and Redo work on the history themselves; noting them as well would treat their
        // result as a new command.
        if (c.command != Command::Undo && c.command != Command::Redo) {
            NoteChanges(ed, c.command, before);
        }
    }
}

}  // namespace ladder
