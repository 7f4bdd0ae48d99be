/*
 * Runs the error box, the key questions and the sounds against scripted keys and a virtual clock.
 * Keys are queued before a dialog is called, and the on_look hook inspects the screen while the
 * error box waits, since the box is gone again when its call returns. Sounds are recorded in
 * ports.sounds as pairs of a time in microseconds and a frequency in hertz, with 0 for silence.
 */
#include "screen/dialogs.h"

#include <vector>

#include "screen_machine.h"

namespace screen_test {
namespace {

using namespace screen;

class DialogsTest : public ScreenTest {};

TEST_F(DialogsTest, ErrorBoxShowsTitleAndLinesAndPutsEverythingBack) {
    // Stripes of 16 colours across the area make a pixel put back in the wrong column show up.
    for (int x = 0; x < 640; ++x)
        for (int y = 300; y < 440; ++y) pc.vga.set_pixel(x, y, static_cast<uint8_t>(x % 16));
    scr.ShowPalette();
    scr.SetShadowColour(9);
    bool drawn_when_waiting = false;
    Rgb red_when_waiting{};
    ports.on_look = [&] {
        // The third pixel lies outside the panel, which ends at 240,420, but inside the larger
        // rectangle of the box: it belongs to the drop shadow.
        drawn_when_waiting = pc.vga.pixel(100, 330) == 7 && pc.vga.pixel(100, 400) == 8 &&
                             pc.vga.pixel(243, 425) == 1;
        red_when_waiting = {pc.vga.dac[12][0], pc.vga.dac[12][1], pc.vga.dac[12][2]};
    };
    Type({Char('x')});
    const ErrorBox box{{32, 317, 249, 430},
                       {32, 317, 240, 420},
                       {62, 21, 21},
                       "NEMA LST/L$T FAJLOVA",
                       "U OVOM DIREKTORIJUMU",
                       43,
                       true};
    ShowErrorBox(scr, keys, sounds, box);

    EXPECT_TRUE(drawn_when_waiting);
    EXPECT_EQ(red_when_waiting, (Rgb{62, 21, 21}));
    ASSERT_EQ(ports.texts.size(), 5u);  // the title with its two shadows, then the two lines
    EXPECT_EQ(ports.texts[2].bytes, "GRE[KA");
    // Centred in the panel: half its width of 208 is 104, and six characters of 9 pixels take 27
    // off.
    EXPECT_EQ(ports.texts[2].x, 32 + 104 - 27);
    EXPECT_EQ(ports.texts[2].y, 317 + 4);
    EXPECT_EQ(ports.texts[2].colour, 12);
    EXPECT_EQ(ports.texts[0].colour, 6);
    EXPECT_EQ(ports.texts[3].y, 317 + 43);
    EXPECT_EQ(ports.texts[3].colour, 4);
    EXPECT_EQ(ports.texts[4].bytes, "U OVOM DIREKTORIJUMU");
    EXPECT_EQ(ports.texts[4].y, 317 + 67);
    ASSERT_FALSE(ports.sounds.empty());
    EXPECT_EQ(ports.sounds[0].second, 250u);

    for (int x = 0; x < 640; ++x)
        for (int y = 300; y < 440; ++y) ASSERT_EQ(pc.vga.pixel(x, y), x % 16);
    EXPECT_EQ(pc.vga.dac[12][0], st.palette16[12][0]);
    // The shadow colour is left at 5, not at the 9 set before the call.
    EXPECT_EQ(scr.ShadowColour(), 5);
    EXPECT_EQ(st.text_origin.y, 306);
}

TEST_F(DialogsTest, YesNoAnswers) {
    struct Case {
        const char* what;
        YesNoOptions options;
        std::vector<Key> keys;
        Answer expect;
    };
    const Case cases[] = {
        {"d is yes", {}, {Char('d')}, Answer::Yes},
        {"N is no", {}, {Char('N')}, Answer::No},
        {"other keys wait", {}, {Char('x'), kEsc, kEnter, Char('n')}, Answer::No},
        {"Esc may cancel", {true, false}, {kEnter, kEsc}, Answer::Cancel},
        {"Enter may mean yes", {false, true}, {kEsc, kEnter}, Answer::Yes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ports.queue.assign(c.keys.begin(), c.keys.end());
        EXPECT_EQ(AskYesNo(keys, c.options), c.expect);
        // An empty queue shows that the keys ahead of the deciding one were read and ignored.
        EXPECT_TRUE(ports.queue.empty());
    }
}

TEST_F(DialogsTest, EscOrContinue) {
    Type({kEsc, Char(' ')});
    EXPECT_FALSE(WaitEscOrContinue(keys));
    EXPECT_TRUE(WaitEscOrContinue(keys));
}

class SoundsTest : public ScreenTest {};

TEST_F(SoundsTest, TunesPlayTheirNotesForTheirTimes) {
    sounds.SuccessTune();
    const std::vector<std::pair<uint64_t, unsigned>> tune = {
        {0, 294},      {65000, 0},  {65000, 588},  {130000, 0},
        {130000, 294}, {200000, 0}, {200000, 588}, {273000, 0}};
    EXPECT_EQ(ports.sounds, tune);
    ports.sounds.clear();
    const uint64_t t = ports.now;
    sounds.ClickBeep();
    EXPECT_EQ(ElapsedMs(t), 55u + 11u);
    EXPECT_EQ(ports.sounds.front().second, 700u);
}

TEST_F(SoundsTest, SirenFallsFrom800To100HzInOneMillisecondSteps) {
    const uint64_t t = ports.now;
    sounds.ErrorSiren();
    // From 800 down to 100 Hz in steps of 2 Hz gives 351 tones of 1 ms, and the final silence
    // makes 352 entries.
    ASSERT_EQ(ports.sounds.size(), 352u);
    EXPECT_EQ(ports.sounds.front(), (std::pair<uint64_t, unsigned>{t, 800}));
    EXPECT_EQ(ports.sounds[350], (std::pair<uint64_t, unsigned>{t + 350000, 100}));
    EXPECT_EQ(ports.sounds.back(), (std::pair<uint64_t, unsigned>{t + 351000, 0}));
}

TEST_F(SoundsTest, LongBeepsDiscardTypeAhead) {
    pc.keyboard.push(0x1E, 'a');
    // A beep of 50 ms leaves the waiting key alone; ErrorBeep throws it away.
    sounds.Beep(1000, 50);
    EXPECT_FALSE(pc.keyboard.empty());
    sounds.ErrorBeep();
    EXPECT_TRUE(pc.keyboard.empty());
}

}  // namespace
}  // namespace screen_test
