// The simulator's menu: the pass modes, the initial states and the way out.
#include <array>

#include "screen/key_codes.h"
#include "sim/sim_colours.h"
#include "sim/sim_inputs.h"
#include "sim/sim_session.h"

namespace sim {

namespace {

using screen::KeyCode;

struct MenuLine {
    int column, row;
    const char* text;
};
constexpr std::array<MenuLine, 8> kModeLines = {{
    {8, 12, "F1 - Automatski prolazi"},
    {24, 12, ", maksimalno brzo"},
    {8, 14, "F4 - Automatski prolazi"},
    {24, 14, ", na 0.1 sekundi"},
    {8, 16, "F5 - Automatski prolazi"},
    {24, 16, ", na 1 sekund"},
    {8, 18, "F8 - Odreden broj prolaza"},
    {8, 20, "F9 - Prolaz po pritisku na Space"},
}};

struct PlacedText {
    int x, y;
    const char* text;
};
constexpr std::array<PlacedText, 3> kPlainLines = {{
    {99, 338, "F12 - Zadavanje pocetnih ON stanja"},
    {104, 404, "ESC - Izlazak iz simulacije"},
    {104, 124, "Izaberite:"},
}};
// The stroked font has no letters of the Yugoslav set: their marks are glyphs drawn over it,
// the caron of IZVR[ENJA, the caron of po~etnih and the bar of Odre|en.
constexpr std::array<PlacedText, 3> kLetterMarks = {{
    {317, 19, "\x08"},
    {306, 331, "\xEE"},
    {222, 281, "\xE3"},
}};

constexpr char kTitle[] = "- SIMULACIJA IZVRSENJA PROGRAMA -";
constexpr char kPassTargetPrompt[] = "Unesite broj prolaza:";
constexpr int kPassTargetRow = 23;

// The pass mode of each function key, by its key code (0: the key starts no run).
constexpr std::array<uint8_t, 10> kPassModeOfKey = {0,      kContinuous, 0, 0,        kTimed,
                                                    kTimed, 0,           0, kCounted, kStep};
constexpr uint32_t kIntervalF4Ms = 100;
constexpr uint32_t kIntervalF5Ms = 1000;

void DrawTitle(Session& s) {
    auto& g = s.pc().graphics;
    s.scr().SetStrokeFont(screen::kStrokeTripFont | 3);
    g.set_colour(kTextColour);
    g.set_text_justify(pc::bgi::kCenterText, pc::bgi::kTopText);
    s.scr().DrawStrokeText(319, 30, kTitle);
    g.set_text_justify(pc::bgi::kLeftText, pc::bgi::kTopText);
}

// The lines under the title keep its font, smaller: their cells and marks are set for it.
void DrawMenuLines(Session& s) {
    s.scr().SetStrokeFont(screen::kStrokeTripFont | 2);
    s.pc().graphics.set_colour(kTextColour);
    for (const MenuLine& l : kModeLines) s.scr().DrawStrokeTextAtCell(l.column, l.row, l.text);
    for (const PlacedText& t : kPlainLines) s.scr().DrawStrokeText(t.x, t.y, t.text);
}

void DrawMenu(Session& s) {
    s.scr().ClearScreen();
    DrawTitle(s);
    DrawMenuLines(s);
    for (const PlacedText& t : kLetterMarks) ShowGlyphText(s, t.x, t.y, t.text);
    s.scr().ShowPalette();
}

// F8: false when the input was left with Esc.
bool ReadPassTarget(Session& s) {
    ShowStrokeTextAtCell(s, 2, 2, kPassTargetRow, kPassTargetPrompt);
    for (;;) {
        const std::string_view typed = ReadInputLine(s);
        if (typed == " ") return false;
        if (const std::optional<uint32_t> target = ParsePassTarget(typed)) {
            s.control.pass_target = *target;
            return true;
        }
    }
}

}  // namespace

MenuChoice ChooseFromMenu(Session& s) {
    DrawMenu(s);
    for (;;) {
        const KeyCode k = s.keys().WaitKey();
        if (k == screen::KeyEsc) return MenuChoice::kLeave;
        if (k == screen::KeyF12) return MenuChoice::kInitialStates;
        if (k >= kPassModeOfKey.size() || kPassModeOfKey[k] == 0) continue;
        const uint8_t mode = kPassModeOfKey[k];
        if (mode == kCounted && !ReadPassTarget(s)) return MenuChoice::kShowAgain;
        s.control.pass_mode = mode;
        s.control.pass_interval_ms = k == screen::KeyF5 ? kIntervalF5Ms : kIntervalF4Ms;
        return MenuChoice::kRun;
    }
}

}  // namespace sim
