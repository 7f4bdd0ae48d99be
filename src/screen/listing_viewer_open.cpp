/*
 * Shows one chosen listing, or the reason it cannot be shown. The file is opened and scanned
 * first, because the line count in the summary exists only after the scan. A refused file comes
 * back already closed; an accepted one stays open for the window, which closes it.
 */
#include "screen/listing_viewer_open.h"

#include <string>

#include "screen/listing_window.h"
#include "screen/listing_window_lines.h"

namespace screen {

namespace {

void ShowSummary(Screen& scr, const std::string& date, const std::string& size, int lines) {
    scr.ResetTextOrigin();
    scr.SetTextColour(9);
    scr.SetShadowColour(1);
    scr.DrawGlyphTextShadow(35, 35, "kreiran u:");
    scr.DrawGlyphTextShadow(35, 53, date);
    scr.DrawGlyphTextShadow(35, 79, "du`ina u bajtovima:");
    scr.DrawGlyphTextShadow(35, 97, size);
    scr.DrawGlyphTextShadow(35, 123, "broj linija:");
    scr.DrawGlyphTextShadow(35, 141, std::to_string(lines));
    scr.DrawGlyphTextShadow(460, 387, "komande:");
    scr.DrawGlyphTextShadow(460, 413, "\x18 Home PgUp");
    scr.DrawGlyphTextShadow(460, 431, "\x19 End  PgDn  ESC");
}

}  // namespace

void ShowListingRefusal(Screen& scr, Keys& keys, Sounds& sounds, std::string_view message,
                        RefusalBackground background) {
    const auto clear = [&] {
        if (background == RefusalBackground::kWorkArea) {
            scr.ClearWorkArea();
        } else {
            scr.ClearScreenTop();
        }
    };
    clear();
    scr.SetDac(14, {0, 16, 32});
    scr.SetDac(13, {0, 8, 16});
    clear();
    // Ten pixels per character against a glyph pitch of 9 leave a margin: 35 characters give half
    // = 175 and a panel from x 145 to 495.
    const int half = 5 * static_cast<int>(message.size());
    scr.DrawPanel(320 - half, 208, 320 + half, 259, 0xE9);
    scr.SetShadowColour(13);
    // DrawPanel moved the origin to its corner. Only x goes back to 0, making 322 a screen column;
    // y still counts from 208, so the text lands at 224.
    scr.state().text_origin.x = 0;
    scr.DrawGlyphTextCentredShadow(322, 16, message);
    sounds.ErrorBeep();
    keys.WaitKey();
}

void ShowChosenListing(Screen& scr, Keys& keys, Sounds& sounds, const ListingFileEntry& entry,
                       ListingKind kind) {
    scr.ClearWorkArea();
    ScreenState& st = scr.state();
    st.name_text = ListingFileName(entry, kind);
    const std::string date = FormatFileTime(entry.time);
    const std::string size = std::to_string(entry.size);

    // The line starts occupy the screen save buffer while the listing is open, so a SaveRect
    // during that time would overwrite them.
    OpenListing listing(st.screen_save_buffer);
    const ListingCheck check = OpenListingFile(scr, st.name_text, listing);
    if (check != ListingCheck::kListing) {
        ShowListingRefusal(scr, keys, sounds, ListingCheckMessage(check));
        return;
    }
    ShowSummary(scr, date, size, listing.table.lines());
    ShowListingWindow(scr, keys, listing, kViewerWindowLines, st.name_text);
    scr.BlackPalette();
    scr.ClearWorkArea();
}

}  // namespace screen
