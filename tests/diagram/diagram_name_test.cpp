// The one rule that turns what was typed or stored into a diagram's name and its files.
#include "diagram/diagram_name.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/current_dir.h"

namespace {

using diagram::DiagramName;
using diagram::NameCase;

// The limit of eight counts only the part after the last slash: "dir/abcdefghij" keeps "dir/" and
// loses "ij". Blanks are dropped at the end alone, so "A B" keeps its inner one, and letters stay
// in the case they were given.
TEST(DiagramName, AFieldLosesItsPaddingAndWhatLiesPastEight) {
    EXPECT_EQ(DiagramName::FromField("abc     ").File(".cod"), "abc.cod");
    EXPECT_EQ(DiagramName::FromField("abcdefghij").File(".cod"), "abcdefgh.cod");
    EXPECT_EQ(DiagramName::FromField("A B     ").str(), "A B");
    EXPECT_TRUE(DiagramName::FromField("        ").empty());
    EXPECT_EQ(DiagramName::FromField("pump").Padded(), "pump    ");
    EXPECT_EQ(DiagramName::FromField("/tmp/scratch/FUZZ").File(".cod"), "/tmp/scratch/FUZZ.cod");
    EXPECT_EQ(DiagramName::FromField("dir/abcdefghij").str(), "dir/abcdefgh");
}

TEST(DiagramName, ACommandLineWord) {
    struct Case {
        const char* word;
        const char* extension;
        const char* name;  // nullptr: refused
    };
    // The extension is matched in either case and taken off before the length is judged. A word
    // that is too long is refused, where FromField would cut it: "123456789" gives no name at all.
    const Case cases[] = {
        {"first", ".sav", "FIRST"},       {"First.SAV", ".sav", "FIRST"},
        {"pump.cod", ".cod", "PUMP"},     {"pump.cod", ".sav", nullptr},
        {"12345678", ".sav", "12345678"}, {"123456789", ".sav", nullptr},
        {".sav", ".sav", nullptr},        {"", ".sav", nullptr},
        {"a b", ".sav", nullptr},         {"a/b", ".sav", nullptr},
        {"m#$_-!", ".sav", "M#$_-!"},     {"x*", ".sav", nullptr},
    };
    for (const Case& c : cases) {
        const auto name = DiagramName::FromWord(c.word, c.extension);
        if (!c.name) {
            EXPECT_FALSE(name) << c.word;
        } else {
            // An ASSERT, because the next line dereferences the optional.
            ASSERT_TRUE(name) << c.word;
            EXPECT_EQ(name->str(), c.name) << c.word;
        }
    }
    EXPECT_EQ(DiagramName::FromWord("back.cod", ".cod", NameCase::kAsTyped)->str(), "back");
}

TEST(DiagramName, ItsFileIsFoundWhateverTheCaseOnDisk) {
    plc_test::CurrentDirIn dir;
    std::ofstream("First.cod") << "x";
    const DiagramName name = *DiagramName::FromWord("FIRST");
    EXPECT_EQ(name.File(diagram::kCodeExtension), "FIRST.cod");
    // File only joins name and extension, while FoundFile looks in the folder and returns the
    // spelling found there, which matters where file names are case-sensitive.
    EXPECT_EQ(name.FoundFile(diagram::kCodeExtension), "First.cod");
    EXPECT_EQ(name.FoundFile(diagram::kSavExtension), "FIRST.sav") << "as written when missing";
}

}  // namespace
