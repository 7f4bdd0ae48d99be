/*
 * Takes a snapshot of the PLC over the serial line and lets the user browse it on a full screen.
 * Run saves the palette and registers, reads and draws, then repeats BrowseStep until Escape or a
 * failed read ends the loop; End restores what was saved on either path. Hooks draw the status
 * area and the progress bar during the read. The drawing methods share the text origin, the text
 * colour and pitch_, so the order of calls matters. Scrolling and page changes redraw from the
 * stored snapshot without using the line.
 */
#include "desk/comms/monitor.h"

#include <algorithm>
#include <array>
#include <string>

#include "link/monitor_snapshot.h"
#include "link/monitor_texts.h"
#include "screen/key_codes.h"

namespace desk {

namespace {

// Index 0 is green here and black is index 3, so clearing the screen while this palette is loaded
// means filling with 3.
constexpr std::array<screen::Rgb, 16> kMonitorPalette = {{{0, 63, 0},
                                                          {0, 10, 0},
                                                          {14, 0, 0},
                                                          {0, 0, 0},
                                                          {8, 8, 8},
                                                          {16, 16, 16},
                                                          {24, 24, 24},
                                                          {32, 32, 32},
                                                          {42, 42, 42},
                                                          {52, 52, 52},
                                                          {63, 63, 63},
                                                          {63, 63, 39},
                                                          {63, 0, 0},
                                                          {0, 16, 48},
                                                          {20, 63, 63},
                                                          {9, 9, 28}}};

constexpr int kAlarm = 12;
constexpr screen::Rect kTransferBox{166, 285, 474, 345};
// Stands in attr for a panel without a title bar, so 0xFF cannot be used as real title colours.
constexpr uint8_t kNoTitle = 0xFF;
// The VGA's input status register; bit 3 is set during vertical retrace.
constexpr uint16_t kRetraceStatusPort = 0x3DA;
constexpr uint8_t kRetraceBit = 0x08;
constexpr char kMarker[] = "\x1C";

// One browsing page. content is the part of panel that Scroll clears, below the title and inside
// the edges. marker_x is a screen position, not one within the panel.
struct PageLayout {
    screen::Rect panel;
    screen::Rect content;
    const char* title;
    int marker_x;
    int last;  // the highest scroll position
    int line;  // Up and Down
    int page;  // PgUp and PgDn
};

// last plus the items shown at once gives the end of the range: 980 + 44 = 1024 relays, 53 + 11 =
// 64 holding relays, 59 + 5 = 64 timers or counters. The relay steps and 980 are multiples of 4,
// so a relay always stays in the same one of the four columns.
constexpr std::array<PageLayout, 4> kPages = {{
    {{41, 220, 239, 438}, {48, 244, 232, 433}, "U/I+INTERNI RELEJI", 140, 980, 4, 44},
    {{259, 220, 319, 438}, {262, 244, 316, 433}, "HR", 289, 53, 1, 11},
    {{339, 220, 459, 438}, {342, 244, 456, 433}, "TIM", 399, 59, 1, 5},
    {{479, 220, 599, 438}, {482, 244, 596, 433}, "CNT", 534, 59, 1, 5},
}};

class MonitorView {
public:
    MonitorView(plclink::SerialLink& line, screen::Screen& scr, screen::Keys& keys)
        : line_(line), scr_(scr), keys_(keys), pc_(scr.pc()) {}

    plclink::LinkResult Run() {
        SaveRegisters();
        plclink::LinkResult r = ReadAndShow();
        while (r == plclink::LinkResult::kSuccess) {
            const std::optional<plclink::LinkResult> end = BrowseStep();
            if (end) {
                r = *end;
                break;
            }
        }
        End(r);
        return r;
    }

private:
    // --- drawing ---------------------------------------------------------------------------
    void Colour(int c) { scr_.SetTextColour(static_cast<uint8_t>(c)); }
    void Origin(int x, int y) { scr_.SetTextOrigin(x, y); }
    void Text(int x, int y, std::string_view s) {
        if (pitch_ == 9) {
            scr_.DrawGlyphText(x, y, s);
        } else {
            scr_.DrawGlyphTextNarrow(x, y, s);
        }
    }
    // Half the text's width is taken off x: three characters at pitch 8 around x = 60 begin at 48.
    // pitch_ must be right before the call.
    void Centred(int x, int y, std::string_view s) {
        Text(x - static_cast<int>(s.size()) * pitch_ / 2, y, s);
    }
    // Draws two copies in black, one and two pixels down and right, then the text itself in the
    // colour that was set on entry.
    void ShadowCentred(int x, int y, std::string_view s) {
        const uint8_t c = scr_.TextColour();
        Colour(3);
        Centred(x + 1, y + 1, s);
        Centred(x + 2, y + 2, s);
        Colour(c);
        Centred(x, y, s);
    }
    void Fill(const screen::Rect& r, int c) { scr_.FillBox(r.x1, r.y1, r.x2, r.y2, c); }
    // Leaves the text origin at the panel's corner, also without a title, so text drawn next uses
    // panel coordinates. The high half of attr colours the bar and the low half the title: 0x7E is
    // colour 14 on 7.
    void Panel(const screen::Rect& r, int fill, uint8_t attr, std::string_view title) {
        scr_.FillBox(r.x1 + 2, r.y1 + 2, r.x2 - 2, r.y2 - 2, fill);
        scr_.FillBox(r.x1, r.y1, r.x2, r.y1 + 1, 9);
        scr_.FillBox(r.x1, r.y1, r.x1 + 1, r.y2, 8);
        scr_.FillBox(r.x1, r.y2 - 1, r.x2, r.y2, 5);
        scr_.FillBox(r.x2 - 1, r.y1, r.x2, r.y2, 6);
        Origin(r.x1, r.y1);
        if (attr == kNoTitle) return;
        scr_.FillBox(r.x1 + 2, r.y1 + 2, r.x2 - 2, r.y1 + 20, attr >> 4);
        Colour(attr & 15);
        Centred((r.x2 - r.x1) / 2, 5, title);
    }
    // The first loop lets a retrace already running pass, so the second returns at the start of a
    // new one and the drawing gets its full length.
    void WaitRetrace() {
        while (pc_.inb(kRetraceStatusPort) & kRetraceBit) {
        }
        while (!(pc_.inb(kRetraceStatusPort) & kRetraceBit)) {
        }
    }
    unsigned ClockSecond() {
        const uint64_t us = pc_.clock.time_of_day_at_start_us() + pc_.clock.now_us();
        return static_cast<unsigned>(us / 1000000 % 60);
    }

    // --- the palette and registers of the caller -------------------------------------------
    void SaveRegisters() {
        std::copy_n(pc_.vga.dac.begin(), saved_dac_.size(), saved_dac_.begin());
        saved_set_reset_ = pc_.vga.gc_set_reset;
        saved_enable_ = pc_.vga.gc_enable_set_reset;
    }
    void RestoreRegisters() {
        pc_.vga.gc_set_reset = saved_set_reset_;
        pc_.vga.gc_enable_set_reset = saved_enable_;
        for (size_t i = 0; i < saved_dac_.size(); ++i) {
            const auto& d = saved_dac_[i];
            scr_.SetDac(static_cast<int>(i), {d[0], d[1], d[2]});
        }
    }

    // --- the snapshot ----------------------------------------------------------------------
    plclink::LinkResult ReadAndShow() {
        pitch_ = 9;
        transfer_box_ = false;
        // A refresh finds entries 13 and 15 changed by the last read and 12 perhaps dark from
        // blinking, so the whole table is loaded again.
        for (int i = 0; i < 16; ++i) scr_.SetDac(i, kMonitorPalette[i]);
        Fill(screen::kWorkArea, 3);
        Origin(0, 0);
        Colour(11);
        Centred(320, 240, "sa~ekajte...");
        // Called back during the read, so the screen can follow it. transfer_box_ stays true if
        // the read fails while the box is open, which tells End to clear it.
        plclink::SnapshotHooks hooks;
        hooks.status_read = [this] {
            DrawStatus();
            OpenTransferBox();
        };
        hooks.block_read = [this](int b) { Progress(b); };
        hooks.blocks_done = [this] {
            Fill(kTransferBox, 3);
            transfer_box_ = false;
            scr_.BiosDelay(50);
        };
        const plclink::LinkResult r = plclink::ReadMonitorSnapshot(line_, shot_, hooks);
        if (r != plclink::LinkResult::kSuccess) return r;
        scr_.FillBox(220, 240, 420, 255, 3);
        pitch_ = 8;
        // A new snapshot starts at the top of the first page; earlier scroll positions are not
        // kept, even with automatic refresh.
        positions_ = {};
        // Entry 15 was the empty part of the progress bar and now becomes the background of the
        // pages.
        scr_.SetDac(15, {0, 0, 13});
        for (int p = 0; p < 4; ++p) {
            Panel(kPages[p].panel, 15, p == 0 ? 0x7E : 0x73, kPages[p].title);
            // Entry 13 was the fill of the transfer box; from here on it colours the remaining
            // time of running timers and counters.
            if (p == 2) scr_.SetDac(13, {0, 44, 28});
            DrawContent(p);
        }
        second_ = ClockSecond();
        page_ = 0;
        DrawMarker(10);
        keys_.FlushKeyboard();
        return plclink::LinkResult::kSuccess;
    }

    // Bit i of bits is row i, counted from the lowest: 0x05 lights rows 0 and 2, at y 28 and 64.
    // pitch_ is left at 9.
    void DrawIoPanel(const screen::Rect& r, int fill, const char* title, const char* base,
                     uint8_t bits, int count) {
        pitch_ = 8;
        Panel(r, fill, 0x73, title);
        pitch_ = 9;
        for (int i = 0; i < count; ++i) {
            const bool on = bits >> i & 1;
            Colour(on ? 14 : 6);
            Centred(60, 28 + 18 * i, plclink::IoText(base, i, on));
        }
    }

    void Answer(int y, bool yes) {
        Colour(yes ? 0 : kAlarm);
        Text(396, y, yes ? "DA" : "NE");
    }

    void DrawStatus() {
        const uint8_t flags = plclink::StatusFlags(shot_);
        DrawIoPanel({49, 49, 169, 190}, 2, "IZLAZNI RELEJI", "010*", shot_.status[0], 6);
        DrawIoPanel({470, 49, 590, 190}, 1, "ULAZNI RELEJI", "000*", shot_.status[1], 4);
        pitch_ = 8;
        Origin(0, 0);
        Colour(9);
        Text(228, 48, "program se izvr{ava:");
        Answer(48, flags & plclink::kStatusRunning);
        Colour(9);
        Text(252, 63, "program ispravan:");
        Answer(63, !(flags & plclink::kStatusInvalid));
        Colour(9);
        Text(220, 78, "zadnji ciklus < 0.1s:");
        Answer(78, !(flags & plclink::kStatusSlowCycle));

        scr_.FillBox(196, 99, 444, 168, 4);
        scr_.FillBox(210, 132, 430, 162, 3);
        const plclink::ErrorBoxText box = plclink::ErrorBox(flags);
        if (box.ok) {
            Colour(0);
            Centred(320, 140, box.detail[0]);
        } else if (box.detail[1].empty()) {
            Colour(9);
            Centred(320, 140, box.detail[0]);
        } else {
            Colour(9);
            Centred(320, 133, box.detail[0]);
            Centred(320, 148, box.detail[1]);
        }
        Colour(7);
        Centred(320, 100, box.first);
        Centred(320, 115, box.second);

        Colour(9);
        Text(201, 176, plclink::CycleText(shot_.cycles()));
        Colour(flags & plclink::kStatusSizeAlarm ? kAlarm : 9);
        Text((flags & 3) < 2 ? 354 : 353, 176, plclink::EepromText(flags));
    }

    void OpenTransferBox() {
        Panel(kTransferBox, 13, kNoTitle, "");
        transfer_box_ = true;
        Colour(14);
        pitch_ = 9;
        ShadowCentred(154, 12, "- prenos stanja releja u toku -");
        pitch_ = 8;
        scr_.FillBox(249, 320, 390, 331, 15);
        progress_x_ = 249;
    }

    // The bar grows with each call, not by block number: from 249 a relay block fills 249 and 250,
    // and the next one starts at 251.
    void Progress(int block) {
        const int width = block < plclink::kMonitorRelayBlocks ? 2 : 4;
        scr_.FillBox(progress_x_, 320, progress_x_ + width - 1, 331, 14);
        progress_x_ += width;
    }

    // --- the pages -------------------------------------------------------------------------
    void DrawContent(int p) {
        const screen::Rect& panel = kPages[p].panel;
        Origin(panel.x1, panel.y1);
        // Only text and separator lines are drawn here, so the caller must have cleared the
        // content area. pitch_ is put back at the end because DrawUnit changes it too.
        const int saved_pitch = pitch_;
        pitch_ = 9;
        const int pos = positions_[p];
        // Four columns by eleven rows: i = 5 is column 1, row 1, at x 59, y 45.
        if (p == 0) {
            for (int i = 0; i < 44; ++i) {
                const auto r = static_cast<uint16_t>(pos + i);
                Colour(shot_.relay_on(r) ? 11 : 6);
                Text(13 + 46 * (i % 4), 28 + 17 * (i / 4), plclink::RelayDesignation(r));
            }
        } else if (p == 1) {
            for (int i = 0; i < 11; ++i) {
                const int n = pos + i;
                Colour(shot_.relay_on(static_cast<uint16_t>(plclink::kHoldingRelayBase + n)) ? 11
                                                                                             : 6);
                Text(14, 28 + 17 * i, plclink::UnitDesignation("HR", n));
            }
        } else {
            for (int i = 0; i < 5; ++i) DrawUnit(p, pos + i, 28 + 38 * i, i < 4);
        }
        pitch_ = saved_pitch;
    }

    // With its relay on, the unit shows its preset in brackets; otherwise it shows what
    // RemainingText makes of preset and value, and running picks the colour. pitch_ ends at 8.
    void DrawUnit(int p, int n, int y, bool separator) {
        const bool timer = p == 2;
        const uint16_t preset = timer ? shot_.timer_preset(n) : shot_.counter_preset(n);
        const uint16_t value = timer ? shot_.timer_value(n) : shot_.counter_value(n);
        const uint16_t relay = static_cast<uint16_t>(
            (timer ? plclink::kTimerRelayBase : plclink::kCounterRelayBase) + n);
        const std::string label = plclink::UnitDesignation(timer ? "TIM" : "CNT", n);
        pitch_ = 9;
        if (shot_.relay_on(relay)) {
            Colour(11);
            Centred(60, y, label);
            Colour(9);
            pitch_ = 8;
            Centred(60, y + 16, "( " + plclink::PresetText(preset) + " )");
        } else {
            Colour(6);
            Centred(60, y, label);
            bool running = false;
            const std::string left = plclink::RemainingText(preset, value, running);
            Colour(running ? 13 : 6);
            pitch_ = 8;
            Centred(60, y + 16, left);
        }
        if (separator) {
            const screen::Rect& panel = kPages[p].panel;
            // FillBox takes screen coordinates, unlike the text calls, so the panel's corner is
            // added. The line lies 34 below the unit's top, within the step of 38.
            scr_.FillBox(panel.x1 + 10, panel.y1 + y + 34, panel.x1 + 109, panel.y1 + y + 34, 1);
        }
    }

    // Writes over the title that Panel drew, so only the colour changes. Centre, height and pitch
    // have to match those in Panel.
    void DrawTitle(int p, int colour) {
        const screen::Rect& panel = kPages[p].panel;
        Origin(panel.x1, panel.y1);
        Colour(colour);
        pitch_ = 8;
        Centred((panel.x2 - panel.x1) / 2, 5, kPages[p].title);
    }

    void DrawMarker(int colour) {
        Origin(0, 0);
        Colour(colour);
        pitch_ = 9;
        Centred(kPages[page_].marker_x, 200, kMarker);
        pitch_ = 8;
    }

    // The old title and marker are overdrawn while page_ still points to them. Adding 4 keeps the
    // index from going negative: left from page 0 gives (0 - 1 + 4) % 4 = 3.
    void SwitchPage(int step) {
        WaitRetrace();
        DrawTitle(page_, 3);
        DrawMarker(3);
        page_ = (page_ + step + 4) % 4;
        DrawTitle(page_, 14);
        DrawMarker(10);
    }

    void Scroll(screen::KeyCode key) {
        const PageLayout& l = kPages[page_];
        const int pos = positions_[page_];
        int next = pos;
        switch (key) {
            case screen::KeyUp:
                next = pos - l.line;
                break;
            case screen::KeyDown:
                next = pos + l.line;
                break;
            case screen::KeyPgUp:
                next = std::max(0, pos - l.page);
                break;
            case screen::KeyPgDn:
                next = std::min(l.last, pos + l.page);
                break;
            case screen::KeyHomePolled:
                next = 0;
                break;
            case screen::KeyEnd:
                next = l.last;
                break;
            default:
                return;
        }
        // Paging was already held to the limits, while a line step past one is refused here: on
        // the relay page PgDn from 968 gives 980, but Down from 980 gives 984 and is dropped. An
        // unchanged position is not redrawn.
        if (next < 0 || next > l.last || next == pos) return;
        positions_[page_] = next;
        WaitRetrace();
        Fill(l.content, 15);
        DrawContent(page_);
    }

    // One look at the keyboard; the code the monitor ends with, if it does.
    std::optional<plclink::LinkResult> BrowseStep() {
        pitch_ = 8;
        const screen::KeyCode key = keys_.PollKeyLower();
        // a switches automatic refresh on and off; any other key also ends it.
        const bool was_automatic = automatic_;
        if (key != screen::KeyNone) automatic_ = key == 'a' && !automatic_;
        if (key == 'a' && was_automatic) return std::nullopt;
        // A key other than a that has just ended automatic refresh still does its own work below;
        // r reads once more.
        if (key == 'r' || automatic_) {
            const plclink::LinkResult r = ReadAndShow();
            if (r != plclink::LinkResult::kSuccess) return r;
            return std::nullopt;
        }
        // Changing one palette entry blinks everything drawn in colour 12 without drawing it
        // again; it turns dark or bright whenever the clock's second changes.
        if (const unsigned s = ClockSecond(); s != second_) {
            second_ = s;
            alarm_red_ = alarm_red_ ? 0 : 63;
            scr_.SetDac(kAlarm, {alarm_red_, 0, 0});
        }
        // With Shift held the key just polled is dropped, Escape included; a and r have already
        // acted by now.
        if (keys_.ShiftFlags() & (pc::shift::kLeftShift | pc::shift::kRightShift)) {
            return std::nullopt;
        }
        if (key == screen::KeyLeft) {
            SwitchPage(-1);
        } else if (key == screen::KeyRight) {
            SwitchPage(1);
        } else if (key == screen::KeyEsc) {
            return plclink::LinkResult::kSuccess;
        } else if (key != screen::KeyNone) {
            Scroll(key);
        }
        return std::nullopt;
    }

    void End(plclink::LinkResult r) {
        // The blink may have left colour 12 dark, and the error panel is filled with it.
        scr_.SetDac(kAlarm, {63, 0, 0});
        alarm_red_ = 63;
        if (transfer_box_) Fill(kTransferBox, 3);
        // Keys typed earlier must not answer the error panel's wait.
        keys_.FlushKeyboard();
        if (r != plclink::LinkResult::kSuccess) {
            Panel({195, 205, 445, 275}, 12, kNoTitle, "");
            Colour(11);
            pitch_ = 9;
            ShadowCentred(125, 19, "Gre{ka u komunikaciji");
            Centred(125, 37, plclink::MonitorFailureReason(r));
            keys_.WaitKey();
        }
        Origin(0, 0);
        Fill(screen::kWorkArea, 0);
        RestoreRegisters();
    }

    plclink::SerialLink& line_;
    screen::Screen& scr_;
    screen::Keys& keys_;
    pc::Pc& pc_;
    plclink::MonitorSnapshot shot_;
    std::array<std::array<uint8_t, 3>, 64> saved_dac_{};
    uint8_t saved_set_reset_ = 0, saved_enable_ = 0;
    std::array<int, 4> positions_{};
    int page_ = 0;
    // Character spacing in pixels, 8 or 9, which also picks the font in Text. Several methods
    // leave it changed, so it has to be set before text is drawn.
    int pitch_ = 9;
    unsigned second_ = 0;
    uint8_t alarm_red_ = 63;
    bool transfer_box_ = false;
    bool automatic_ = false;  // read again as soon as the last read ended
    int progress_x_ = 249;
};

}  // namespace

plclink::LinkResult Monitor(plclink::SerialLink& line, screen::Screen& scr, screen::Keys& keys) {
    return MonitorView(line, scr, keys).Run();
}

}  // namespace desk
