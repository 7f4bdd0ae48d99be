/*
 * Shows the names of the diagram table in a framed window and returns the one picked with the
 * arrow keys and Enter. PickDiagram and PickExistingName deal with an empty table themselves and
 * otherwise run a PickWindow, which saves the screen under it, draws the list, handles the keys
 * and puts the screen back. The result also goes into the screen state's name_text, where a blank
 * first character means that nothing was chosen. The chosen name throbs through a change of one
 * palette colour, so its text need not be redrawn.
 */
#include "ladder/pick_list.h"

#include <algorithm>

#include "screen/input_line.h"

namespace ladder {

namespace {

constexpr int kMaxVisible = 16;
constexpr int kCentreX = 320;
constexpr uint8_t kNameColour = 13, kChosenColour = 14;
constexpr uint8_t kThrobLow = 47, kThrobHigh = 63, kThrobBlue = 47, kThrobStep = 2;
constexpr uint32_t kThrobMs = 5;
constexpr uint8_t kBoxColour = 3;
// The BIOS text window over the 16 lines of a full list (rows of 16, columns of 8 pixels).
constexpr int kScrollTopRow = 4, kScrollBottomRow = 19, kScrollLeftCol = 34, kScrollRightCol = 45;

constexpr char kLoadKeyLine[] = "F6:input  \x18  \x19  Ent  Esc";
constexpr screen::Rgb kLoadListColour = {31, 35, 20};
constexpr screen::Rgb kSaveListColour = {42, 34, 51};

enum class PickKind { Load, Existing };

std::string Trimmed(const std::string& name8) {
    const size_t end = name8.find_last_not_of(' ');
    return name8.substr(0, end == std::string::npos ? 0 : end + 1);
}

// Colour 14 moves between 47 and 63 in steps of 2, turning back at either end.
struct Throb {
    // Starts at the top going down: 63, 61 and so on to 47, then 49 and up again. The range of 16
    // is a multiple of the step, so both ends are reached.
    int value = kThrobHigh;
    int step = -kThrobStep;
    void advance() {
        if (value + step < kThrobLow || value + step > kThrobHigh) step = -step;
        value += step;
    }
};

class PickWindow {
public:
    // t must hold at least one name, as clamp needs an upper bound of 0 or more; both callers
    // handle an empty table first. The window keeps a reference to t, which has to outlive it.
    // Three names give top_ 154 and bottom_ 235. With 30 names and current 20, first_ is 5, so the
    // chosen name starts on the bottom line.
    PickWindow(PickContext ctx, const diagram::SavTable& t)
        : ctx_(ctx),
          t_(t),
          lines_(std::min(t.count, kMaxVisible)),
          top_(178 - 8 * lines_),
          bottom_(211 + 8 * lines_),
          chosen_(std::clamp(t.current, 0, t.count - 1)),
          first_(std::max(0, chosen_ + 1 - kMaxVisible)) {}

    // The name chosen (8 characters), or empty when cancelled or F6 was pressed (then *f6).
    std::string Run(PickKind kind, bool* f6);

private:
    screen::Rect Area() const { return {263, top_, 377, bottom_}; }
    // Lines count from 1, so the first name is drawn 17 pixels below top_, clear of the frame.
    int LineOf(int index) const { return index - first_ + 1; }
    void Open(PickKind kind);
    void Close();
    void DrawFrame();
    void DrawEntry(int index, uint8_t colour);
    void ShowChosenName();
    void MoveUp();
    void MoveDown();

    PickContext ctx_;
    const diagram::SavTable& t_;
    int lines_, top_, bottom_;
    int chosen_;  // index into the table
    int first_;   // the table index on the first line
};

void PickWindow::Open(PickKind kind) {
    screen::Screen& scr = ctx_.scr;
    scr.SetDac(kNameColour, kind == PickKind::Load ? kLoadListColour : kSaveListColour);
    scr.SetDac(kChosenColour, {kThrobHigh, kThrobHigh, kThrobBlue});
    if (kind == PickKind::Load) {
        scr.SetStrokeFont(screen::kStrokeDefaultFont | 1);
        scr.DrawStrokeText(15, 448, kLoadKeyLine);
    }
    scr.SaveRect(Area());
    DrawFrame();
    // DrawEntry places the names relative to this origin; Run puts the caller's origin back at the
    // end.
    scr.SetTextOrigin(kCentreX, top_);
    for (int i = first_; i < first_ + lines_; ++i) {
        DrawEntry(i, i == chosen_ ? kChosenColour : kNameColour);
    }
    ShowChosenName();
}

void PickWindow::DrawFrame() {
    screen::Screen& scr = ctx_.scr;
    scr.FillBox(268, top_ + 6, 372, bottom_ - 6, kBoxColour);
    pc::Graphics& gr = scr.pc().graphics;
    const int colour = gr.get_colour();
    // Six nested rectangles, each one pixel outside the last: colour 4 on the edge of the filled
    // box, colour 9 at x 263 to 377. That is the full width of Area, so a further one would lie
    // outside what Close restores.
    for (int c = 4; c <= 9; ++c) {
        gr.set_colour(c);
        gr.rectangle(272 - c, top_ + 10 - c, 368 + c, bottom_ + c - 10);
    }
    gr.set_colour(colour);
}

void PickWindow::DrawEntry(int index, uint8_t colour) {
    screen::Screen& scr = ctx_.scr;
    const uint8_t saved = scr.TextColour();
    scr.SetTextColour(colour);
    scr.DrawGlyphTextCentred(0, 16 * LineOf(index) + 1, Trimmed(diagram::SavName(t_, index)));
    scr.SetTextColour(saved);
}

void PickWindow::ShowChosenName() {
    screen::Screen& scr = ctx_.scr;
    scr.SetStrokeFont(screen::kStrokeDefaultFont | 2);
    scr.DrawStrokeTextOnBox(12, 464, Trimmed(diagram::SavName(t_, chosen_)), diagram::kNameLen);
}

void PickWindow::MoveUp() {
    if (chosen_ == 0) return;
    // The old name is recoloured before first_ changes, while LineOf still gives the line it
    // stands on.
    DrawEntry(chosen_, kNameColour);
    if (chosen_ == first_) {
        // Only a table of more than 16 names gets here, so the window has its full height and the
        // fixed scroll rows fit it. The scroll clears the top line for the name drawn next.
        --first_;
        ctx_.scr.pc().video.scroll_down(1, kBoxColour, kScrollTopRow, kScrollLeftCol,
                                        kScrollBottomRow, kScrollRightCol);
    }
    DrawEntry(--chosen_, kChosenColour);
    ShowChosenName();
}

void PickWindow::MoveDown() {
    if (chosen_ + 1 >= t_.count) return;
    DrawEntry(chosen_, kNameColour);
    if (chosen_ == first_ + lines_ - 1) {
        ++first_;
        ctx_.scr.pc().video.scroll_up(1, kBoxColour, kScrollTopRow, kScrollLeftCol,
                                      kScrollBottomRow, kScrollRightCol);
    }
    DrawEntry(++chosen_, kChosenColour);
    ShowChosenName();
}

void PickWindow::Close() {
    screen::Screen& scr = ctx_.scr;
    ClearMessageArea(scr);
    scr.RestoreRect(Area());
    scr.ShowPalette();
}

std::string PickWindow::Run(PickKind kind, bool* f6) {
    const screen::Point origin = ctx_.scr.state().text_origin;
    Open(kind);
    Throb throb;
    std::string result;
    for (bool done = false; !done;) {
        // One pass per key or per step of the throb; no timer is left running afterwards.
        ctx_.scr.StartBiosTimer(kThrobMs);
        throb.advance();
        switch (ctx_.keys.PollKeyLower()) {
            case screen::KeyNone: {
                const auto v = static_cast<uint8_t>(throb.value);
                ctx_.scr.SetDac(kChosenColour, {v, v, kThrobBlue});
                break;
            }
            case screen::KeyUp:
                MoveUp();
                break;
            case screen::KeyDown:
                MoveDown();
                break;
            case screen::KeyEnter:
                result = diagram::SavName(t_, chosen_);
                done = true;
                break;
            case screen::KeyEsc:
                done = true;
                break;
            case screen::KeyF6:
                // F6 leaves result empty just as Esc does, so only *f6 tells them apart. The flag
                // is never cleared here; the caller must start it as false.
                if (kind == PickKind::Load) *f6 = done = true;
                break;
            default:
                break;
        }
        ctx_.scr.WaitBiosTimer();
    }
    Close();
    ctx_.scr.SetTextOrigin(origin.x, origin.y);
    return result;
}

std::string& TypeName(PickContext ctx) {
    screen::InputFileName(ctx.scr, ctx.keys, diagram::kNameLen, {}, screen::FieldText::kName);
    return ctx.scr.state().name_text;
}

std::string& SetNameText(PickContext ctx, const std::string& name8) {
    std::string& name_text = ctx.scr.state().name_text;
    // An empty choice becomes one blank, so that name_text has a first character to test.
    name_text = name8.empty() ? std::string(" ") : name8;
    return name_text;
}

}  // namespace

std::string PickDiagram(PickContext ctx, const diagram::SavTable& t) {
    if (t.count == 0) return TypeName(ctx);
    bool f6 = false;
    const std::string name8 = PickWindow(ctx, t).Run(PickKind::Load, &f6);
    return f6 ? TypeName(ctx) : SetNameText(ctx, name8);
}

std::string PickExistingName(PickContext ctx, const diagram::SavTable& t) {
    if (t.count == 0) {
        ctx.sounds.ErrorBeep();
        return SetNameText(ctx, "");
    }
    bool f6 = false;
    // For PickKind::Existing Run ignores F6, so the flag stays false and needs no check.
    return SetNameText(ctx, PickWindow(ctx, t).Run(PickKind::Existing, &f6));
}

}  // namespace ladder
