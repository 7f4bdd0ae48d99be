// The simulator screen, the editor's F2: it compiles the diagram into a temporary code file,
// runs it in the scan engine in one of five pass modes and shows the visible part of the
// diagram with every contact, coil and block in the colour of its bit. It is modal: the editor
// is reached again only through Esc from its menu, or after a failed compile.
#pragma once
#include <cstdint>
#include <string_view>

#include "compiler/compile_diagram.h"
#include "diagram/ladder_grid.h"
#include "platform/dos_file.h"
#include "plc/sim_state.h"
#include "screen/keyboard.h"
#include "screen/screen.h"
#include "screen/sounds.h"
#include "sim/sim_view.h"

namespace sim {

// PassMode values.
enum PassMode : uint8_t {
    kContinuous = 1,     // F1: passes back to back, the diagram shown after each
    kTimed = 2,          // F4, F5: one pass per PassInterval
    kCounted = 4,        // F8: PassTarget passes without drawing the diagram
    kStep = 6,           // F9: one pass per Space
    kCountedDone = 0xFF  // the counted run is over: a tune, then step mode
};

// The diagram is compiled under this name; its code file lives only while the simulator does.
inline constexpr char kTempProgramName[] = "sim#tmp#";

// What the simulator works on. All of it belongs to the program object; the simulator keeps
// nothing of its own between two entries.
struct SimContext {
    screen::Screen& scr;
    screen::Keys& keys;
    screen::Sounds& sounds;
    diagram::Diagram& diagram;  // compiled, never changed (LastUsedRow is made exact)
    plc::SimState& state;       // the scan engine's work area
    compiler::CompilerState& compiler;
    std::string_view conn_error_text;  // ConnErrorText of the auxiliary data file
};

// The control state of one stay in the simulator.
struct SimControl {
    uint8_t pass_mode = kStep;
    uint32_t pass_interval_ms = 100;  // PassInterval of the timed modes
    uint32_t pass_target = 1;         // PassTarget of the counted mode, above 0
    int top_row = 0;                  // TopRow: first grid row shown, 0..kLastTopRow
    bool needs_compile = true;        // NeedsCompile
    bool redraw = true;               // Redraw: the whole view is drawn again
    bool status_overwritten = false;  // a relay answer stands where "prolaza:" belongs
    SimViewColours shown;             // the colours of the view's element cells on the screen
    pc::DosFile code_file;            // the compiled program, open while needs_compile is clear
};

constexpr int kLastTopRow = diagram::kRows - kSimViewRows;  // 391

// The simulator, from its entry to its return to the editor. An empty diagram only beeps
// (false). Otherwise (true) the palette registers and the border are the editor's again on
// return (identity, 0) but the screen still shows the simulator: the caller draws the editor
// screen anew. The diagram, the cursor and the view are as they were. Disk errors on the
// temporary code file end the program through the screen's fatal handler.
bool Simulate(const SimContext& ctx);

}  // namespace sim
