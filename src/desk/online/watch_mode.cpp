/*
 * Shows the editor's diagram with the states read from a PLC. The diagram is compiled and
 * compressed first; then a loop uploads the PLC's program for comparison while the match is
 * unknown, reads a snapshot, copies it into the simulator image and redraws. A failed read makes
 * the match unknown again, so the next round compares anew. Keys are taken between reads and,
 * through the line's wait hook, in the middle of an exchange, so drawing and status updates can
 * happen while a read is still under way.
 */
#include "desk/online/watch_mode.h"

#include <algorithm>
#include <string>

#include "desk/comms/link_settings_menu.h"
#include "desk/desk.h"
#include "ladder/editor_keys.h"
#include "ladder/editor_screen.h"
#include "ladder/view_render.h"
#include "link/link_protocol.h"
#include "link/monitor_snapshot.h"
#include "link/monitor_texts.h"
#include "link/program_codec.h"
#include "link/program_match.h"
#include "link/program_transfer.h"
#include "link/snapshot_image.h"
#include "sim/sim_colours.h"
#include "sim/sim_view.h"

namespace desk {

namespace {

using plclink::LinkResult;

constexpr int kProgramLineY = 442, kStatusLineY = 462;
constexpr int kLineCells = 79;
// The lowest row that can stand at the top with the view still full; scrolling is clamped to it.
constexpr int kLastTopRow = diagram::kRows - sim::kSimViewRows;
constexpr int kPageRows = 8;
constexpr uint64_t kAgeRefreshUs = 250000;
constexpr uint8_t kOffRegister = sim::kBitOffColour, kOnRegister = sim::kBitOnColour;
constexpr uint8_t kOffValue = 6, kOnValue = 10;  // the simulator's registers 4 and 5

// The comparison of the diagram's program with the PLC's, once an upload got through.
enum class Match : uint8_t { kUnknown, kSame, kDiffers, kInvalid };

class Watch {
public:
    explicit Watch(const WatchContext& ctx) : ctx_(ctx), scr_(ctx.ed.scr) {}

    // Starts from the editor's view position but scrolls a copy of its own, so the editor's
    // position is unchanged on return. The image is cleared before the first drawing, so no
    // simulator state is shown as the PLC's, and again at the end, so no PLC state stays behind
    // for the simulator.
    void Run(const plclink::Compressed& ours) {
        top_row_ = std::clamp(ctx_.ed.edit().view_top, 0, kLastTopRow);
        sim::SetSimulatorColours(scr_);
        scr_.ClearScreen();
        plc::ClearRunState(ctx_.image);
        Grey(true);
        DrawView(true);
        scr_.ShowPalette();
        // The hook captures this object, which lives only as long as the mode; it is taken off the
        // line again below, because the line belongs to the caller and outlives it.
        ctx_.line.set_wait_hook([this] { BetweenBytes(); });
        scr_.pc().keyboard.keys_during_link_waits = true;
        try {
            while (!leave_) {
                // A failed upload leaves the match unknown and the loop still tries a read, so the
                // comparison is repeated each round until one upload can be judged.
                if (match_ == Match::kUnknown) Compare(ours);
                if (!leave_) ReadOnce();
                TakeKeys();
            }
        } catch (const Leave&) {
            // Esc in the middle of an exchange: the PLC is let go; what it still sends is
            // dropped by the next command's InitPort.
            plclink::SendRelease(ctx_.line);
        }
        ctx_.line.set_wait_hook({});
        scr_.pc().keyboard.keys_during_link_waits = false;
        scr_.ClearScreen();
        plc::ClearRunState(ctx_.image);
        sim::RestoreEditorColours(scr_);
    }

private:
    uint64_t Now() const { return scr_.pc().clock.now_us(); }

    // Sets the match only when the upload's result allows a judgement; otherwise the fault is
    // shown and the old value stays. The PLC is released before the programs are compared, as the
    // comparison needs nothing more from the line.
    void Compare(const plclink::Compressed& ours) {
        const plclink::UploadedProgram up = plclink::FetchProgram(ctx_.line);
        if (!plclink::UploadJudgesProgram(up.result)) {
            ShowFault(up.result);
            return;
        }
        plclink::SendRelease(ctx_.line);
        switch (plclink::MatchProgram(ours, up)) {
            case plclink::ProgramMatch::kSame:
                match_ = Match::kSame;
                break;
            case plclink::ProgramMatch::kDiffers:
                match_ = Match::kDiffers;
                break;
            case plclink::ProgramMatch::kPlcProgramInvalid:
                match_ = Match::kInvalid;
                break;
        }
        ShowProgramLine();
    }

    void ReadOnce() {
        plclink::MonitorSnapshot shot;
        uint64_t status_at = 0;
        plclink::SnapshotHooks hooks;
        // The age of the values counts from the moment the status came in, not from the end of the
        // snapshot, which can be much later on a slow line.
        hooks.status_read = [&] { status_at = Now(); };
        const LinkResult r = plclink::ReadMonitorSnapshot(ctx_.line, shot, hooks);
        if (r != LinkResult::kSuccess) {
            ShowFault(r);
            // What answers next may be another PLC, or one given another program meanwhile.
            match_ = Match::kUnknown;
            return;
        }
        const uint64_t done = Now();
        // The interval runs from the end of one good read to the end of the next, so it includes
        // drawing and any comparison between them. The first read has no predecessor and leaves
        // the rate at 0.
        if (last_done_ != 0 && done > last_done_) refresh_us_ = done - last_done_;
        last_done_ = done;
        values_at_ = status_at;
        plclink::SnapshotToImage(shot, ctx_.image);
        running_ = plclink::StatusFlags(shot) & plclink::kStatusRunning;
        cycles_ = shot.cycles();
        // The PLC can report its program invalid after an upload that matched. Only a match is
        // overridden; the message about a different program stays.
        if ((plclink::StatusFlags(shot) & plclink::kStatusInvalid) && match_ == Match::kSame) {
            match_ = Match::kInvalid;
            ShowProgramLine();
        }
        // The normal colours come back only after the image holds the new bits, so old states are
        // not lit up in between.
        Grey(false);
        DrawView(false);
        ShowStatus();
    }

    // Thrown from between the bytes of an exchange when Esc is pressed, so that the mode ends
    // at once and not after a whole snapshot (seconds at the low rates).
    struct Leave {};

    // The keys between reads and while bytes come in; the age of the values now and then.
    void BetweenBytes() {
        // Keys come first, so Esc is acted on before any time is spent on the status line. The
        // throw unwinds the exchange up to Run, which holds the only handler here.
        TakeKeys();
        if (leave_) throw Leave{};
        if (have_values_ && Now() - age_shown_at_ >= kAgeRefreshUs) ShowStatus();
    }

    // After Esc the keys are the editor's.
    void TakeKeys() {
        while (!leave_) {
            const screen::KeyCode key = ctx_.ed.keys.PollKeyLower();
            if (key == screen::KeyNone) return;
            const ladder::EditorCommand c = ladder::MapEditorKey(key, ctx_.ed.keys.ShiftFlags());
            int top = top_row_;
            // With Shift a step is 8 rows. From row 3, Shift and up gives -5, which the clamp
            // below turns into 0.
            const int step = c.shift ? kPageRows : 1;
            switch (c.command) {
                case ladder::Command::Menu:
                    leave_ = true;
                    // This continues the while loop, not the switch; leave_ is now set, so the
                    // loop ends and later keys stay in the keyboard buffer.
                    continue;
                case ladder::Command::MoveUp:
                    top -= step;
                    break;
                case ladder::Command::MoveDown:
                    top += step;
                    break;
                case ladder::Command::FirstPage:
                    top = 0;
                    break;
                case ladder::Command::LastPage:
                    top = kLastTopRow;
                    break;
                default:
                    ctx_.ed.sounds.ErrorBeep();
                    continue;
            }
            top = std::clamp(top, 0, kLastTopRow);
            // A move against the top or bottom edge changes nothing after the clamp and costs no
            // redraw.
            if (top != top_row_) {
                top_row_ = top;
                DrawView(true);
                // The status line includes the row number and must follow the scroll, but while no
                // values are in, it may hold a fault message that has to stay.
                if (have_values_) ShowStatus();
            }
        }
    }

    // No values: the elements in grey, through the palette, so the view need not be drawn.
    void Grey(bool grey) {
        auto& g = scr_.pc().graphics;
        g.set_palette(kOffRegister, grey ? kNoValuesColour : kOffValue);
        g.set_palette(kOnRegister, grey ? kNoValuesColour : kOnValue);
        // The flag changes together with the colours. While it is false, neither scrolling nor the
        // age refresh writes the status line.
        have_values_ = !grey;
    }

    void DrawView(bool redraw) {
        sim::DrawSimView(scr_, ctx_.ed.diagram.grid, ctx_.image, top_row_, redraw, shown_);
    }

    void Line(int y, std::string_view text) {
        scr_.SetStrokeFont(screen::kStrokeDefaultFont | 1);
        scr_.StrokeTextBox(4, y, kLineCells);
        scr_.pc().graphics.set_colour(sim::kTextColour);
        scr_.DrawStrokeText(4, y, text);
    }

    // A match and an unknown state both give an empty line; only a different or an invalid program
    // is announced.
    void ShowProgramLine() {
        Line(kProgramLineY, match_ == Match::kDiffers   ? kNotThisProgram
                            : match_ == Match::kInvalid ? kPlcProgramInvalid
                                                        : "");
    }

    void ShowFault(LinkResult r) {
        Grey(true);
        Line(kStatusLineY, plclink::LinkResultMessage(r, plclink::PlcCommand::kMonitor));
    }

    void ShowStatus() {
        const uint64_t now = Now();
        age_shown_at_ = now;
        // Refreshes per second in hundredths: an interval of 400000 us gives 250, shown as 2.50.
        // Zero stands for no interval yet and must not be divided by.
        const uint64_t rate_centi = refresh_us_ ? 100000000 / refresh_us_ : 0;
        std::string text = running_ ? kPlcRunning : kPlcStopped;
        text += "   " + plclink::CycleText(cycles_);
        // Microseconds become tenths of a second, rounded down: 1340000 us gives 13, shown as 1.3.
        text += "   starost " + Decimals((now - values_at_) / 100000, 1) + " s";
        text += "   " + Decimals(rate_centi, 2) + " osve`avanja/s";
        text += "   y: " + std::to_string(top_row_ + 1);
        Line(kStatusLineY, text);
    }

    // value / 10^places with that many decimals.
    static std::string Decimals(uint64_t value, int places) {
        // Works on the digits, without floating point. Zeros are put in front until one digit is
        // left before the point: 5 with two places becomes 005, then 0.05.
        std::string digits = std::to_string(value);
        if (digits.size() <= static_cast<size_t>(places)) {
            digits.insert(0, static_cast<size_t>(places) + 1 - digits.size(), '0');
        }
        digits.insert(digits.size() - static_cast<size_t>(places), ".");
        return digits;
    }

    // Held by reference, so the context must outlive the watch; the temporary in WatchFromEditor
    // does, as it lasts until WatchPlc returns.
    const WatchContext& ctx_;
    screen::Screen& scr_;
    sim::SimViewColours shown_;
    int top_row_ = 0;
    bool leave_ = false;
    bool have_values_ = false;
    bool running_ = false;
    Match match_ = Match::kUnknown;
    uint32_t cycles_ = 0;
    // Clock times in microseconds, except refresh_us_, which is a length of time. A zero
    // last_done_ means no read has succeeded yet.
    uint64_t last_done_ = 0, refresh_us_ = 0, values_at_ = 0, age_shown_at_ = 0;
};

}  // namespace

bool WatchPlc(const WatchContext& ctx) {
    compiler::CompileRequest req{"watch", false, ctx.conn_error_text, true};
    const compiler::CompileResult compiled =
        compiler::CompileDiagram(ctx.ed.diagram, req, ctx.compiler);
    // Collects the reason from either step, the compiler's message or the compression's, so that
    // one place below reports it before the screen is touched.
    std::string refusal = compiled.message;
    plclink::Compressed ours;
    if (compiled.ok()) {
        ours = plclink::CompressCode(ctx.compiler.files.code.memory_records());
        if (ours.result != LinkResult::kSuccess) {
            refusal = plclink::LinkResultMessage(ours.result, plclink::PlcCommand::kDownload);
        }
    }
    if (!refusal.empty()) {
        ctx.ed.scr.ShowStatusMessage(refusal);
        ctx.ed.sounds.ErrorBeep();
        return false;
    }
    Watch(ctx).Run(ours);
    return true;
}

void WatchFromEditor(Desk& desk, ladder::Editor& ed) {
    plclink::SerialLink line(desk.pc, desk.link);
    line.InitPort(CurrentLinkSettings(desk.aux));
    // After a refusal the editor's screen is still up with the reason in its status line; setting
    // it up again here would only be needed once the mode has run.
    if (!WatchPlc({ed, line, desk.compiler, desk.aux.conn_error_text, desk.sim})) return;
    ladder::SetUpEditorScreen(ed);
    ladder::RedrawView(ed);
    ed.scr.ShowPalette();
}

}  // namespace desk
