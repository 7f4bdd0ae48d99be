// The colour grid on the screen machine: the keys' limits, the selection's walls, the palette
// following each change, Esc and Enter, and a store that fails.
#include "desk/colours/colour_settings.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/disk_error.h"
#include "screen/screen_machine.h"

namespace screen_test {
namespace {

using desk::ChangeColourValue;
using desk::MoveColourSelection;
using screen::ColourBlock;

// Indexes 0 to 5 hold values that stop at 0 and 63; 6 to 8 hold masks that are either 0 or 0xFF.
// The return value says whether anything changed: 62 with '+' becomes 63 and gives true, 63 with
// '+' stays and gives false. A key other than '+' and '-' leaves the value alone.
TEST(ColourGridKeys, ValuesStayInTheirRangeAndMasksSwitch) {
    const struct {
        uint8_t before;
        int index;
        char key;
        uint8_t after;
        bool changed;
    } cases[] = {
        {63, 0, '+', 63, false}, {0, 4, '-', 0, false},       {62, 5, '+', 63, true},
        {1, 3, '-', 0, true},    {0xFF, 6, '+', 0xFF, false}, {0xFF, 7, '-', 0, true},
        {0, 8, '-', 0, false},   {0, 8, '+', 0xFF, true},     {20, 1, 'x', 20, false},
    };
    for (const auto& c : cases) {
        ColourBlock v{};
        v[c.index] = c.before;
        EXPECT_EQ(ChangeColourValue(v, c.index, c.key), c.changed) << c.index << c.key;
        EXPECT_EQ(v[c.index], c.after) << c.index << c.key;
    }
}

// The grid is three wide and numbered row by row, so Down from 1 gives 4. Right from 2 must not
// run on to 3, nor Left from 6 back to 5.
TEST(ColourGridKeys, TheSelectionStaysInTheGrid) {
    const struct {
        int from;
        screen::KeyCode key;
        int to;
    } cases[] = {
        {3, screen::KeyLeft, 3},  {5, screen::KeyRight, 5}, {4, screen::KeyLeft, 3},
        {4, screen::KeyRight, 5}, {1, screen::KeyUp, 1},    {7, screen::KeyDown, 7},
        {1, screen::KeyDown, 4},  {7, screen::KeyUp, 4},    {2, screen::KeyRight, 2},
        {6, screen::KeyLeft, 6},
    };
    for (const auto& c : cases) EXPECT_EQ(MoveColourSelection(c.from, c.key), c.to) << c.from;
}

class ColourScreen : public ScreenTest {
protected:
    void Run() {
        // Emptied first, so that a store made by an earlier Run in the same test cannot be taken
        // for one made by this call.
        stored.reset();
        // The values are kept even when the store reports failure, which lets a test see that
        // Enter asked for it.
        desk::EditColours(scr, keys, sounds, [this](const ColourBlock& v) {
            stored = v;
            return store_works;
        });
    }
    std::optional<ColourBlock> stored;
    bool store_works = true;
};

TEST_F(ColourScreen, EveryChangeReachesThePaletteAndEscRestoresTheValues) {
    st.colour_settings = {3, 3, 3, 32, 63, 63, 0xFF, 0xFF, 0xFF};
    const ColourBlock before = st.colour_settings;
    // The green mask off; the palette is looked at before the first key and once the change
    // has been made (a key that does nothing follows it).
    bool first_look = true, changed_seen = false;
    // The palette has to be checked from inside EditColours, because Esc puts the old colours back
    // before it returns.
    ports.on_look = [&] {
        if (first_look) {
            first_look = false;
            EXPECT_EQ(st.palette16[1], (screen::Rgb{0, 0, 0}));  // 3 - 3 per step, not below 0
            EXPECT_EQ(st.palette16[2], (screen::Rgb{0, 0, 0}));
        }
        // One key left means that only Esc is waiting: the '-' has been handled and 'x' taken. The
        // flag limits the checks to the first such look.
        if (ports.queue.size() == 1 && !changed_seen) {
            changed_seen = true;
            EXPECT_EQ(st.colour_settings[7], 0);
            for (int c = 4; c <= 10; ++c) EXPECT_EQ(st.palette16[c][1], 0) << c;
        }
    };
    // From 0 the moves go to 3, 6 and 7, the green mask, which '-' then turns from 0xFF to 0.
    Type({Extended(screen::scan::kDown), Extended(screen::scan::kDown),
          Extended(screen::scan::kRight), Char('-'), Char('x'), kEsc});
    Run();
    EXPECT_TRUE(changed_seen);
    EXPECT_FALSE(stored);
    EXPECT_EQ(st.colour_settings, before);
    EXPECT_EQ(st.palette16[10], (screen::Rgb{63, 63, 63}));
}

TEST_F(ColourScreen, EnterStoresTheValuesAndAFailedStoreKeepsThemWithABox) {
    st.colour_settings = {18, 14, 11, 32, 63, 63, 0xFF, 0xFF, 0xFF};
    Type({Char('+'), kEnter});
    Run();
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)[0], 19);
    EXPECT_FALSE(Drawn(pc::kDiskErrorText));

    store_works = false;
    // The second run starts from the 19 left by the first, so two '-' give 17. The key after Enter
    // is for the error box, which the first run does not show.
    Type({Char('-'), Char('-'), kEnter, Char(' ')});
    Run();
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)[0], 17);
    EXPECT_EQ(st.colour_settings[0], 17);  // kept for this run
    EXPECT_TRUE(Drawn(pc::kDiskErrorText));
    EXPECT_TRUE(Drawn(desk::kColourSaveError2));
}

}  // namespace
}  // namespace screen_test
