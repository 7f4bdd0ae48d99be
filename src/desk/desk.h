// The program object: the one owner of all of plcdesk's state. Every subsystem keeps its plain
// state struct here, and the unit objects that work on it (Screen, Keys, Sounds) are built on
// those structs, so a test starts a fresh program by making a fresh Desk.
//
// Start-up flags that the screen layer reads live in ScreenState: FadePending
// (screen_state.fade_pending) and FastStart (screen_state.fast_start). AuxPath is
// aux.aux_path; the link settings (BaudIndex, ComPort, PlcAddress) are in aux as well.
// ClipboardFull is clipboard.full: the rung clipboard has a block of its own rather than the
// one that held SplashPath.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "auxfile/aux_data_file.h"
#include "compiler/compile_diagram.h"
#include "creator/create_diagrams.h"
#include "desk/command_line.h"
#include "desk/random_numbers.h"
#include "diagram/ladder_grid.h"
#include "diagram/sav_table.h"
#include "ladder/diagram_search.h"
#include "ladder/editor.h"
#include "ladder/rung_clipboard.h"
#include "link/serial_port.h"
#include "platform/dos_file.h"
#include "platform/pc.h"
#include "plc/sim_state.h"
#include "screen/keyboard.h"
#include "screen/screen.h"
#include "screen/screen_state.h"
#include "screen/sounds.h"

namespace desk {

struct StartupState {
    // How the command line started the run; "/EDIT" and a name go straight into the editor.
    StartMode start_mode = StartMode::kOrdinary;
    std::string start_name;          // StartName: the diagram name given, empty without one
    bool editor_first_entry = true;  // EditorFirstEntry: cleared by the editor's first entry
    std::string start_dir;           // StartDir: ends in a separator
    std::string splash_path;         // SplashPath: where zorvik is run from
    // The folder of the plcdesk executable, the last place the auxiliary files are looked for.
    std::string program_folder;
};

// MenuColumn values.
enum MenuColumnIndex : uint8_t { kProgramsColumn = 0, kLinkColumn = 1, kOtherColumn = 2 };

struct Desk {
    explicit Desk(pc::Pc& machine);
    Desk(const Desk&) = delete;
    Desk& operator=(const Desk&) = delete;

    pc::Pc& pc;

    // --- state of the subsystems ---------------------------------------------------------
    screen::ScreenState screen_state;  // colours, text state, timer flag, keys, shared buffers
    auxfile::AuxData aux;              // plc.h51: settings, tables, help index, AuxPath
    StartupState startup;
    diagram::Diagram diagram;               // the grid and its editing state
    diagram::SavTable sav_table;            // the diagram files of the current directory
    ladder::RungClipboard clipboard;        // the rung copied last
    ladder::DiagramSearch search;           // the term searched for last
    ladder::EditorLoopState editor_loop;    // the editor loop's memory between entries
    ladder::EditorHooks editor_hooks;       // what the other features add to the editor
    plc::SimState sim;                      // the simulator's work area
    compiler::CompilerState compiler;       // the compiler's tables (compile command, simulator)
    plclink::LinkState link;                // the serial port and the select message
    creator::CreatorState creator;          // the diagram creator's block tables
    uint8_t menu_column = kProgramsColumn;  // MenuColumn
    pc::DosFile work_file;                  // WorkFile: the one file of all short file operations
    RandomNumbers random;

    // --- units built on that state -----------------------------------------------------------
    screen::Screen screen;
    screen::Keys keys;
    screen::Sounds sounds;
};

// A fresh program on the machine, on the heap (it is large), with FatalExit installed as the
// screen layer's way of ending the program and the folder of the executable filled in.
std::unique_ptr<Desk> MakeDesk(pc::Pc& machine);

}  // namespace desk
