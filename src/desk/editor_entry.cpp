/*
 * Joins the ladder editor to the state held in Desk. EditorOn gathers the parts an editor works
 * on, MakeEditorHooks wraps each added feature in a callback, and RunEditor passes both to
 * EnterEditor. The hooks are made once, in the Desk constructor, while an Editor is made at each
 * entry, so a hook gets the Editor as an argument and takes the rest from the Desk it refers to.
 */
#include "desk/editor_entry.h"

#include "desk/online/watch_mode.h"
#include "ladder/comment_editor.h"
#include "ladder/compile_command.h"
#include "ladder/cursor_moves.h"
#include "ladder/diagram_search_commands.h"
#include "ladder/merge_screen.h"
#include "ladder/print_diagram.h"
#include "ladder/rung_clipboard_commands.h"
#include "ladder/view_render.h"
#include "sim/sim_from_editor.h"

namespace desk {

// The values are matched by position, so their order must stay the one ladder::Editor expects.
ladder::Editor EditorOn(Desk& desk) {
    return {desk.screen,  desk.keys,      desk.sounds,      desk.work_file,
            desk.diagram, desk.sav_table, desk.editor_loop, desk.startup.start_name};
}

namespace {

// The three view callbacks refer to ed, so they may be used just while the command runs.
void Compile(Desk& desk, ladder::Editor& ed) {
    ladder::RunCompileCommand(
        {ed.scr, ed.keys, ed.sounds, ed.diagram, desk.compiler, desk.aux.conn_error_text,
         ladder::CompileEditorView{[&ed] { ladder::HideCursor(ed); },
                                   [&ed](int row) { ladder::ShowRow(ed, row); },
                                   [&ed] { ladder::RedrawView(ed); }}});
}

}  // namespace

ladder::EditorHooks MakeEditorHooks(Desk& desk) {
    ladder::EditorHooks hooks;
    hooks.compile = [&desk](ladder::Editor& ed) { Compile(desk, ed); };
    hooks.merge = [&desk](ladder::Editor& ed) {
        ladder::RunMergeCommand(
            {ed.scr, ed.keys, ed.sounds, desk.sav_table, [&ed] { ladder::RedrawView(ed); }});
    };
    hooks.simulate = [&desk](ladder::Editor& ed) {
        sim::SimulateFromEditor(ed, desk.sim, desk.compiler, desk.aux.conn_error_text);
    };
    hooks.watch = [&desk](ladder::Editor& ed) { WatchFromEditor(desk, ed); };
    hooks.print = [&desk](ladder::Editor& ed) {
        ladder::PrintDiagram(ed, desk.aux.printer_pictures);
    };
    hooks.comment = [](ladder::Editor& ed) { ladder::EditComment(ed); };
    // Clipboard and search term live in Desk, so they outlast the Editor of one entry.
    hooks.copy_rung = [&desk](ladder::Editor& ed) { ladder::CopyRung(ed, desk.clipboard); };
    hooks.paste_rung = [&desk](ladder::Editor& ed) { ladder::PasteRung(ed, desk.clipboard); };
    hooks.find_new = [&desk](ladder::Editor& ed) { ladder::FindNew(ed, desk.search); };
    hooks.find_next = [&desk](ladder::Editor& ed) { ladder::FindNext(ed, desk.search); };
    return hooks;
}

void RunEditor(Desk& desk) {
    ladder::Editor editor = EditorOn(desk);
    ladder::EnterEditor(editor, desk.startup.editor_first_entry, desk.editor_hooks);
}

}  // namespace desk
