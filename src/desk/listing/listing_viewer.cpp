// The two lists of the viewer and their keys.
#include "desk/listing/listing_viewer.h"

#include <algorithm>
#include <array>

#include "screen/dialogs.h"
#include "screen/listing_viewer_files.h"
#include "screen/listing_viewer_open.h"

namespace desk {

namespace {

// Equals the number of text rows in the scroll area, 5 to 26, so a scroll by one text row moves a
// full list by one entry.
constexpr int kMaxVisibleRows = 22;
constexpr int kListTop = 62;  // TextOrigin.y of the rows; row k at y 16k below it
// The selection colour's first two components swing over this range; its third stays at kThrobLow.
constexpr int kThrobLow = 47, kThrobHigh = 63;
constexpr uint8_t kRowColour = 13, kSelectedColour = 14;
constexpr uint8_t kListAreaAttr = 0x33;
constexpr int kListAreaFirstRow = 5, kListAreaLastRow = 26;

// The fixed screen places of one list. Index 0 is the .LST side and 1 the .L$T side, here, in
// lists_ and in Table.
struct ListSide {
    int title_x;
    int panel_x1, panel_x2;
    uint8_t panel_attr;
    int name_x, time_x;
    int area_first_column, area_last_column;
    const char* title;
};
constexpr std::array<ListSide, 2> kSides = {{
    {167, 30, 305, 0x3F, 46, 136, 5, 36, "LST fajlovi"},
    {467, 330, 605, 0x3B, 346, 436, 43, 74, "L$T fajlovi"},
}};

// Visible row k, counted from 1, shows table entry offset + k - 1, and offset + visible never
// exceeds the count.
struct ListState {
    screen::ListingEntryTable table;
    int visible = 0;
    int offset = 0;  // entries above the first visible row
};

// Holds both lists and the one selection that moves between them. Run collects the entries,
// ShowLists draws them and sets the selection's start, and KeyLoop then changes row_, active_ and
// the offsets, redrawing just the rows concerned.
class ListingPicker {
public:
    ListingPicker(screen::Screen& scr, screen::Keys& keys, screen::Sounds& sounds)
        : scr_(scr),
          keys_(keys),
          sounds_(sounds),
          lists_{ListState{Table(scr, 0)}, ListState{Table(scr, 1)}} {}

    ViewerEnd Run() {
        Collect(screen::ListingKind::kCompiled);
        Collect(screen::ListingKind::kCreated);
        // Tested before anything is drawn, because kMenuKept promises the caller an unchanged menu
        // screen.
        if (Count(0) == 0 && Count(1) == 0) {
            ShowNoListings();
            return ViewerEnd::kMenuKept;
        }
        ShowLists();
        return KeyLoop();
    }

private:
    // The tables own no memory: the two sides lie one after the other in the screen state's work
    // buffer, so whatever writes there while the picker runs changes the lists.
    static screen::ListingEntryTable Table(screen::Screen& scr, int side) {
        return screen::ListingEntryTable(
            std::span<uint8_t>(scr.state().work_buffer)
                .subspan(side * screen::kListingTableBytes, screen::kListingTableBytes));
    }

    int Count(int side) const { return lists_[side].table.count(); }

    void Collect(screen::ListingKind kind) {
        const int side = kind == screen::ListingKind::kCompiled ? 0 : 1;
        if (screen::CollectListings(scr_.pc().dos, kind, lists_[side].table) ==
            screen::CollectStatus::kTooManyFiles) {
            scr_.Fatal(screen::kTooManyListingsMessage);
        }
    }

    void ShowNoListings() {
        screen::ErrorBox box;
        box.save = {32, 317, 249, 430};
        box.panel = {32, 317, 240, 420};
        box.title_red = {62, 21, 21};
        box.line1 = kNoListingsLine1;
        box.line2 = kNoListingsLine2;
        box.beep = true;
        screen::ShowErrorBox(scr_, keys_, sounds_, box);
    }

    void DrawPanelOf(int side) {
        const ListSide& s = kSides[side];
        // The panel grows with its rows: 3 rows give a bottom of 137, the full 22 give 441.
        const int bottom = 16 * lists_[side].visible + 89;
        scr_.ResetTextOrigin();
        scr_.SetTextColour(15);
        scr_.SetShadowColour(2);
        scr_.DrawGlyphTextCentredShadow(s.title_x, 34, s.title);
        scr_.DrawPanel(s.panel_x1, kListTop, s.panel_x2, bottom, s.panel_attr);
        auto& g = scr_.pc().graphics;
        const auto edge = [&](int colour, int x1, int y1, int x2, int y2) {
            g.set_colour(colour);
            g.line(x1, y1, x2, y2);
        };
        edge(9, s.panel_x1, kListTop, s.panel_x2, kListTop);
        edge(8, s.panel_x1, kListTop, s.panel_x1, bottom);
        edge(6, s.panel_x2, kListTop, s.panel_x2, bottom);
        edge(5, s.panel_x1, bottom, s.panel_x2, bottom);
        // The edges changed the drawing colour, so it is set back to 15.
        g.set_colour(15);
    }

    void ShowLists() {
        scr_.ClearWorkArea();
        for (int side = 0; side < 2; ++side) {
            lists_[side].visible = std::min(Count(side), kMaxVisibleRows);
            if (Count(side) > 0) DrawPanelOf(side);
        }
        // Must follow the panels, since DrawPanelOf resets the text origin and DrawRow counts its
        // y from this one.
        scr_.SetTextOrigin(0, kListTop);
        scr_.SetDac(kRowColour, {60, 36, 51});
        for (ListState& list : lists_) screen::SortByTime(list.table);
        scr_.SetDac(kSelectedColour, {kThrobHigh, kThrobHigh, kThrobLow});
        throb_ = kThrobHigh;
        throb_step_ = 2;
        // KeyLoop begins by waiting for this timer.
        scr_.StartBiosTimer(3);
        // Run has made sure that one list has entries, so when the left one is empty the right one
        // can be active.
        active_ = Count(0) > 0 ? 0 : 1;
        can_switch_ = Count(0) > 0 && Count(1) > 0;
        row_ = 1;
        for (int side = 0; side < 2; ++side) {
            for (int k = 1; k <= lists_[side].visible; ++k) {
                DrawRow(side, k, side == active_ && k == row_ ? kSelectedColour : kRowColour);
            }
        }
    }

    // Also serves to move the highlight: the callers draw the same row again in the other colour.
    // With offset 5, row 3 shows entry 7.
    void DrawRow(int side, int k, uint8_t colour) {
        const ListSide& s = kSides[side];
        const screen::ListingFileEntry e = lists_[side].table.Get(lists_[side].offset + k - 1);
        scr_.SetTextColour(colour);
        scr_.DrawGlyphText(s.name_x, 16 * k, std::string(e.name.begin(), e.name.end()));
        scr_.DrawGlyphText(s.time_x, 16 * k, screen::FormatFileTime(e.time));
    }

    // down moves the rows down and opens the top one; otherwise the bottom one opens. The columns
    // keep the other list still. The offset changes only in lists longer than 22 entries, so the
    // whole area is in use whenever this runs.
    void ScrollList(int side, bool down) {
        const ListSide& s = kSides[side];
        auto& video = scr_.pc().video;
        if (down) {
            video.scroll_down(1, kListAreaAttr, kListAreaFirstRow, s.area_first_column,
                              kListAreaLastRow, s.area_last_column);
        } else {
            video.scroll_up(1, kListAreaAttr, kListAreaFirstRow, s.area_first_column,
                            kListAreaLastRow, s.area_last_column);
        }
    }

    // Starting at 63 with step 2, the first call reaches 65, is set back to 63 and turns; the
    // value then falls by 2 a call. The top is clamped because a VGA colour component ends at 63.
    // The lower turn has no clamp, so the value touches 45 before it rises.
    void Throb() {
        throb_ += throb_step_;
        if (throb_ >= 64) {
            throb_ = kThrobHigh;
            throb_step_ = -throb_step_;
        } else if (throb_ < kThrobLow) {
            throb_step_ = -throb_step_;
        }
    }

    ViewerEnd KeyLoop() {
        for (;;) {
            // SwitchTo may change row_, and it needs the old row to take the highlight off.
            const int old_row = row_;
            scr_.WaitBiosTimer();
            // Restarted in each pass, so the throb keeps its pace whether or not keys arrive.
            scr_.StartBiosTimer(5);
            Throb();
            const screen::KeyCode k = keys_.PollKeyLower();
            switch (k) {
                case screen::KeyNone: {
                    // The colour register is written only in passes without a key, though the
                    // throb counts on in all of them. No row is redrawn for it.
                    const uint8_t v = static_cast<uint8_t>(throb_);
                    scr_.SetDac(kSelectedColour, {v, v, kThrobLow});
                    break;
                }
                case screen::KeyEsc:
                    scr_.WaitBiosTimer();
                    // The palette goes black first, so the clearing is not seen.
                    scr_.BlackPalette();
                    scr_.ClearWorkArea();
                    return ViewerEnd::kMenuCleared;
                case screen::KeyLeft:
                    if (can_switch_ && active_ == 1) SwitchTo(0, old_row);
                    break;
                case screen::KeyRight:
                    if (can_switch_ && active_ == 0) SwitchTo(1, old_row);
                    break;
                case screen::KeyUp:
                    Up();
                    break;
                case screen::KeyDown:
                    Down();
                    break;
                case screen::KeyEnter:
                    scr_.WaitBiosTimer();
                    return OpenChosen();
                default:
                    break;
            }
        }
    }

    void SwitchTo(int side, int old_row) {
        ListState& list = lists_[side];
        // The selection keeps its height on the screen unless the other list is shorter: from row
        // 10 to a list of 4 entries it lands on row 4.
        if (row_ + list.offset > list.table.count()) {
            row_ = list.visible;
            // Only a list with fewer rows than the selection's gets here, and its offset is 0
            // already, so its rows need no redraw.
            list.offset = list.table.count() - list.visible;
        }
        // Drawn while active_ still names the list being left, and with old_row, as row_ may just
        // have changed.
        DrawRow(active_, old_row, kRowColour);
        active_ = side;
        DrawRow(active_, row_, kSelectedColour);
    }

    void Up() {
        ListState& list = lists_[active_];
        if (row_ > 1) {
            DrawRow(active_, row_, kRowColour);
            --row_;
            DrawRow(active_, row_, kSelectedColour);
        } else if (list.offset > 0) {
            // The highlight comes off before the scroll; otherwise a highlighted copy of the row
            // would move down to row 2.
            DrawRow(active_, 1, kRowColour);
            --list.offset;
            ScrollList(active_, true);
            DrawRow(active_, 1, kSelectedColour);
        }
    }

    void Down() {
        ListState& list = lists_[active_];
        // Stops at the last entry: with 30 entries, row 22 at offset 8 is the end.
        if (row_ + list.offset >= list.table.count()) return;
        DrawRow(active_, row_, kRowColour);
        if (row_ < list.visible) {
            ++row_;
        } else {
            // row_ stays at the bottom while the list moves up under it, so the draw below shows
            // the next entry in the row just opened.
            ++list.offset;
            ScrollList(active_, false);
        }
        DrawRow(active_, row_, kSelectedColour);
    }

    ViewerEnd OpenChosen() {
        const ListState& list = lists_[active_];
        // Copied out of the table, so the entry no longer depends on the work buffer when the
        // listing is shown.
        const screen::ListingFileEntry chosen = list.table.Get(list.offset + row_ - 1);
        screen::ShowChosenListing(
            scr_, keys_, sounds_, chosen,
            active_ == 0 ? screen::ListingKind::kCompiled : screen::ListingKind::kCreated);
        return ViewerEnd::kMenuCleared;
    }

    screen::Screen& scr_;
    screen::Keys& keys_;
    screen::Sounds& sounds_;
    std::array<ListState, 2> lists_;
    int active_ = 0;
    bool can_switch_ = false;
    // Shared by both lists, which is why SwitchTo has to fit it to the list it enters.
    int row_ = 1;  // the selected visible row, 1..visible
    int throb_ = kThrobHigh;
    int throb_step_ = 2;
};

}  // namespace

ViewerEnd ViewListings(screen::Screen& scr, screen::Keys& keys, screen::Sounds& sounds) {
    return ListingPicker(scr, keys, sounds).Run();
}

}  // namespace desk
