// The passes of a run: the display after each, the keys between them, and the pace of the
// pass mode.
#include <algorithm>

#include "platform/bios_keyboard.h"
#include "plc/scan_engine.h"
#include "screen/key_codes.h"
#include "sim/sim_session.h"
#include "sim/sim_status_line.h"
#include "sim/sim_view.h"

namespace sim {

namespace {

using screen::KeyCode;

constexpr KeyCode kRawUp = screen::RawKeyCode(screen::scan::kUp);
constexpr KeyCode kRawDown = screen::RawKeyCode(screen::scan::kDown);
constexpr KeyCode kRawShiftF1 = screen::RawKeyCode(screen::scan::kShiftF1);
constexpr KeyCode kRawShiftF5 = screen::RawKeyCode(screen::scan::kShiftF5);
constexpr int kPageRows = 8;
constexpr uint8_t kTimeUp = 0x80;

bool ShiftHeld(const Session& s) {
    return s.keys().ShiftFlags() & (pc::shift::kLeftShift | pc::shift::kRightShift);
}

bool CtrlWithoutAlt(const Session& s) {
    return (s.keys().ShiftFlags() & (pc::shift::kCtrl | pc::shift::kAlt)) == pc::shift::kCtrl;
}

// A look at the timer's flag, as the BIOS keeps it: the program does not wait for it here.
bool IntervalRunOut(Session& s) {
    s.pc().timer.pending();
    return s.scr().state().event_flag & kTimeUp;
}

// A run left in a timed mode may leave its interval running; the next run's start needs the
// event wait free.
void StopIntervalTimer(Session& s) {
    if (!s.pc().timer.pending()) return;
    s.pc().timer.cancel();
    s.scr().state().event_flag |= kTimeUp;
}

void Display(Session& s) {
    SimControl& c = s.control;
    const bool diagram_shown = c.pass_mode != kCounted;
    if (diagram_shown) {
        DrawSimView(s.scr(), s.ctx.diagram.grid, s.state(), c.top_row, c.redraw, c.shown);
    }
    // The label's box reaches over the count: the label comes first.
    if (c.status_overwritten) {
        RestorePassLabel(s);
        c.status_overwritten = false;
    }
    ShowPassCount(s, s.state().pass_count);
    if (c.redraw && diagram_shown) {
        c.redraw = false;
        ShowTopRow(s, c.top_row);
    }
    if (c.pass_mode == kCountedDone) {
        s.sounds().SuccessTune();
        c.pass_mode = kStep;
    }
}

// Up, Down (by a page with Shift), Shift-F1 and Shift-F5; true when TopRow changed.
bool Scroll(SimControl& c, KeyCode k, bool shift) {
    int top = c.top_row;
    const int step = shift ? kPageRows : 1;
    if (k == kRawUp) {
        top -= step;
    } else if (k == kRawDown) {
        top += step;
    } else if (k == kRawShiftF1) {
        top = 0;
    } else if (k == kRawShiftF5) {
        top = kLastTopRow;
    } else {
        return false;
    }
    top = std::clamp(top, 0, kLastTopRow);
    if (top == c.top_row) return false;
    c.top_row = top;
    c.redraw = true;
    return true;
}

enum class Next { kPass, kDisplay, kLeave };

// The keys and the pace between two displays.
Next WaitForPass(Session& s) {
    SimControl& c = s.control;
    for (;;) {
        const bool key = s.keys().PollKeyRaw();
        const KeyCode k = s.scr().state().last_key;
        if (!key) {
            if (CtrlWithoutAlt(s) && c.pass_mode != kCounted) {
                QueryRelays(s);
                c.shown.valid = false;  // after a query every element cell is drawn again
                return Next::kDisplay;
            }
        } else if (k == screen::KeyEsc) {
            return Next::kLeave;
        } else if (k == screen::KeySpace) {
            if (c.pass_mode == kStep) return Next::kPass;
        } else if (c.pass_mode != kCounted && Scroll(c, k, ShiftHeld(s))) {
            return Next::kDisplay;
        }
        switch (c.pass_mode) {
            case kTimed:
                if (!IntervalRunOut(s)) continue;
                s.scr().StartBiosTimer(c.pass_interval_ms);
                return Next::kPass;
            case kCounted:
                if (s.state().pass_count == c.pass_target - 1) c.pass_mode = kCountedDone;
                return Next::kPass;
            case kStep:
                continue;
            default:
                return Next::kPass;
        }
    }
}

}  // namespace

void RunLoop(Session& s) {
    for (;;) {
        Display(s);
        switch (WaitForPass(s)) {
            case Next::kPass:
                plc::RunScan(s.state());
                break;
            case Next::kDisplay:
                break;
            case Next::kLeave:
                StopIntervalTimer(s);
                s.scr().ClearScreen();
                plc::ClearRunState(s.state());
                return;
        }
    }
}

}  // namespace sim
