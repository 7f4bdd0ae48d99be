// A counter or a latch placed on the last used row of a new diagram: both halves reach the
// diagram file and the compile.
#include <gtest/gtest.h>

#include <string>

#include "desk_run.h"

namespace core_test {
namespace {

TEST_F(DeskRunTest, ABlockOnTheLastUsedRowKeepsItsLowerHalfInTheFileAndTheCompile) {
    struct Case {
        const char* keys;
        std::string upper;  // the block's upper cell in column 12 with its fields
        char lower;
    };
    const std::string wires(11, '{');
    for (const Case& c : {Case{R"("5" "03" Enter "0010" Enter)", "5ct030010  ", '6'},
                          Case{R"("3" "05" Enter)", "3hr05      ", '4'}}) {
        SCOPED_TRACE(c.keys);
        fs::remove_all(work_);
        fs::create_directories(work_);
        CopyBuiltAuxFileHere();
        ClearLog();
        // Saved as BLOCK, then a contact before the block and a compile.
        ASSERT_EQ(Run({"/EDIT"},
                      std::string(c.keys) + R"( F4 "block" Enter Shift+Left "1" "1" Enter c Esc)"),
                  2);

        const std::string saved = ReadText(Work("BLOCK.sav"));
        EXPECT_EQ(saved.size(), 39u);
        EXPECT_EQ(saved, wires + c.upper + wires + c.lower + std::string("!\x0C\0\0\0", 5));
        // The reset row is wires only: the compile sees it and says that it lacks a contact.
        EXPECT_TRUE(LogHas("text 32 32 15 \"GRE[KA U KOMPAJLIRANJU: nedostaju releji\""));
        EXPECT_FALSE(LogHas("text 7 6 15 \"KOMPAJLIRANJE PROSLO: PREGLED LISTINGA?\""));
    }
}

}  // namespace
}  // namespace core_test
