// The listing window: which lines each key brings into the window, for both window sizes.
#include "screen/listing_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "listing_test_fixture.h"

namespace listing_test {
namespace {

using namespace screen;
using screen_test::Key;

constexpr int kPanelX = 222, kPanelY = 34;

struct Shown {
    int line;  // the listing line drawn
    int row;   // the window row it was drawn in
    bool operator==(const Shown&) const = default;
};

class ListingWindowTest : public ListingTest {
protected:
    // Opens a listing of `lines` lines, shows it in a window of n lines while the keys are
    // typed (then Esc), and returns what each key drew, the first entry being the first draw.
    std::vector<std::vector<Shown>> Run(int lines, int n, std::vector<Key> keys_typed,
                                        const std::string& last_line = "") {
        WriteFile("W.LST", NumberedListing(lines) + last_line);
        EXPECT_EQ(OpenListingFile(scr, "W.LST", listing), ListingCheck::kListing);
        std::vector<std::vector<Shown>> per_key(1);
        size_t typed = 0;
        keys_typed.push_back(screen_test::kEsc);
        ports.on_look = [&] {
            // A look at an empty keyboard starts the next key's share of the drawing.
            if (ports.queue.empty() && typed < keys_typed.size()) {
                Collect(per_key.back());
                per_key.emplace_back();
                ports.queue.push_back(keys_typed[typed++]);
            }
        };
        ShowListingWindow(scr, keys, listing, n, "W.LST");
        Collect(per_key.back());
        per_key.pop_back();  // what Esc drew: nothing
        return per_key;
    }

    void Collect(std::vector<Shown>& out) {
        for (; seen_ < ports.texts.size(); ++seen_) {
            const auto& t = ports.texts[seen_];
            if (t.colour != 15 || t.bytes.size() != 10 || t.bytes[5] != 'L') continue;
            EXPECT_EQ(t.x, kPanelX + 21);
            out.push_back({std::stoi(t.bytes.substr(6)), (t.y - kPanelY - 32) / 16});
        }
    }

    static std::vector<Shown> Window(int top, int n) {
        std::vector<Shown> v;
        for (int k = 0; k < n; ++k) v.push_back({top + k, k});
        return v;
    }

    OpenListing listing{st.screen_save_buffer};
    size_t seen_ = 0;
};

TEST_F(ListingWindowTest, AListingThatFitsTheWindowDoesNotMove) {
    const auto drawn = Run(23, 23, {kPgDn, kEnd, kDown, screen_test::kEnter, kUp, kPgUp, kHome});
    ASSERT_EQ(drawn.size(), 8u);
    EXPECT_EQ(drawn[0], Window(0, 23));
    for (size_t i = 1; i < drawn.size(); ++i) EXPECT_TRUE(drawn[i].empty()) << "key " << i;
    EXPECT_FALSE(listing.file.is_open());
}

TEST_F(ListingWindowTest, KeysMoveTheSmallWindow) {
    const auto drawn = Run(40, 17,
                           {kDown, kUp, kUp, kPgDn, kPgDn, kPgDn, kPgUp, kHome, kEnd,
                            screen_test::kEnter, kHome, screen_test::kEnter, kEnd, kDown});
    const std::vector<std::vector<Shown>> expected = {
        Window(0, 17),
        {{17, 16}},      // Down: the new last line
        {{0, 0}},        // Up: the new first line
        {},              // Up at the top
        Window(17, 17),  // PgDn
        Window(23, 17),  // PgDn stops at the last full window
        {},              // PgDn there
        Window(6, 17),   // PgUp
        Window(0, 17),   // Home
        Window(23, 17),  // End
        {},              // Enter at the end
        Window(0, 17),   // Home
        Window(17, 17),  // Enter pages down in the small window
        Window(23, 17),  // End
        {},              // Down at the last line
    };
    EXPECT_EQ(drawn, expected);
}

TEST_F(ListingWindowTest, EnterDoesNothingInTheLargeWindowAndTheTitleIsTheName) {
    const auto drawn = Run(30, 23, {screen_test::kEnter, kPgDn, kPgUp});
    const std::vector<std::vector<Shown>> expected = {
        Window(0, 23), {}, Window(7, 23), Window(0, 23)};
    EXPECT_EQ(drawn, expected);
    const auto title = TextsWith("W.LST");
    ASSERT_EQ(title.size(), 3u);  // two shadows, then the name
    EXPECT_EQ(title[2].colour, 12);
    EXPECT_EQ(title[2].x, kPanelX + 96 - 9 * 5 / 2);
    EXPECT_EQ(title[2].y, kPanelY + 4);
    EXPECT_EQ(title[0].colour, 6);
}

TEST_F(ListingWindowTest, NoTraceOfALineThatWentStaysBelowTheLastLine) {
    for (const Key& key : {kPgDn, kDown}) {
        // The short line 23 comes in where the longer line 22 stood, whose shadow reached
        // below the area's last text row.
        Run(23, 23, {key}, "0023 END\r\n");
        const int y = 16 * (4 + 23);
        for (int x = 243 + 8 * 9 + 3; x < 243 + 10 * 9; ++x) {
            for (int dy = 0; dy < 4; ++dy) ASSERT_EQ(pc.vga.pixel(x, y + dy), 6) << x;
        }
    }
}

}  // namespace
}  // namespace listing_test
