/*
 * Assembles the ladder editor from parts of the desk and enters it with the desk's hooks; the
 * editor lasts for one visit only.
 */
#include "core/editor_entry.h"

namespace core {

ladder::Editor EditorOn(Desk& desk) {
    return {desk.screen,  desk.keys,      desk.sounds,      desk.work_file,
            desk.diagram, desk.sav_table, desk.editor_loop, desk.startup.start_name};
}

ladder::EditorHooks MakeEditorHooks(Desk&) { return {}; }

void RunEditor(Desk& desk) {
    ladder::Editor editor = EditorOn(desk);
    ladder::EnterEditor(editor, desk.startup.editor_first_entry, desk.editor_hooks);
}

}  // namespace core
