// One stay in the simulator as its screens pass it on: the program's parts it works on and its
// control state. The steps of the simulator, one file each, all take a Session.
#pragma once
#include <string_view>

#include "sim/sim_control.h"

namespace sim {

// The end of the program when the temporary code file fails on disk (the program's I/O check).

struct Session {
    explicit Session(const SimContext& c) : ctx(c) {}
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    screen::Screen& scr() const { return ctx.scr; }
    screen::Keys& keys() const { return ctx.keys; }
    screen::Sounds& sounds() const { return ctx.sounds; }
    pc::Pc& pc() const { return ctx.scr.pc(); }
    plc::SimState& state() const { return ctx.state; }

    const SimContext& ctx;
    SimControl control;
};

// The menu: draws it and waits for a choice.
enum class MenuChoice { kLeave, kInitialStates, kRun, kShowAgain };
MenuChoice ChooseFromMenu(Session& s);

// F12: the initial ON states, until Esc.
void EditInitialStates(Session& s);

// Everything before the first pass: the list of relays set, the compile, the program loaded,
// the start prompt, the status line and the timer.
enum class RunStart { kRun, kBackToMenu, kLeaveForEditor };
RunStart StartRun(Session& s);

// The passes, until Esc; the run's state is cleared on the way out.
void RunLoop(Session& s);

// Ctrl held during a run: questions about single relays until Ctrl is let go.
void QueryRelays(Session& s);

// The input line of the simulator's questions, in the text colour; the answer in NameText.
std::string_view ReadInputLine(Session& s);

// Glyph text in the simulator's text colour.
void ShowGlyphText(Session& s, int x, int y, std::string_view text);
void ShowGlyphTextCentred(Session& s, int x, int y, std::string_view text);
// Stroked text in the library's default font and the text colour.
void ShowStrokeText(Session& s, int size, int x, int y, std::string_view text);
void ShowStrokeTextAtCell(Session& s, int size, int column, int row, std::string_view text);

}  // namespace sim
