/*
 * Translates one key and its shift flags into an editor command, keeping no state between calls.
 * MapEditorKey picks the table: Alt gives nothing, Ctrl goes to MapCtrlKey, and the rest goes to
 * MapPlainKey. A default EditorCommand stands for a key without a meaning, and the editor loop
 * polls on when it gets one.
 */
#include "ladder/editor_keys.h"

#include "diagram/cell_codes.h"
#include "platform/bios_keyboard.h"

namespace ladder {

namespace {

using namespace screen;

constexpr KeyCode kPolledHome = KeyHomePolled;

EditorCommand Do(Command c, bool shift) { return {c, 0, shift}; }
EditorCommand Put(uint8_t code, bool shift) { return {Command::Place, code, shift}; }

// A separate table is needed because some codes mean something else under Ctrl: KeyIns inserts a
// row here but edits the label in MapPlainKey. A Ctrl key not listed here does nothing; it never
// falls back to the plain table.
EditorCommand MapCtrlKey(KeyCode key, bool shift) {
    switch (key) {
        case KeyCtrl('N'):
            return Do(Command::New, shift);
        case KeyCtrl('Q'):
            return Do(Command::Quit, shift);
        case KeyCtrl('F'):
            return Do(shift ? Command::FindNext : Command::FindNew, shift);
        case KeyCtrlF1:
            return Do(Command::FirstPage, shift);
        case KeyCtrlF1 + 4:  // Ctrl+F5
            return Do(Command::LastPage, shift);
        case KeyCtrlF1 + 1:  // Ctrl+F2: Shift+F2 folds onto Esc
            return Do(Command::Watch, shift);
        case KeyIns:  // Ctrl+Ins, also Ctrl+X
            return Do(Command::InsertRow, shift);
        case KeyDel:  // Ctrl+Del, also Ctrl+Y
            return Do(Command::DeleteRow, shift);
        case KeyCtrl('C'):
            return Do(Command::CopyRung, shift);
        case KeyCtrl('V'):
            return Do(Command::PasteRung, shift);
        case KeyCtrl('Z'):
            return Do(shift ? Command::Redo : Command::Undo, shift);
        default:
            return {};
    }
}

// Shift with F1..F6, F8..F10 and Enter: keys the editor leaves alone.
bool IsIgnoredWithShift(KeyCode key) {
    // The ranges leave out KeyShiftF1 + 6, which is Shift+F7. As Shift+F8 folds to '!' (33), the
    // code one below it is 32, the space, and Shift+Space has to get through because it erases the
    // row.
    return key == KeyEnter || (key >= KeyShiftF1 && key <= KeyShiftF1 + 5) ||
           (key >= KeyShiftF1 + 7 && key <= KeyShiftF1 + 9);
}

EditorCommand MapPlainKey(KeyCode key, bool shift) {
    // Shift+1 before the Shift rule: its '!' is also what Shift+F8 folds to.
    if (key == '!') return shift ? Put(diagram::CodeContactNC, shift) : EditorCommand{};
    // This must stand before the switch: Shift+F2 folds onto Esc and would otherwise open the
    // menu.
    if (shift && IsIgnoredWithShift(key)) return {};
    switch (key) {
        // For this group the key value is itself the cell code, so it is passed on unchanged. The
        // keys further down need a code of their own, such as '0' for the coil.
        case '1':
        case '3':
        case '5':
        case diagram::CodeVLine:
        case diagram::CodeCross:
        case diagram::CodeTeeRight:
        case diagram::CodeTeeLeft:
        case diagram::CodeTeeUp:
        case diagram::CodeTeeDown:
            return Put(key, shift);
        case '0':
            return Put(diagram::CodeCoil, shift);
        case ')':
            return Put(diagram::CodeCoilNot, shift);
        // Both forms of Tab place the same wire; the shift flag carried along makes PlaceElement
        // run it to column 11.
        case KeyTab:  // also F9
        case KeyShiftTab:
            return Put(diagram::CodeHLine, shift);
        case kPolledHome:
            return Put(diagram::CodeCornerDownRight, shift);
        case KeyPgUp:
            return Put(diagram::CodeCornerDownLeft, shift);
        case KeyEnd:
            return Put(diagram::CodeCornerUpRight, shift);
        case KeyPgDn:
            return Put(diagram::CodeCornerUpLeft, shift);
        case KeySpace:
            return Put(diagram::CodeBlank, shift);
        case 't':
            return Do(Command::Comment, shift);
        case KeyUp:
            return Do(Command::MoveUp, shift);
        case KeyDown:
            return Do(Command::MoveDown, shift);
        case KeyLeft:
            return Do(Command::MoveLeft, shift);
        case KeyRight:
            return Do(Command::MoveRight, shift);
        case KeyEnter:
            return Do(Command::NextLine, shift);
        case KeyBackspace:
            return Do(Command::BackOneCell, shift);
        case KeyIns:
            return shift ? EditorCommand{} : Do(Command::EditLabel, shift);
        case KeyF4:
            return Do(Command::Save, shift);
        case KeyF8:
            return Do(Command::Load, shift);
        // Letters come in lower case, so 'c' and Shift+'c' differ only by the flag.
        case 'c':
            return Do(shift ? Command::Merge : Command::Compile, shift);
        case KeyF12:
            return Do(Command::Print, shift);
        case KeyF2:
            return Do(Command::Simulate, shift);
        case KeyEsc:
            return Do(Command::Menu, shift);
        default:
            return {};
    }
}

}  // namespace

EditorCommand MapEditorKey(KeyCode key, uint8_t shift_flags) {
    // Either Shift key counts; the masked bits become a plain bool.
    const bool shift = shift_flags & (pc::shift::kLeftShift | pc::shift::kRightShift);
    // Tested before Ctrl, so Ctrl and Alt held together also give nothing.
    if (shift_flags & pc::shift::kAlt) return {};
    if (shift_flags & pc::shift::kCtrl) return MapCtrlKey(key, shift);
    return MapPlainKey(key, shift);
}

}  // namespace ladder
