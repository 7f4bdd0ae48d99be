/*
 * Lets the user pick compiled diagrams from a scrolling list and merges them into one program.
 * RunMergeCommand saves the text settings, drives a MergeScreen through the listing question, the
 * help and list, and the selection loop, then puts the settings back and has the view redrawn on
 * every way out. Within the class the cursor, the first visible index and the chosen names are the
 * shared state; the key handlers change them and redraw only the parts affected.
 */
#include "ladder/merge_screen.h"

#include <algorithm>
#include <string>
#include <vector>

#include "compiler/compile_diagram.h"
#include "compiler/merge_programs.h"
#include "ladder/pick_list.h"

namespace ladder {

namespace {

using screen::KeyCode;

constexpr int kMaxVisible = 17;
constexpr int kListX1 = 480, kListX2 = 580, kListCentreX = 530;
constexpr uint8_t kListColour = 3, kCursorColour = 14, kChosenColour = 12, kNameColour = 7;
constexpr uint8_t kPulseLow = 47, kPulseHigh = 63, kPulseBlue = 47, kPulseStep = 2;
constexpr uint32_t kPulseMs = 5;
constexpr int kChosenPerColumn = 6;

struct HelpLine {
    int x, y;
    const char* text;
};
// The maximum of 12 is spelt out in the text, while Choose tests compiler::kMaxMergeFiles; if one
// changes, the other must follow.
constexpr HelpLine kHelp[] = {
    {20, 55, "Izaberite dijagrame koje `elite sa liste."},
    {20, 73, "Mo`ete izabrati maksimalno 12 dijagrama."},
    {20, 91, "Svi moraju biti ve} kompajlirani."},
    {20, 109, "Koristite komande:"},
    {87, 127, "\x18\x19 ENTER - odabir fajlova"},
    {141, 145, "ESC - izlazak iz spajanja"},
    {150, 163, "F1 - po~etak rada"},
};

std::string Trimmed(const std::string& name8) {
    // A name of blanks only gives an empty string; "ABC" padded to eight has its last non-blank at
    // index 2, so three characters are kept.
    const size_t end = name8.find_last_not_of(' ');
    return name8.substr(0, end == std::string::npos ? 0 : end + 1);
}

// Colour 14 falls from 63 by 2 until it has passed below 47, then rises until it would pass
// 63, where it is held for one step before falling again.
struct Pulse {
    int value = kPulseHigh;
    bool rising = false;
    void advance() {
        // The lowest value reached is 45, because the turn comes only after passing below 47. A
        // full cycle takes 19 steps: nine down from 63 to 45, nine up again and one held at 63.
        if (!rising) {
            value -= kPulseStep;
            rising = value < kPulseLow;
        } else if (value + kPulseStep > kPulseHigh) {
            value = kPulseHigh;
            rising = false;
        } else {
            value += kPulseStep;
        }
    }
};

class MergeScreen {
public:
    // The table must hold at least one entry, or the clamp would get an upper bound below its
    // lower one; RunMergeCommand sees to that. The box grows around a fixed middle: 17 lines give
    // top 61 and bottom 367. A cursor starting beyond the first screenful stands on the last
    // visible line: index 20 gives first_ = 21 - 17 = 4. The initialisers build on one another, so
    // the members must stay declared in this order.
    explicit MergeScreen(const MergeCommandContext& ctx)
        : ctx_(ctx),
          t_(ctx.sav_table),
          lines_(std::min(t_.count, kMaxVisible)),
          top_(197 - 8 * lines_),
          bottom_(231 + 8 * lines_),
          cursor_(std::clamp(t_.current, 0, t_.count - 1)),
          first_(std::max(0, cursor_ + 1 - lines_)) {}

    // False when Esc answered the question.
    bool AskAboutListing();
    void ShowHelpAndList();
    // The selection until Esc or a merge that ran.
    void Select();

private:
    screen::Screen& scr() { return ctx_.scr; }
    std::string NameAt(int index) const { return diagram::SavName(t_, index); }
    bool Chosen(const std::string& name8) const {
        return std::find(chosen_.begin(), chosen_.end(), name8) != chosen_.end();
    }
    // Entries are 16 pixels apart, with one line of space above the first: with top_ at 61 the
    // first visible entry is at 61 + 16 + 1 = 78.
    int EntryY(int index) const { return top_ + 16 * (index - first_ + 1) + 1; }
    void DrawEntry(int index);
    void DrawList();
    void DrawChosen();
    void Message(std::string_view text);
    void MoveUp();
    void MoveDown();
    void Choose();
    // True when the merge ran (whatever its outcome): the command is over.
    bool Merge();

    // Held by reference, so the context must outlive this object.
    const MergeCommandContext& ctx_;
    const diagram::SavTable& t_;
    const int lines_, top_, bottom_;
    int cursor_;  // index into the table
    int first_;   // the table index on the first visible line
    bool listing_wanted_ = false;
    // Kept in the order of choosing, which is also the order handed to MergePrograms.
    std::vector<std::string> chosen_;  // MergeList, 8-character names
};

bool MergeScreen::AskAboutListing() {
    scr().ClearScreenTop();
    scr().SetTextColour(15);
    scr().pc().graphics.set_colour(15);
    scr().pc().graphics.rectangle(55, 4, 585, 34);
    scr().DrawGlyphTextCentred(319, 12, kMergeTitle);
    scr().DrawGlyphTextCentred(319, 51, kMergeListingQuestion);
    for (;;) {
        const KeyCode k = ctx_.keys.WaitKeyLower();
        if (k == screen::KeyEsc) return false;
        // 'd' asks for the listing and 'n' declines it; other keys apart from Esc are ignored.
        if (k == 'd' || k == 'n') {
            listing_wanted_ = k == 'd';
            return true;
        }
    }
}

void MergeScreen::ShowHelpAndList() {
    scr().FillBox(40, 51, 600, 76, 0);
    scr().SetTextColour(15);
    for (const HelpLine& h : kHelp) scr().DrawGlyphText(h.x, h.y, h.text);
    scr().FillBox(kListX1, top_, kListX2, bottom_, kListColour);
    pc::Graphics& g = scr().pc().graphics;
    // Six nested frames, each one pixel further out, in colours 4 to 9. The outermost lies 6
    // pixels outside the box, which is why Merge clears with a margin of 6.
    for (int c = 4; c <= 9; ++c) {
        g.set_colour(c);
        const int out = c - 3;
        g.rectangle(kListX1 - out, top_ - out, kListX2 + out, bottom_ + out);
    }
    g.set_colour(15);
    scr().SetDac(kCursorColour, {kPulseHigh, kPulseHigh, kPulseBlue});
    DrawList();
}

void MergeScreen::DrawEntry(int index) {
    const int y = EntryY(index);
    scr().FillBox(kListX1, y, kListX2, y + 15, kListColour);
    const std::string name = NameAt(index);
    // The cursor colour wins over the chosen colour, so a chosen name shows as chosen only once
    // the cursor has left it.
    scr().SetTextColour(index == cursor_ ? kCursorColour
                        : Chosen(name)   ? kChosenColour
                                         : kNameColour);
    scr().DrawGlyphTextCentred(kListCentreX, y, Trimmed(name));
    scr().SetTextColour(15);
}

void MergeScreen::DrawList() {
    // Stays inside the table because lines_ is at most the count and the moves keep first_ +
    // lines_ within it.
    for (int i = first_; i < first_ + lines_; ++i) DrawEntry(i);
}

void MergeScreen::DrawChosen() {
    // The whole area is cleared first, since removing a name renumbers those after it.
    scr().FillBox(20, 212, 300, 370, 0);
    scr().SetTextColour(15);
    for (size_t i = 0; i < chosen_.size(); ++i) {
        const int n = static_cast<int>(i);
        // Six names to a column: the seventh (n = 6) starts the second column at x 190, y 212, and
        // the twelfth stands at x 190, y 312.
        scr().DrawGlyphText(20 + 170 * (n / kChosenPerColumn), 212 + 20 * (n % kChosenPerColumn),
                            std::to_string(n + 1) + ". " + Trimmed(chosen_[i]));
    }
}

void MergeScreen::Message(std::string_view text) {
    // The message is drawn from cell origin 0, 0, and the caller's origin is put back afterwards.
    const screen::Point origin = scr().state().cell_origin;
    scr().SetCellOrigin(0, 0);
    scr().ShowEditorMessage(text);
    scr().SetCellOrigin(origin.x, origin.y);
}

void MergeScreen::MoveUp() {
    if (cursor_ == 0) return;
    --cursor_;
    // Leaving the window scrolls it by one and redraws the whole list; otherwise only the old and
    // new cursor lines change colour.
    if (cursor_ < first_) {
        first_ = cursor_;
        DrawList();
        return;
    }
    DrawEntry(cursor_ + 1);
    DrawEntry(cursor_);
}

void MergeScreen::MoveDown() {
    if (cursor_ + 1 >= t_.count) return;
    ++cursor_;
    if (cursor_ >= first_ + lines_) {
        // Puts the cursor on the last visible line: with 17 lines, moving to index 17 makes first_
        // 1.
        first_ = cursor_ - lines_ + 1;
        DrawList();
        return;
    }
    DrawEntry(cursor_ - 1);
    DrawEntry(cursor_);
}

void MergeScreen::Choose() {
    const std::string name = NameAt(cursor_);
    // Enter on a chosen name takes it out again. This comes before the limit test, so names can
    // still be removed when the list is full.
    if (const auto at = std::find(chosen_.begin(), chosen_.end(), name); at != chosen_.end()) {
        chosen_.erase(at);
        DrawChosen();
        return;
    }
    if (static_cast<int>(chosen_.size()) >= compiler::kMaxMergeFiles) {
        Message(kMergeTooMany);
        return;
    }
    if (!compiler::FileExistsHere(compiler::CodeFileName(name))) {
        Message(NotCompiledMessage(name));
        ctx_.sounds.ErrorBeep();
        return;
    }
    // A missing listing only brings a warning; the diagram is still added, as its code file is
    // there.
    if (listing_wanted_ && !compiler::FileExistsHere(compiler::ListingFileName(name))) {
        Message(compiler::kMergeNoListingWarning);
    }
    chosen_.push_back(name);
    DrawChosen();
}

bool MergeScreen::Merge() {
    // Too few names returns false, which keeps the selection loop running with the choice intact.
    if (static_cast<int>(chosen_.size()) < compiler::kMinMergeFiles) {
        Message(kMergeTooFew);
        ctx_.sounds.ErrorBeep();
        return false;
    }
    scr().FillBox(kListX1 - 6, top_ - 6, kListX2 + 6, bottom_ + 6, 0);
    Message(kMergingCode);
    screen::ScreenState& st = scr().state();
    compiler::MergeRequest req;
    req.names = chosen_;
    req.with_listing = listing_wanted_;
    req.disk_free = scr().pc().dos.disk_free();
    req.work_buffer = st.work_buffer;
    req.text_buffer = st.screen_save_buffer;
    const compiler::MergeResult result = compiler::MergePrograms(req);
    // A failed merge also returns true after a key, so the user goes back to the editor and not to
    // the list.
    if (!result.ok()) {
        Message(compiler::MergeMessage(result));
        ctx_.sounds.ErrorSiren();
        ctx_.keys.WaitKey();
        return true;
    }
    Message(kMergedCode);
    ctx_.keys.WaitKey();
    // Tests what the merge produced and not what was asked for, so the second message appears only
    // when a listing was made.
    if (!result.listing_made) return true;
    scr().SetTextColour(15);
    scr().DrawGlyphText(8, 360, kMergedBoth);
    Message(kPressAnyKey);
    ctx_.keys.WaitKey();
    return true;
}

void MergeScreen::Select() {
    Pulse pulse;
    for (bool done = false; !done;) {
        // One pass per key or per step of the pulse; no timer is left running afterwards.
        scr().StartBiosTimer(kPulseMs);
        pulse.advance();
        const auto v = static_cast<uint8_t>(pulse.value);
        // Only the palette entry changes, so the cursor line pulses without being redrawn.
        scr().SetDac(kCursorColour, {v, v, kPulseBlue});
        switch (ctx_.keys.PollKeyLower()) {
            case screen::KeyUp:
                MoveUp();
                break;
            case screen::KeyDown:
                MoveDown();
                break;
            case screen::KeyEnter:
                Choose();
                // Moves on even when the choice was refused. The move also redraws the line just
                // left, which shows its chosen colour; on the last entry the cursor stays put.
                MoveDown();
                break;
            case screen::KeyF1:
                done = Merge();
                break;
            case screen::KeyEsc:
                done = true;
                break;
            default:
                break;
        }
        scr().WaitBiosTimer();
    }
}

}  // namespace

std::string NotCompiledMessage(const std::string& name8) {
    return "DIJAGRAM " + Trimmed(name8) + " NIJE KOMPAJLIRAN";
}

void RunMergeCommand(const MergeCommandContext& ctx) {
    // Checked before anything is drawn or saved, so a refusal leaves the screen untouched; it also
    // guarantees the MergeScreen constructor a table that is not empty.
    if (ctx.sav_table.count < compiler::kMinMergeFiles) {
        ctx.sounds.ErrorBeep();
        return;
    }
    screen::Screen& scr = ctx.scr;
    // Origin and colour are copied before the merge screen changes them, and restored before
    // redraw_view so the editor draws with its own settings.
    const screen::Point origin = scr.state().text_origin;
    const uint8_t colour = scr.TextColour();
    scr.ResetTextOrigin();
    MergeScreen merge(ctx);
    if (merge.AskAboutListing()) {
        merge.ShowHelpAndList();
        merge.Select();
    }
    scr.ClearScreenTop();
    ladder::ClearMessageArea(scr);
    scr.ShowPalette();
    scr.SetTextColour(colour);
    scr.SetTextOrigin(origin.x, origin.y);
    ctx.redraw_view();
}

}  // namespace ladder
