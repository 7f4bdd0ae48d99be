/*
 * Runs the diagram creator in a panel over the menu. RunCreatorPanel opens the panel, asks for a
 * name and hands the work to CreateDiagrams, which is given PanelDialogs to show status texts and
 * ask for diagram names and blank rows. The outcome then stays up until a key is read. Both ways
 * out pass through ClosePanel, which restores the covered area and the menu's text colour.
 */
#include "desk/creator/creator_panel.h"

#include <string>

#include "screen/input_line.h"
#include "screen/key_codes.h"

namespace desk {

namespace {

// Larger than the panel, which ends at 602 by 437, so the strip beyond its right and lower edges
// is restored too.
constexpr screen::Rect kSavedArea{34, 315, 610, 447};
constexpr screen::Rgb kRunTextColour{26, 4, 26};
// ClosePanel loads this into entry 14 without having read the old value, so it has to equal the
// menu's own colour.
constexpr screen::Rgb kMenuTextColour{37, 30, 0};
constexpr uint8_t kRunText = 14;

void ClearStatusLine(screen::Screen& scr) { scr.FillBox(34, 363, 601, 378, 8); }

class PanelDialogs : public creator::CreatorDialogs {
public:
    PanelDialogs(screen::Screen& scr, screen::Keys& keys) : scr_(scr), keys_(keys) {}

    void ShowStatus(const std::string& text) override {
        ClearStatusLine(scr_);
        scr_.ShowStatusMessage(text);
    }

    std::optional<std::string> NextDiagramName(int number) override {
        scr_.FillBox(42, 345, 601, 360, 8);
        scr_.DrawGlyphText(8, 30, "IZABERITE IME ZA DIJAGRAM " + std::to_string(number) + ":");
        std::string name8, accepted;
        // The answer is taken from accepted, not from name8. The returned optional always holds a
        // string, possibly an empty one.
        screen::InputPanelName(scr_, keys_, name8, {true, true, &accepted});
        return accepted;
    }

    creator::BlankRowsAnswer AskBlankRows(int, int, int rows) override {
        scr_.DrawGlyphTextCentred(284, 66, "Koliko praznih linija umetnuti? (0-17)");
        for (;;) {
            scr_.FillBox(262, 399, 280, 410, 8);
            scr_.DrawGlyphTextCentred(284, 84, creator::PaddedCount(rows) + " (\x18 \x19 Ent)");
            const screen::KeyCode k = keys_.ReadNameKey(0);
            // Up and Down stop at kMaxBlankRows and 0; Enter takes the count as it stands, and
            // other keys only redraw it.
            if (k == screen::NameKeyUp && rows < creator::kMaxBlankRows) ++rows;
            if (k == screen::NameKeyDown && rows > 0) --rows;
            if (k == screen::KeyEnter) break;
        }
        ShowStatus("@elite li da se ova poruka vi{e ne pojavljuje, a broj");
        scr_.FillBox(42, 381, 601, 396, 8);
        scr_.DrawGlyphTextCentred(284, 66,
                                  "praznih linija po komplikovanom bloku ostane isti? (D/N)");
        creator::BlankRowsAnswer answer{rows, true};
        for (;;) {
            const screen::KeyCode k = keys_.ReadNameKey(0);
            // D turns ask_again off and N leaves it true; no other key, Esc included, ends the
            // loop.
            if (k == 'd' || k == 'D') answer.ask_again = false;
            if (k == 'd' || k == 'D' || k == 'n' || k == 'N') break;
        }
        scr_.FillBox(42, 363, 601, 414, 8);
        return answer;
    }

private:
    screen::Screen& scr_;
    screen::Keys& keys_;
};

void OpenPanel(screen::Screen& scr) {
    scr.SaveRect(kSavedArea);
    scr.DrawPanel(34, 315, 602, 437, 0x86);
    scr.FillBox(34, 315, 602, 339, 7);
    scr.SetTextColour(6);
    scr.DrawGlyphTextCentred(286, 6, creator::kPanelTitle);
    scr.SetTextColour(12);
    scr.DrawGlyphTextCentred(284, 4, creator::kPanelTitle);
    scr.SetDac(14, kRunTextColour);
    scr.SetTextColour(kRunText);
}

void ShowOutcome(screen::Screen& scr, const creator::CreateResult& r) {
    ClearStatusLine(scr);
    scr.ShowStatusMessage(creator::StatusMessage(r.status));
    if (r.status == creator::status::kEndBeforeFileEnd) {
        scr.DrawGlyphTextCentred(284, 66, creator::EndBeforeFileEndLine(0, r.diagrams_begun));
        scr.DrawGlyphTextCentred(284, 84, creator::EndBeforeFileEndLine(1, r.diagrams_begun));
    }
    // Diagrams written before a failure are still reported, in a row of their own below the two
    // lines above.
    if (!r.written.empty() && r.status != creator::status::kOk) {
        scr.DrawGlyphTextCentred(284, 102,
                                 creator::WrittenNote(static_cast<int>(r.written.size())));
    }
}

void ClosePanel(screen::Screen& scr) {
    scr.FillBox(34, 340, 602, 436, 8);
    // The fill has already covered the body's text in colour 14, so it is not seen changing
    // colour.
    scr.SetDac(14, kMenuTextColour);
    scr.RestoreRect(kSavedArea);
    scr.SetTextOrigin(scr.state().text_origin.x, 306);
    scr.SetShadowColour(5);
}

}  // namespace

creator::CreateResult RunCreatorPanel(screen::Screen& scr, screen::Keys& keys,
                                      creator::CreatorState& st) {
    OpenPanel(scr);
    scr.DrawGlyphText(8, 30, creator::kNamePrompt);
    std::string name8, name;
    screen::InputPanelName(scr, keys, name8, {true, false, &name});
    creator::CreateResult result;
    // A leading space counts as a cancel; CreateDiagrams is not called and st stays as it was.
    if (name8[0] == ' ') {
        result.status = creator::status::kCancelled;
        ClosePanel(scr);
        return result;
    }
    keys.SaveKeyboardFlags();
    PanelDialogs dialogs(scr, keys);
    result = creator::CreateDiagrams(scr.pc().dos, name, dialogs, st);
    keys.PollAbortKey();
    ShowOutcome(scr, result);
    keys.ReadNameKey(0);
    ClosePanel(scr);
    return result;
}

}  // namespace desk
