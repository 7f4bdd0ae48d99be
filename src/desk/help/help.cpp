/*
 * Runs the help as a loop between a graphics menu and a text screen. ShowHelp opens the source
 * once, then draws the menu, waits for a topic and shows it, until Esc in the menu closes the
 * source. ShowTopic reads the text into the screen layer's work buffer, lays it out in text memory
 * and hands over to ScrollTopic, which drives the CRTC frame by frame. Each topic switches to text
 * mode and back, so the menu is drawn anew after it.
 */
#include "desk/help/help.h"

#include <string>

#include "desk/help/help_text.h"

namespace desk {

namespace {

constexpr int kTopics = 6;
constexpr const char* kTopicLines[kTopics] = {
    "1 - LADER EDITOR & KOMPAJLER", "2 - LADER DIJAGRAM KREATOR", "3 - PROGRAM LISTING",
    "4 - MULTIPL# FAJLOVI",         "5 - KOMUNIKACIJA",           "6 - DOS PROMPT PARAMETRI",
};
constexpr uint8_t kShadowOffset = 3;
constexpr uint16_t kCrtcIndex = 0x3D4, kCrtcData = 0x3D5, kInputStatus = 0x3DA;
constexpr uint8_t kCrtcStartHigh = 0x0C, kCrtcStartLow = 0x0D, kCrtcPresetRowScan = 0x08;
constexpr uint8_t kVerticalRetrace = 0x08;
constexpr uint32_t kSlowScrollPauseMs = 2;

// Called twice for each menu, first for the shadow and then for the text over it; colour and
// offset come from the state the caller set.
void DrawHelpMenu(screen::Screen& scr) {
    scr.DrawStrokeTextAtCell(4, 3, "Izaberite:");
    for (int k = 0; k < kTopics; ++k) scr.DrawStrokeTextAtCell(6, 6 + 3 * k, kTopicLines[k]);
    scr.DrawStrokeTextAtCell(4, 24, "Esc - IZLAZAK IZ HELPA");
    scr.SetTextColour(static_cast<uint8_t>(scr.pc().graphics.get_colour()));
    // The glyph line gets its shadow by hand: it is drawn at 265, 432 in the shadow pass, then at
    // 263, 430.
    const int o = scr.state().stroke_text_offset == kShadowOffset ? 2 : 0;
    const std::string keys =
        std::string("za teme 1 i 5:  ") + '\x18' + ',' + '\x19' + ",PgDn,PgUp = scroll";
    scr.DrawGlyphText(263 + o, 430 + o, keys);
}

void ShowHelpMenu(screen::Screen& scr, bool first_display) {
    auto& g = scr.pc().graphics;
    scr.SetStrokeFont(screen::kStrokeTripFont | 4);
    g.set_colour(2);
    if (first_display) {
        scr.SetDacFromBackground(15);
        scr.SetDacFromBackground(2);
    }
    screen::ScreenState& st = scr.state();
    st.stroke_text_offset = kShadowOffset;
    scr.ResetTextOrigin();
    st.stroke_size = 2;
    DrawHelpMenu(scr);
    st.stroke_text_offset = 0;
    g.set_colour(15);
    DrawHelpMenu(scr);
    scr.ShowPalette();
}

// The topic chosen, 1..6, or 0 for Esc.
int WaitTopic(screen::Keys& keys) {
    for (;;) {
        const screen::KeyCode k = keys.WaitKey();
        if (k == screen::KeyEsc) return 0;
        if (k >= '1' && k <= '6') return k - '0';
        if (k >= screen::KeyF1 && k <= screen::KeyF6) return k;
    }
}

// The index port selects the register that the data port then writes, so the order matters.
void WriteCrtc(pc::Vga& vga, uint8_t index, uint8_t value) {
    vga.outb(kCrtcIndex, index);
    vga.outb(kCrtcData, value);
}

void SetStartAddress(pc::Vga& vga, uint32_t start_bytes) {
    const uint16_t words = static_cast<uint16_t>(start_bytes / 2);
    WriteCrtc(vga, kCrtcStartLow, static_cast<uint8_t>(words & 0xFF));
    WriteCrtc(vga, kCrtcStartHigh, static_cast<uint8_t>(words >> 8));
}

// Paces the scroll, which has no delay of its own at 4 scan lines a frame.
void WaitRetrace(pc::Vga& vga) {
    while (!(vga.inb(kInputStatus) & kVerticalRetrace)) {
    }
}

// One frame of the scroll on the CRTC. The start address moves only at a line boundary in the
// direction of travel, so that it and the row scan change together; a still scroll shows where
// it stopped, so that the move that reached the end is seen.
void ShowScrollFrame(pc::Vga& vga, const HelpScroll& s) {
    const bool at_boundary =
        (s.fine == 0 && s.direction == ScrollDirection::kDown) ||
        (s.fine == kScanLinesPerRow - 1 && s.direction == ScrollDirection::kUp);
    if (at_boundary || s.direction == ScrollDirection::kStill) SetStartAddress(vga, s.start);
    WaitRetrace(vga);
    WriteCrtc(vga, kCrtcPresetRowScan, static_cast<uint8_t>(s.fine));
}

void ScrollTopic(screen::Screen& scr, screen::Keys& keys, uint32_t start_max) {
    pc::Vga& vga = scr.pc().vga;
    HelpScroll s;
    s.start_max = start_max;
    for (;;) {
        if (s.step == 1) scr.BiosDelay(kSlowScrollPauseMs);
        ShowScrollFrame(vga, s);
        const screen::KeyCode key = keys.PollKeyLower();
        if (key == screen::KeyEsc) return;
        SteerHelpScroll(s, key);
        // The directions have the values of the arrow keys, so last_key holds KeyUp, KeyDown or 0.
        scr.state().last_key = static_cast<uint8_t>(s.direction);
        MoveHelpScroll(s);
    }
}

void ShowTopic(screen::Screen& scr, screen::Keys& keys, const HelpSource& source, int topic) {
    std::span<uint8_t> buffer(scr.state().work_buffer);
    uint32_t length = 0;
    const bool read = source.read(topic, buffer, &length);
    scr.EnterFontTextMode();
    // Checked after the switch to text mode; read_failed does not return, so length is valid
    // below.
    if (!read) source.read_failed();
    pc::Vga& vga = scr.pc().vga;
    const uint32_t start_max = LoadHelpText(
        buffer.first(length), std::span<uint8_t>(vga.text_buffer(), pc::kTextBufferBytes));
    ScrollTopic(scr, keys, start_max);
    // Undoes the scroll offset before graphics returns, so that none is left over for the menu.
    SetStartAddress(vga, 0);
    WriteCrtc(vga, kCrtcPresetRowScan, 0);
    scr.RestoreGraphMode();
    scr.DrawScreenFrame();
}

}  // namespace

void ShowHelp(screen::Screen& scr, screen::Keys& keys, const HelpSource& source) {
    source.open();
    scr.ClearWorkArea();
    bool first_display = true;
    for (;;) {
        ShowHelpMenu(scr, first_display);
        const int topic = WaitTopic(keys);
        if (topic == 0) break;
        ShowTopic(scr, keys, source, topic);
        first_display = false;
    }
    source.close();
    scr.BlackPalette();
    scr.ClearWorkArea();
}

}  // namespace desk
