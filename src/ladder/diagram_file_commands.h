// The editor's load and save of diagram files with what the user sees of them: the wait
// message, the error messages and the fatal ends. The view itself is the caller's to redraw.
#pragma once
#include "diagram/diagram_file_io.h"
#include "ladder/pick_list.h"
#include "screen/keyboard.h"
#include "screen/screen.h"
#include "screen/sounds.h"

namespace pc {
class DosFile;
}

namespace ladder {

struct DiagramFileContext {
    pc::DosFile& file;  // the program's one file variable for short file work
    screen::Screen& scr;
    screen::Keys& keys;
    screen::Sounds& sounds;
};

// "sacekajte..." at the bottom left, while a diagram file is read or written.
void ShowWaitMessage(screen::Screen& scr);

// Loads the diagram named in NameText (upper-cased there first). NotFound: ErrorSiren and nothing
// changed. BadFile: the empty diagram after kBadFileMessage and a key, or the fatal end
// (kBadFileFatalMessage) when the run was started with a diagram name. Unreadable:
// kUnreadableMessage and a key, nothing changed. Unless NotFound, the caller
// redraws the view.
diagram::LoadOutcome LoadDiagram(DiagramFileContext ctx, diagram::Diagram& d, diagram::SavTable& t,
                                 bool started_with_name);

// Writes the diagram into the file named in NameText (the save command has made its checks and
// shown the wait message). WriteError: pc::kDiskErrorText over the cleared view and a key; the
// caller redraws the view and the diagram stays as it was, still modified.
diagram::WriteOutcome WriteDiagram(DiagramFileContext ctx, diagram::Diagram& d,
                                   diagram::SavTable& t);

}  // namespace ladder
