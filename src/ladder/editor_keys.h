// The editor's key map: a key (as PollKeyLower gives it) and the BIOS shift flags read with it
// turned into one editor command.
#pragma once
#include <cstdint>

#include "screen/key_codes.h"

namespace ladder {

enum class Command : uint8_t {
    None,   // the key does nothing in the editor
    Place,  // PlaceElement(code, shift)
    MoveUp,
    MoveDown,
    MoveLeft,
    MoveRight,
    NextLine,
    BackOneCell,
    FirstPage,
    LastPage,
    EditLabel,
    InsertRow,
    DeleteRow,
    Save,
    Load,
    New,
    Quit,
    Menu,
    Compile,
    Merge,
    Print,
    Simulate,
    Comment,
    CopyRung,  // these two run while the loop polls on
    PasteRung,
    FindNew,
    FindNext,
    Undo,
    Redo,
    Watch,  // the PLC live in the diagram
};

struct EditorCommand {
    Command command = Command::None;
    uint8_t code = 0;    // the cell code of Place
    bool shift = false;  // a Shift key was held
    bool operator==(const EditorCommand&) const = default;
};

EditorCommand MapEditorKey(screen::KeyCode key, uint8_t shift_flags);

}  // namespace ladder
