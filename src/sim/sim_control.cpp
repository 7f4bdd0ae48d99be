#include "sim/sim_control.h"

#include "screen/input_line.h"
#include "sim/sim_colours.h"
#include "sim/sim_session.h"

namespace sim {

namespace {

constexpr uint8_t kInputLength = 8;

bool DiagramIsEmpty(const ladder::LadderGrid& g) {
    for (int column = 1; column < ladder::kColumns; ++column) {
        for (int row = 0; row < ladder::kRows; ++row) {
            if (g.cell(column, row) != ladder::CodeBlank) return false;
        }
    }
    return true;
}

void EraseCompiledProgram(Session& s) {
    if (s.control.needs_compile) return;
    pc::DosFile& file = s.control.code_file;
    file.close();
    file.erase();
    if (file.io_result() != pc::doserr::kOk) s.scr().Fatal(kDiskErrorMessage);
}

}  // namespace

void ShowGlyphText(Session& s, int x, int y, std::string_view text) {
    s.scr().SetTextColour(kTextColour);
    s.scr().DrawGlyphText(x, y, text);
}

void ShowGlyphTextCentred(Session& s, int x, int y, std::string_view text) {
    s.scr().SetTextColour(kTextColour);
    s.scr().DrawGlyphTextCentred(x, y, text);
}

void ShowStrokeText(Session& s, int size, int x, int y, std::string_view text) {
    s.scr().SetStrokeFont(screen::kStrokeDefaultFont | size);
    s.pc().graphics.set_colour(kTextColour);
    s.scr().DrawStrokeText(x, y, text);
}

void ShowStrokeTextAtCell(Session& s, int size, int column, int row, std::string_view text) {
    s.scr().SetStrokeFont(screen::kStrokeDefaultFont | size);
    s.pc().graphics.set_colour(kTextColour);
    s.scr().DrawStrokeTextAtCell(column, row, text);
}

std::string_view ReadInputLine(Session& s) {
    // The field is drawn in 16-pixel cells: the font must match.
    s.scr().SetStrokeFont(screen::kStrokeDefaultFont | 2);
    s.pc().graphics.set_colour(kTextColour);
    screen::InputFileName(s.scr(), s.keys(), kInputLength);
    return s.scr().state().name_text;
}

bool Simulate(const SimContext& ctx) {
    if (DiagramIsEmpty(ctx.diagram.grid)) {
        ctx.sounds.ErrorBeep();
        return false;
    }
    Session s(ctx);
    SetSimulatorColours(ctx.scr);
    ClearSimState(ctx.state);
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
