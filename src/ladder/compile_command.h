// The editor's compile command: compiles the diagram in the editor into NAME.cod and NAME.LST,
// then either offers the new listing in the listing window (with a warning when several
// outputs name the same relay) or shows the error and can put the cursor on the failing block.
// Both files are closed before the command returns; after a failed compile both are erased.
#pragma once
#include <functional>
#include <string_view>

#include "compiler/compile_diagram.h"
#include "diagram/ladder_grid.h"
#include "screen/keyboard.h"
#include "screen/screen.h"
#include "screen/sounds.h"

namespace ladder {

inline constexpr char kCompilingText[] = "kompajlira se dijagram:";
inline constexpr char kCompiledQuestion[] = "KOMPAJLIRANJE PROSLO: PREGLED LISTINGA?";
inline constexpr char kCompileErrorPrefix[] = "GRE[KA U KOMPAJLIRANJU: ";
inline constexpr char kKeepCursorChoice[] = "0 - kursor na staru poziciju";
inline constexpr char kErrorRowChoice[] = "1 - kursor na blok sa gre{kom";

// What the command needs of the editor around it.
struct CompileEditorView {
    std::function<void()> hide_cursor;      // the cursor marks taken off before compiling
    std::function<void(int row)> show_row;  // ShowRow: the row brought into view
    std::function<void()> redraw_view;      // the view drawn again over the cleared top
};

struct CompileCommandContext {
    screen::Screen& scr;
    screen::Keys& keys;
    screen::Sounds& sounds;
    diagram::Diagram& diagram;
    compiler::CompilerState& compiler;
    std::string_view conn_error_text;  // ConnErrorText of the auxiliary data file
    CompileEditorView editor;
};

// Runs the command and returns the compile's outcome (after the files were closed). When the
// files cannot be created the program ends through the fatal handler.
compiler::CompileResult RunCompileCommand(const CompileCommandContext& ctx);

}  // namespace ladder
