// The colour settings from the main menu on a copy of the built plc.h51: Esc leaves the file
// as it was, Enter rewrites the nine colour bytes and nothing else.
#include <gtest/gtest.h>

#include "desk_run.h"

namespace core_test {
namespace {

class ColourCommandTest : public DeskRunTest {};

TEST_F(ColourCommandTest, EscLeavesTheFileAndEnterChangesOnlyTheNineBytes) {
    CopyBuiltAuxFileHere();
    const std::string aux = Work("plc.h51");
    const auto old_time = fs::last_write_time(aux) - std::chrono::hours(1);
    fs::last_write_time(aux, old_time);
    const std::vector<uint8_t> before = aux_test::ReadBytes(aux);

    Run({"/FAST"}, "Left b + + Right - Down Down Right - Esc Esc");
    EXPECT_EQ(aux_test::ReadBytes(aux), before);
    EXPECT_EQ(fs::last_write_time(aux), old_time);
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + 9,
                           desk_->screen_state.colour_settings.begin()));

    Run({"/FAST"}, "Left b + + Right - Down Down Right - Enter Esc");
    const std::vector<uint8_t> after = aux_test::ReadBytes(aux);
    ASSERT_EQ(after.size(), before.size());
    std::vector<uint8_t> expected = before;
    expected[0] = static_cast<uint8_t>(std::min(before[0] + 2, 63));
    expected[1] = static_cast<uint8_t>(before[1] > 0 ? before[1] - 1 : 0);
    expected[8] = 0;
    EXPECT_EQ(after, expected);
    EXPECT_TRUE(LogHas("exit 0"));
}

}  // namespace
}  // namespace core_test
