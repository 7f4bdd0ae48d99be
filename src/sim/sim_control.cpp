/*
 * Runs a simulator session on the ladder diagram. An empty diagram is refused with a beep before
 * anything is changed; otherwise the palette is switched, the simulation state cleared and the
 * menu repeated until the user leaves. Both ways out restore the editor's colours, but only
 * leaving from the menu goes through EraseCompiledProgram.
 */
#include "sim/sim_control.h"

#include "platform/disk_error.h"
#include "sim/sim_colours.h"
#include "sim/sim_session.h"

namespace sim {

namespace {

// Column 0 is not looked at, so a diagram with codes only there counts as empty.
bool DiagramIsEmpty(const diagram::LadderGrid& g) {
    for (int column = 1; column < diagram::kColumns; ++column) {
        for (int row = 0; row < diagram::kRows; ++row) {
            if (g.cell(column, row) != diagram::CodeBlank) return false;
        }
    }
    return true;
}

// Does nothing while needs_compile is set. Otherwise the file is closed before it is erased, and
// one result check after both calls decides whether to stop with Fatal.
void EraseCompiledProgram(Session& s) {
    if (s.control.needs_compile) return;
    pc::DosFile& file = s.control.code_file;
    file.close();
    file.erase();
    if (file.io_result() != pc::doserr::kOk) s.scr().Fatal(pc::kDiskErrorFatalText);
}

}  // namespace

bool Simulate(const SimContext& ctx) {
    if (DiagramIsEmpty(ctx.diagram.grid)) {
        ctx.sounds.ErrorBeep();
        return false;
    }
    Session s(ctx);
    SetSimulatorColours(ctx.scr);
    plc::ClearSimState(ctx.state);
    for (;;) {
        switch (ChooseFromMenu(s)) {
            case MenuChoice::kLeave:
                EraseCompiledProgram(s);
                RestoreEditorColours(ctx.scr);
                return true;
            case MenuChoice::kInitialStates:
                EditInitialStates(s);
                break;
            case MenuChoice::kRun:
                // The inner breaks leave only this switch, so the menu comes up again after a run.
                switch (StartRun(s)) {
                    case RunStart::kRun:
                        RunLoop(s);
                        break;
                    case RunStart::kBackToMenu:
                        break;
                    case RunStart::kLeaveForEditor:
                        RestoreEditorColours(ctx.scr);
                        return true;
                }
                break;
            case MenuChoice::kShowAgain:
                break;
        }
    }
}

}  // namespace sim
