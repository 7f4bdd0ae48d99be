// Watching the PLC in the ladder: the diagram on the screen coloured from the running PLC's
// relays, timers and counters, read again and again over the link until Esc. Reached from the
// editor (Shift+F2); the editor's diagram, cursor and view stay as they were.
#pragma once
#include <cstdint>
#include <string_view>

#include "compiler/compile_diagram.h"
#include "ladder/editor_context.h"
#include "link/serial_port.h"
#include "plc/sim_state.h"

namespace desk {

struct Desk;

// The status area's texts.
inline constexpr char kNotThisProgram[] = "NIJE OVAJ PROGRAM: u PLC-u je drugi program";
inline constexpr char kPlcProgramInvalid[] = "NIJE OVAJ PROGRAM: program u PLC-u nije ispravan";
inline constexpr char kPlcRunning[] = "PLC radi";
inline constexpr char kPlcStopped[] = "PLC stoji";

// Palette registers 4 and 5 while no values are in: every element in one dim grey.
inline constexpr uint8_t kNoValuesColour = 4;

struct WatchContext {
    ladder::Editor& ed;
    plclink::SerialLink& line;  // set up with InitPort
    compiler::CompilerState& compiler;
    std::string_view conn_error_text;
    plc::SimState& image;  // the simulator's work area, holding the PLC's bits while watched
};

// Compiles the diagram in memory; when it does not compile, or will not go into the PLC, shows
// why in the editor's status line and returns false with the editor's screen as it was. Else
// runs the mode until Esc and returns true with the simulator's colours undone; the caller sets
// up the editor's screen again.
bool WatchPlc(const WatchContext& ctx);

// The editor's hook: the line from the link settings, the mode, the editor's screen again.
void WatchFromEditor(Desk& desk, ladder::Editor& ed);

}  // namespace desk
