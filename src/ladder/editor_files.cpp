/*
 * Carries out the editor's save, load and new commands, asking the user for whatever they need.
 * The screen state's name_text links the steps: the input line or pick list leaves the name there,
 * a blank first character means the user gave none, and the command reads it back before going on
 * to the file. The view is redrawn here only where a command may have changed or covered it.
 */
#include "ladder/editor_files.h"

#include <string>

#include "ladder/diagram_file_commands.h"
#include "ladder/pick_list.h"
#include "ladder/view_render.h"
#include "platform/dos_file.h"
#include "screen/input_line.h"

namespace ladder {

namespace {

// The file name a diagram carries until it has one of its own; CurrentName turns it into an empty
// offer on the input line.
constexpr char kNeverSaved[] = "\"";

DiagramFileContext FileContext(Editor& ed) { return {ed.file, ed.scr, ed.keys, ed.sounds}; }
PickContext Picker(Editor& ed) { return {ed.scr, ed.keys, ed.sounds}; }

// The name the save's input line starts with: the diagram's own, once it has one.
std::string CurrentName(const diagram::EditState& e) {
    return e.file_name == kNeverSaved ? "" : e.file_name;
}

void UpperCaseName(std::string& name) {
    // Only a to z within the first kNameLen characters change, by subtracting 32: 'b' (98) becomes
    // 'B' (66). Digits, blanks and other codes stay as they are.
    for (size_t i = 0; i < name.size() && i < diagram::kNameLen; ++i) {
        if (name[i] >= 'a' && name[i] <= 'z') name[i] = static_cast<char>(name[i] - ('a' - 'A'));
    }
}

// Another diagram's file would be overwritten: true when the user confirms with F4.
bool ConfirmOverwrite(Editor& ed) {
    screen::Screen& scr = ed.scr;
    scr.SetCellOrigin(0, 0);
    scr.DrawGlyphTextFast(20, 446, "Fajl postoji!");
    scr.DrawGlyphTextFast(20, 464, "F4 potvr|uje...");
    // Any other key refuses, and AskSaveName then goes round to the input line again.
    if (ed.keys.WaitKey() != screen::KeyF4) return false;
    ClearMessageArea(scr);
    return true;
}

// The name to save under in NameText; a blank first character when the user gave none.
void AskSaveName(Editor& ed) {
    std::string& name = ed.scr.state().name_text;
    for (;;) {
        screen::InputFileName(ed.scr, ed.keys, screen::kOfferExistingFile | diagram::kNameLen,
                              CurrentName(ed.edit()), screen::FieldText::kName);
        // F6 on the input line is reported as the first character of the name. It must be tested
        // before the name is treated as text; the pick list then supplies the name and ends the
        // asking.
        if (static_cast<uint8_t>(name[0]) == screen::KeyF6) {
            PickExistingName(Picker(ed), ed.sav_table);
            return;
        }
        UpperCaseName(name);
        // The order spares needless work: a blank name ends at once, the diagram's own file is
        // saved again without a question, and only another name is looked up on disk. The typed
        // name is padded first because it is compared with the stored file_name.
        if (name[0] == ' ' || diagram::PadName(name) == ed.edit().file_name ||
            !diagram::DiagramFileExists(ed.file, name) || ConfirmOverwrite(ed)) {
            return;
        }
    }
}

bool NoFreeSpace(Editor& ed) { return ed.scr.pc().dos.disk_free() == 0; }

}  // namespace

void SaveCommand(Editor& ed) {
    // All refusals come before the name is asked for, so the user never types a name in vain for
    // one of these reasons.
    if (diagram::FindLastUsedRow(ed.diagram) || ed.sav_table.count >= diagram::kSavMaxNames ||
        NoFreeSpace(ed)) {
        ed.sounds.ErrorBeep();
        return;
    }
    AskSaveName(ed);
    if (ed.scr.state().name_text[0] == ' ') return;
    ShowWaitMessage(ed.scr);
    if (WriteDiagram(FileContext(ed), ed.diagram, ed.sav_table) ==
        diagram::WriteOutcome::WriteError) {
        RedrawView(ed);
    }
}

void LoadCommand(Editor& ed) {
    if (ed.sav_table.count == 0) {
        ed.sounds.ErrorBeep();
        return;
    }
    PickDiagram(Picker(ed), ed.sav_table);
    if (ed.scr.state().name_text[0] == ' ') return;
    const bool started_with_name = !ed.start_name.empty();
    // With NotFound the view is left as it is; every other outcome redraws it, since the diagram
    // may have been replaced.
    if (LoadDiagram(FileContext(ed), ed.diagram, ed.sav_table, started_with_name) !=
        diagram::LoadOutcome::NotFound) {
        RedrawView(ed);
    }
}

// No redraw here: EnterEditor draws the view after its first-entry work.
void LoadStartDiagram(Editor& ed) {
    ed.scr.state().name_text = diagram::PadName(ed.start_name);
    LoadDiagram(FileContext(ed), ed.diagram, ed.sav_table, true);
}

void NewCommand(Editor& ed) {
    if (ed.edit().modified) {
        screen::Screen& scr = ed.scr;
        scr.SetStrokeFont(screen::kStrokeDefaultFont | 1);
        scr.DrawStrokeText(8, 458, "Ako zelite da snimite,");
        scr.DrawStrokeText(8, 468, "otkazite sa Esc");
        // Carons over the two z's.
        constexpr int kCarons[4][2] = {{42, 458}, {43, 458}, {43, 468}, {42, 468}};
        for (const auto& p : kCarons) scr.pc().graphics.put_pixel(p[0], p[1], 15);
        const screen::KeyCode k = ed.keys.WaitKey();
        // The warning is cleared before the key is judged, so it is gone whether the diagram is
        // kept or replaced. Any key but Esc goes on to the new diagram.
        ClearMessageArea(scr);
        if (k == screen::KeyEsc) return;
    }
    diagram::NewDiagram(ed.diagram);
    RedrawView(ed);
}

}  // namespace ladder
