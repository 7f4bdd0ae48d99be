/*
 * Repeats a cycle until a key is pressed: texts, stars, figures, then a dissolve back to black.
 * The figures' outer shape alternates between rectangles and circles. The phases that can be cut
 * short return false when a key is waiting, and Run then leaves the loop. Star positions are kept
 * in the shared work buffer, so the dissolve depends on a complete star field before it and on
 * nothing else using the buffer meanwhile.
 */
#include "desk/title_screen.h"

#include "desk/fatal_exit.h"

namespace desk {

namespace {

constexpr uint32_t kFirstTimerMs = 3;
constexpr uint32_t kStarStepMs = 19;
constexpr uint64_t kPauseUs = 1'500'000;
constexpr int kSweepSteps = 94;
constexpr unsigned kSweepStepHz = 32;
constexpr int kDissolvePixelsPerStar = 15;
constexpr int kCentreX = 319;
constexpr int kFanX = 318, kFanY = 212;

struct Area {
    int x1, y1, x2, y2;
};
// Where the three lines of text stand, for the dissolve.
constexpr Area kTextAreas[3] = {{224, 180, 411, 211}, {210, 230, 429, 261}, {140, 466, 489, 479}};

class TitleScreen {
public:
    explicit TitleScreen(Desk& desk) : d_(desk), g_(desk.pc.graphics) {}

    void Run() {
        d_.keys.FlushKeyboard();
        g_.set_colour(1);
        d_.screen.StartBiosTimer(kFirstTimerMs);
        bool circles = false;  // the first cycle draws rectangles
        for (;;) {
            DrawTexts();
            if (!StarField()) break;
            if (!Figures(circles)) break;
            circles = !circles;
            if (!Dissolve()) break;
            d_.screen.WaitBiosTimer();
        }
        // The phases only look whether a key is waiting, so the key that ended the loop is still
        // there and is taken here. Esc ends the program; another key lets the start go on.
        if (d_.keys.PollKeyLower() == screen::KeyEsc) FatalExit(d_, "");
    }

private:
    bool KeyWaiting() { return d_.pc.keyboard.key_waiting(); }

    void DrawTexts() {
        namespace bgi = pc::bgi;
        // The figures may have left colour 0 as the drawing colour.
        g_.set_colour(1);
        g_.set_text_style(bgi::kDefaultFont, bgi::kHorizDir, 4);
        g_.out_text_xy(kCentreX, 180, "Velmar Co");
        g_.set_text_style(bgi::kTriplexFont, bgi::kHorizDir, 4);
        g_.out_text_xy(kCentreX, 230, "PLC vorlan");
        g_.line(390, 243, 394, 241);  // the accent over its letter
        g_.line(390, 243, 386, 241);
        g_.set_text_style(bgi::kDefaultFont, bgi::kHorizDir, 1);
        g_.out_text_xy(kCentreX, 468, d_.aux.notice_line);
        g_.line(347, 467, 348, 466);
        g_.circle(379, 472, 6);
    }

    // Four bytes per star, x then y, low byte first: x = 639 is stored as 0x7F, 0x02. The buffer
    // must hold 4 * kStarCount bytes.
    void StoreStar(int k, int x, int y) {
        uint8_t* e = &d_.screen_state.work_buffer[4 * k];
        e[0] = static_cast<uint8_t>(x), e[1] = static_cast<uint8_t>(x >> 8);
        e[2] = static_cast<uint8_t>(y), e[3] = static_cast<uint8_t>(y >> 8);
    }

    void ClearStar(int k) {
        const uint8_t* e = &d_.screen_state.work_buffer[4 * k];
        g_.put_pixel(e[0] | e[1] << 8, e[2] | e[3] << 8, 0);
    }

    // False when a key cut it short.
    bool StarField() {
        // The start-up's short timer may still run; a second start would be refused.
        d_.screen.WaitBiosTimer();
        auto& rnd = d_.random;
        for (int star = 0; star < kStarCount; ++star) {
            // Started before the work and waited for after it, so the time spent finding a pixel
            // is part of the 19 ms and the stars come at an even pace.
            d_.screen.StartBiosTimer(kStarStepMs);
            const int c = rnd.Next(64);
            g_.set_palette(8, c);
            // Keeps the second colour within 0..63: 62 gives 2.
            g_.set_palette(9, (c + 4) % 64);
            g_.set_palette(15, rnd.Next(64));
            // Register 1 colours the texts, so they change about once in 64 stars; starting at 1
            // keeps them from turning black.
            if (c == 63) g_.set_palette(1, rnd.Between(1, 63));
            int x, y;
            do {
                x = rnd.Next(pc::kScreenW);
                y = rnd.Next(pc::kScreenH);
            } while (g_.get_pixel(x, y) != 0 && !KeyWaiting());
            g_.put_pixel(x, y, rnd.Between(2, 15));
            StoreStar(star, x, y);
            d_.screen.WaitBiosTimer();
            if (KeyWaiting()) return false;
        }
        return true;
    }

    void BoxFigure(bool circles) {
        if (circles) {
            for (int r = 1; r <= 409; r += 8) g_.circle(320, 212, r);
            return;
        }
        // Runs from the flat middle, (318, 212) to (321, 212), out to (0, 0) to (639, 424). The
        // lines below fill the strip that is left under it.
        for (int i = 106; i >= 0; --i) g_.rectangle(3 * i, 2 * i, 639 - 3 * i, 424 - 2 * i);
        for (int y = 426; y <= 478; y += 2) g_.line(0, y, 639, y);
    }

    // Goes once round the screen's edge, clockwise from the top left, with a ray every 10 pixels.
    void FanFigure() {
        for (int x = 5; x <= 635; x += 10) g_.line(kFanX, kFanY, x, 0);
        for (int y = 5; y <= 475; y += 10) g_.line(kFanX, kFanY, 639, y);
        for (int x = 635; x >= 5; x -= 10) g_.line(kFanX, kFanY, x, 479);
        for (int y = 475; y >= 5; y -= 10) g_.line(kFanX, kFanY, 0, y);
    }

    void Sweep(bool rising) {
        auto& speaker = d_.pc.speaker;
        for (int i = 0; i < kSweepSteps; ++i) {
            // Rising goes from 0 to 2976 Hz, falling from 3008 down to 32 Hz.
            speaker.on(rising ? kSweepStepHz * i : kSweepStepHz * (kSweepSteps - i));
            d_.screen.BiosDelay(1);
        }
        speaker.off();
    }

    // False when a key cut it short.
    bool Pause() {
        auto& clock = d_.pc.clock;
        const uint64_t end = clock.now_us() + kPauseUs;
        while (clock.now_us() < end) {
            if (KeyWaiting()) return false;
        }
        return true;
    }

    // Draws the box and the fan, then removes them in reverse order by repeating the same calls in
    // colour 0, which hit the same pixels. Text and star pixels under the lines go black too. The
    // flag must be the same for both box calls, or the wrong shape would be erased.
    bool Figures(bool circles) {
        BoxFigure(circles);
        Sweep(true);
        if (!Pause()) return false;
        FanFigure();
        Sweep(true);
        if (!Pause()) return false;
        g_.set_colour(0);
        FanFigure();
        Sweep(false);
        if (!Pause()) return false;
        BoxFigure(circles);
        Sweep(false);
        return true;
    }

    // Blackens 15 random pixels in each text area for every star it removes, so texts and stars
    // fade together. The hits are random and may repeat, so some text pixels can survive; the next
    // cycle draws the texts again over them.
    bool Dissolve() {
        auto& rnd = d_.random;
        for (int star = 0; star < kStarCount; ++star) {
            for (int i = 0; i < kDissolvePixelsPerStar; ++i) {
                for (const Area& a : kTextAreas) {
                    g_.put_pixel(rnd.Between(a.x1, a.x2), rnd.Between(a.y1, a.y2), 0);
                }
            }
            ClearStar(star);
            if (KeyWaiting()) return false;
        }
        return true;
    }

    Desk& d_;
    pc::Graphics& g_;
};

}  // namespace

void ShowTitleScreen(Desk& desk) { TitleScreen(desk).Run(); }

}  // namespace desk
