// The graphics screen: glyph text straight into video memory, stroked text, boxes and panels,
// the frame, the colour table and its fades, and the BIOS event-wait timing that paces every
// animation. Screen holds no state of its own (all of it is in ScreenState), so features make
// one wherever they need it: Screen scr(pc, state).
//
// Coordinates are pixels. Strings are raw bytes (any value), at most 255 long; the operations
// that cut them say so. Glyph text is transparent (only set pixels are written) and unclipped.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/pc.h"
#include "screen/screen_state.h"

namespace screen {

// Milliseconds per step of the colour fades, index 0..63 (slow near full brightness).
extern const std::array<uint8_t, 64> kFadeDelayTable;

// High byte of the SetStrokeFont word.
constexpr uint16_t kStrokeDefaultFont = 0x0000;
constexpr uint16_t kStrokeTripFont = 0x0100;

// Work area inside the frame.
constexpr Rect kWorkArea{21, 21, 618, 458};

constexpr const char* kVgaMessage = "VGA kartica ne postoji, neispravna, ili nestandardna !";
constexpr const char* kCpuMessage = "Program zahteva minimum 80286 procesor !";
constexpr const char* kEventWaitMessage = "\"EVENT WAIT SERVICE\" GRESKA";

class Screen {
public:
    Screen(pc::Pc& pc, ScreenState& state) : pc_(pc), st_(state) {}

    pc::Pc& pc() { return pc_; }
    ScreenState& state() { return st_; }

    // --- start ---------------------------------------------------------------------------
    // The checks made before anything else runs: 80286 and VGA (each failure prints its
    // message through DOS and ends with exit code 0), then text mode 3.
    void CheckMachine();
    // Registers the built-in driver and the "TRIP" font and opens VGAHi; any failure ends the
    // program through the fatal handler with kVgaMessage. Background colour 0.
    void OpenGraphics();
    // Ends the program through the installed fatal handler (never returns).
    [[noreturn]] void Fatal(const std::string& message);

    // --- text state ----------------------------------------------------------------------
    uint8_t TextColour() const { return st_.colour_word & 0xFF; }
    uint8_t ShadowColour() const { return st_.colour_word >> 8; }
    void SetTextColour(uint8_t c) { st_.colour_word = (st_.colour_word & 0xFF00) | c; }
    void SetShadowColour(uint8_t c) { st_.colour_word = (st_.colour_word & 0x00FF) | (c << 8); }
    void SetTextOrigin(int x, int y) { st_.text_origin = {x, y}; }
    void SetCellOrigin(int x, int y) { st_.cell_origin = {x, y}; }

    // --- glyph text (glyph_text.cpp) ---------------------------------------------------------
    // All draw relative to TextOrigin in TextColour, except the fast variant. Each drawn copy
    // is logged with its screen position and colour.
    void DrawGlyphText(int x, int y, std::string_view s);         // pitch 9
    void DrawGlyphTextNarrow(int x, int y, std::string_view s);   // pitch 8
    void DrawGlyphTextCentred(int x, int y, std::string_view s);  // x - 9 * len / 2, pitch 9
    void DrawGlyphTextShadow(int x, int y, std::string_view s);
    void DrawGlyphTextCentredShadow(int x, int y, std::string_view s);
    // Pitch 8, relative to CellOrigin, ORed into video memory word by word without the
    // graphics controller: colour 15 on an area cleared to colour 0.
    void DrawGlyphTextFast(int x, int y, std::string_view s);
    void ShowStatusMessage(std::string_view s);  // cut to 79, centred at (284, 48)
    void ClearStatusLine();
    void ShowEditorMessage(std::string_view s);  // cut to 79, on a cleared line at (8, 378)

    // --- boxes and screens (boxes.cpp, frame.cpp) --------------------------------------------
    void FillBox(int x1, int y1, int x2, int y2, int colour);  // inclusive, drawing colour kept
    // Shadowed panel; attr high nibble the fill, low nibble the new TextColour; TextOrigin :=
    // (x1, y1); drawing colour left at 15.
    void DrawPanel(int x1, int y1, int x2, int y2, uint8_t attr);
    void ClearWorkArea();
    void ClearScreen();
    void ClearScreenTop();
    void ClearArea(int x1, int y1, int x2, int y2);  // the viewport stays set to the rectangle
    void ResetViewPort();
    void ResetTextOrigin() { st_.text_origin = {0, 0}; }
    void DrawScreenFrame();
    void RestoreGraphMode();
    void EnterFontTextMode();
    // Pop-ups: the covered rectangle into ScreenSaveBuffer and back (copy mode). SaveRect
    // refuses (false, nothing saved) a rectangle whose image does not fit the buffer.
    bool SaveRect(const Rect& r);
    void RestoreRect(const Rect& r);

    // --- stroked text (stroke_text.cpp) ------------------------------------------------------
    void SetStrokeFont(uint16_t font_and_size);             // high byte font, low byte size
    void DrawStrokeText(int x, int y, std::string_view s);  // cut to 79, + StrokeTextOffset
    void DrawStrokeTextShadow(int x, int y, std::string_view s);
    void DrawStrokeTextAtCell(int column, int row, std::string_view s);
    void DrawStrokeTextAtColumn2(int row, std::string_view s) { DrawStrokeTextAtCell(2, row, s); }
    void StrokeTextBox(int x, int y, int n);  // n character cells in StrokeBoxColour
    void DrawStrokeTextOnBox(int x, int y, std::string_view s, int n);

    // --- colours (palette.cpp, menu_column.cpp) ------------------------------------------------
    void ApplyColourSettings();
    void ShowPalette();
    void BlackPalette();
    void IdentityPalette();
    void SetDacFromBackground(int reg);
    void SetDac(int reg, const Rgb& rgb);  // one DAC register, until the next ShowPalette
    void FadeOutAll();
    void FadeMenuColoursOut();
    void FadeMenuColoursIn();
    void DrawMenuColumn(int column, uint8_t colour);  // column 1..3

    // --- timing (timing.cpp) -------------------------------------------------------------------
    void BiosDelay(uint32_t ms);
    void StartBiosTimer(uint32_t ms);
    void WaitBiosTimer();

private:
    void DrawGlyphRun(int x, int y, std::string_view s, int pitch, uint8_t colour);
    void DrawGlyphCharacter(uint32_t offset, int shift, const uint8_t* glyph);
    void LoadDac16(const Palette& p);

    pc::Pc& pc_;
    ScreenState& st_;
};

// The menu column texts (titles and items with their underlined hot-key glyphs).
struct MenuColumnText {
    const char* title;
    int title_x;
    const char* items[6];
    int count;
};
extern const std::array<MenuColumnText, 3> kMenuColumns;

}  // namespace screen
