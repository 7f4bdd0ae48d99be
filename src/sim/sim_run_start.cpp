// Starting a run: the relays set initially, the compile on the first run of a stay, the
// program loaded from the temporary code file, and the start prompt.
#include <algorithm>
#include <string>

#include "compiler/compile_messages.h"
#include "platform/disk_error.h"
#include "plc/relay_address.h"
#include "plc/scan_engine.h"
#include "screen/dialogs.h"
#include "sim/code_file_load.h"
#include "sim/sim_colours.h"
#include "sim/sim_session.h"
#include "sim/sim_status_line.h"

namespace sim {

namespace {

constexpr char kSetRelaysTitle[] = "SETOVANI RELEJI:";
constexpr int kTitleRow = 2;
constexpr int kFirstListRow = 4, kEndListRow = 28;  // "itd." stands in the end row
constexpr int kListColumns = 6, kFirstListColumn = 2, kListColumnStep = 6;
constexpr char kListGoesOn[] = "itd.";
constexpr int kPressAnyKeyX = 394, kPressAnyKeyY = 470;
constexpr char kCompiling[] = "KOMPAJLIRANJE U TOKU...";
constexpr char kCompileFailed[] = "GRE[KA U KOMPAJLIRANJU";
constexpr char kStartPrompt[] = "Pritisnite bilo koje dugme za po~etak simulacije...";
constexpr uint32_t kFirstPassDelayMs = 3;

bool AnyInitialState(const plc::SimState& st) {
    return std::any_of(st.initial_states.begin(), st.initial_states.end(),
                       [](uint8_t v) { return v == 1; });
}

// Switches the initial states on and lists them while there is room; false on Esc.
bool SetInitialRelays(Session& s) {
    plc::SimState& st = s.state();
    if (!AnyInitialState(st)) return true;
    ShowStrokeTextAtCell(s, 2, kFirstListColumn, kTitleRow, kSetRelaysTitle);
    int listed = 0;
    bool list_full = false;
    for (int n = 0; n < plc::kRelayCount; ++n) {
        if (st.initial_states[n] != 1) continue;
        st.relay_image[n] = 1;
        if (list_full) continue;
        const int row = kFirstListRow + listed / kListColumns;
        if (row == kEndListRow) {
            ShowStrokeTextAtCell(s, 2, kFirstListColumn, kEndListRow, kListGoesOn);
            list_full = true;
            continue;
        }
        const int column = kFirstListColumn + kListColumnStep * (listed % kListColumns);
        ShowStrokeTextAtCell(s, 2, column, row, plc::IndexToRelayText(n) + ",");
        ++listed;
    }
    ShowStrokeText(s, 1, kPressAnyKeyX, kPressAnyKeyY, screen::kPressAnyKey);
    return s.keys().WaitKey() != screen::KeyEsc;
}

// Compiles the diagram into the temporary code file and opens it; false after a compile error,
// which has been shown.
bool Compile(Session& s) {
    ShowStrokeTextAtCell(s, 2, 2, 2, kCompiling);
    const compiler::CompileRequest request{kTempProgramName, false, s.ctx.conn_error_text};
    compiler::CompileResult result =
        compiler::CompileDiagram(s.ctx.diagram, request, s.ctx.compiler);
    compiler::CloseCompileFiles(s.ctx.compiler, result);
    if (result.files_not_created()) s.scr().Fatal(pc::kDiskErrorFatalText);
    if (!result.ok()) {
        s.scr().ClearScreen();
        ShowGlyphTextCentred(s, 319, 10, kCompileFailed);
        ShowGlyphTextCentred(s, 319, 40, screen::kPressAnyKey);
        s.keys().WaitKey();
        return false;
    }
    pc::DosFile& file = s.control.code_file;
    file.assign(compiler::CodeFileName(kTempProgramName));
    file.reset();
    if (file.io_result() != pc::doserr::kOk) s.scr().Fatal(pc::kDiskErrorFatalText);
    s.control.needs_compile = false;
    return true;
}

void LoadCompiledProgram(Session& s) {
    if (LoadCodeFile(s.state(), s.control.code_file) != pc::doserr::kOk) {
        s.scr().Fatal(pc::kDiskErrorFatalText);
    }
}

}  // namespace

RunStart StartRun(Session& s) {
    s.scr().ClearScreen();
    // A run starts from the initial states alone: relays left on by an input that "all off"
    // has since withdrawn, or by a start given up at its prompt, do not carry over.
    plc::ClearRunState(s.state());
    if (!SetInitialRelays(s)) return RunStart::kBackToMenu;
    s.control.top_row = 0;
    s.state().pass_count = 0;
    s.scr().ClearScreen();
    if (s.control.needs_compile && !Compile(s)) return RunStart::kLeaveForEditor;
    LoadCompiledProgram(s);
    s.scr().ClearScreen();
    ShowGlyphTextCentred(s, 319, 231, kStartPrompt);
    if (s.keys().WaitKey() == screen::KeyEsc) return RunStart::kBackToMenu;
    DrawStatusLine(s);
    s.control.redraw = true;
    s.control.status_overwritten = false;
    s.scr().StartBiosTimer(kFirstPassDelayMs);
    return RunStart::kRun;
}

}  // namespace sim
