// The main menu driven by key scripts after a "/FAST" start: switching columns, keys that
// depend on the column, and its two ends.
#include "desk/main_menu.h"

#include <gtest/gtest.h>

#include "desk_run.h"

namespace core_test {
namespace {

// Starts the program with a key script and judges the menu by the run's return value, the column
// left in the desk state, the titles in the log and the host's clock. A script that runs out while
// the menu is still waiting gives this value, whereas a key that ends the menu gives 0. That
// difference is how the tests prove that a key did nothing.
constexpr int kScriptUsedUp = 2;

class MainMenuTest : public DeskRunTest {
protected:
    // The title of the column last drawn as the current one.
    std::string LastCurrentTitle() {
        // Later matches overwrite earlier ones, so the last title drawn at y 308 in colour 11 is
        // returned, or an empty string if there was none.
        std::string title;
        for (const std::string& line : LogLinesStartingWith("text ")) {
            if (line.find(" 308 11 \"") != std::string::npos) title = line;
        }
        return title;
    }
};

TEST_F(MainMenuTest, LeftAndRightMoveTheCurrentColumnRoundTheThree) {
    const struct {
        const char* keys;
        uint8_t column;
        const char* title_line;
    } cases[] = {
        {"", 0, "text 93 308 11 \"PROGRAMI\""},
        {"Left", 2, "text 500 308 11 \"OSTALO\""},
        {"Right", 1, "text 285 308 11 \"KOMUNIKACIJA\""},
        {"Right Right Right", 0, "text 93 308 11 \"PROGRAMI\""},
        {"Left Left", 1, "text 285 308 11 \"KOMUNIKACIJA\""},
        {"Right \"x\" Left", 0, "text 93 308 11 \"PROGRAMI\""},
    };
    for (const auto& c : cases) {
        // Without this a title from the case before could satisfy the check.
        ClearLog();
        EXPECT_EQ(Run({"/FAST"}, c.keys), kScriptUsedUp) << c.keys;
        EXPECT_EQ(desk_->menu_column, c.column) << c.keys;
        EXPECT_EQ(LastCurrentTitle(), c.title_line) << c.keys;
    }
}

TEST_F(MainMenuTest, KeysOfOtherColumnsDoNothing) {
    // k is tried in the first and second columns, where it must not end the program as it does in
    // the third.
    for (const char* keys : {"Right e", "k", "Right k", "\"K\"", "F1 Enter Space"}) {
        EXPECT_EQ(Run({"/FAST"}, keys), kScriptUsedUp) << keys;
    }
}

TEST_F(MainMenuTest, EndOfWorkFadesOutAndEscEndsAtOnce) {
    EXPECT_EQ(Run({"/FAST"}, "Left k"), 0);
    const uint64_t end_of_work_us = host_->now_us();
    EXPECT_EQ(Run({"/FAST"}, "Left \"K\""), 0) << "letters count in either case";
    EXPECT_EQ(Run({"/FAST"}, "Left Esc"), 0);
    const uint64_t esc_us = host_->now_us();
    // Both runs make the same move to the third column, so the difference in their clocks is the
    // fade: at least 100,000 + 63 * 2,000 = 226,000 microseconds.
    EXPECT_GE(end_of_work_us, esc_us + 100'000 + 63 * 2'000) << "the fade and its pause";
    for (const char* keys : {"Esc", "Right Esc"}) {
        EXPECT_EQ(Run({"/FAST"}, keys), 0) << "Esc ends from any column: " << keys;
    }
    EXPECT_TRUE(LogLinesStartingWith("message").empty());
}

}  // namespace
}  // namespace core_test
