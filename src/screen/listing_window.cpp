/*
 * Draws a scrolling panel over an open listing and runs its key loop until Esc. The state that
 * moves is top_, the listing line in the first row; each key changes it, shifts or clears the area
 * through the BIOS scroll, and then draws the rows left blank. Text is not kept in memory: every
 * drawn row is read from the file again, so the file must stay open until the loop ends.
 */
#include "screen/listing_window.h"

#include <algorithm>

#include "platform/disk_error.h"

namespace screen {

namespace {

constexpr int kPanelX1 = 222, kPanelY1 = 34, kPanelX2 = 416;
constexpr int kTitleBarY2 = 56;
// Relative to the panel corner that DrawPanel makes the text origin: the first line lands at x
// 243, y 66, just inside text row 4, which begins at y 64. The pitch of 16 equals the BIOS row
// height, so scrolling by one row moves the text by exactly one line.
constexpr int kLineX = 21, kFirstLineY = 32, kLinePitch = 16;
// The lines' area in BIOS text cells, and its fill (colour 6).
constexpr int kAreaFirstRow = 4, kAreaFirstColumn = 28, kAreaLastColumn = 51;
constexpr uint8_t kAreaAttr = 0x66;
constexpr uint8_t kAreaColour = kAreaAttr & 0x0F;
// The glyphs' shadow reaches this many pixel rows below the last text row of the area.
constexpr int kShadowOverhang = 4;

class ListingWindow {
public:
    ListingWindow(Screen& scr, Keys& keys, OpenListing& listing, int n, std::string_view title)
        : scr_(scr),
          keys_(keys),
          listing_(listing),
          n_(n),
          lines_(listing.table.lines()),
          title_(title) {}

    void Run() {
        DrawFrame();
        DrawAll();
        while (Key(keys_.WaitKey())) {
        }
        listing_.file.close();
        if (listing_.file.io_result() != pc::doserr::kOk) scr_.Fatal(pc::kDiskErrorFatalText);
    }

private:
    void DrawFrame() {
        // The height follows n: the bottom edge is at y 440 for 23 lines and 344 for 17.
        scr_.DrawPanel(kPanelX1, kPanelY1, kPanelX2, kLinePitch * n_ + 72, 0x6F);
        scr_.FillBox(kPanelX1, kPanelY1, kPanelX2, kTitleBarY2, 7);
        scr_.SetTextColour(12);
        scr_.SetShadowColour(6);
        scr_.DrawGlyphTextCentredShadow(96, 4, title_);
        // The listing lines are drawn in whatever colours are current, so the title's colours must
        // be replaced before DrawAll.
        scr_.SetTextColour(15);
        scr_.SetShadowColour(5);
    }

    // Window line k (0..n-1) shows listing line top_ + k.
    void DrawLine(int k) {
        const int line = top_ + k;
        // A listing shorter than the window leaves its remaining rows blank.
        if (line >= lines_) return;
        std::string& text = scr_.state().message_text;
        text = ReadListingLine(scr_, listing_, line);
        scr_.DrawGlyphTextShadow(kLineX, kLinePitch * k + kFirstLineY, text);
    }

    void DrawAll() {
        for (int k = 0; k < n_; ++k) DrawLine(k);
    }

    int LastAreaRow() const { return kAreaFirstRow + n_ - 1; }

    // The last line's shadow hangs below the BIOS text rows of the area: wiped with them, so
    // that no trace of a line that has gone stays under the new last line.
    void WipeOverhang() {
        // With 23 lines the last row is 26, so the strip covers y 432 to 435.
        const int y = 16 * (LastAreaRow() + 1);
        scr_.FillBox(8 * kAreaFirstColumn, y, 8 * kAreaLastColumn + 7, y + kShadowOverhang - 1,
                     kAreaColour);
    }

    void Scroll(bool down, int lines) {
        auto& video = scr_.pc().video;
        if (down) {
            video.scroll_down(lines, kAreaAttr, kAreaFirstRow, kAreaFirstColumn, LastAreaRow(),
                              kAreaLastColumn);
        } else {
            video.scroll_up(lines, kAreaAttr, kAreaFirstRow, kAreaFirstColumn, LastAreaRow(),
                            kAreaLastColumn);
        }
        // The wipe comes before any line is drawn again; done later, it would erase the shadow of
        // the new last line.
        WipeOverhang();
    }

    // DrawLine computes from top_, so it is set before the redraw.
    void Jump(int top) {
        top_ = top;
        Scroll(true, 0);  // 0 lines: the area cleared
        DrawAll();
    }

    void PageDown() {
        // The last page stays full: with 50 lines and n = 23, top_ goes 0, 23, then 27 rather than
        // 46.
        if (lines_ >= n_ && top_ < lines_ - n_) Jump(std::min(top_ + n_, lines_ - n_));
    }

    // False on Esc.
    bool Key(KeyCode k) {
        switch (k) {
            case KeyHome:
                if (top_ > 0) Jump(0);
                break;
            case KeyEnd:
                if (lines_ > n_ && top_ < lines_ - n_) Jump(lines_ - n_);
                break;
            case KeyPgUp:
                if (top_ > 0) Jump(std::max(0, top_ - n_));
                break;
            case KeyPgDn:
                PageDown();
                break;
            case KeyEnter:
                if (n_ < 20) PageDown();
                break;
            case KeyUp:
                if (top_ > 0) {
                    // Moving back one line shifts the picture down and blanks the first row, so
                    // only that row is read and drawn.
                    --top_;
                    Scroll(true, 1);
                    DrawLine(0);
                }
                break;
            case KeyDown:
                if (top_ + n_ < lines_) {
                    ++top_;
                    Scroll(false, 1);
                    DrawLine(n_ - 1);
                }
                break;
            case KeyEsc:
                return false;
            default:
                break;
        }
        return true;
    }

    Screen& scr_;
    Keys& keys_;
    OpenListing& listing_;
    const int n_;
    const int lines_;
    const std::string_view title_;
    int top_ = 0;
};

}  // namespace

void ShowListingWindow(Screen& scr, Keys& keys, OpenListing& listing, int n,
                       std::string_view title) {
    ListingWindow(scr, keys, listing, n, title).Run();
}

}  // namespace screen
