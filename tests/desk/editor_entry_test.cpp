// The ladder editor entered from the command line and from the menu, and left again.
#include "desk/editor_entry.h"

#include <gtest/gtest.h>

#include "desk_run.h"

namespace core_test {
namespace {

// The exit code of a run whose script has no keys left while the program still waits for one.
// Ctrl+Q gives 0 and a bad diagram gives 1.
constexpr int kScriptUsedUp = 2;
// Count compares whole log lines, numbers included, so these two tell how often the menu and the
// editor were drawn.
const std::string kMenuText = "text 93 308 11 \"PROGRAMI\"";
const std::string kLegendText = "text 12 423 15 \"x:\"";

class EditorEntryTest : public DeskRunTest {
protected:
    int Count(const std::string& line) {
        const auto lines = LogLines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
};

// The name is upper-cased as the start name, and the editor holds it padded with spaces to eight
// characters.
TEST_F(EditorEntryTest, ANameOnTheCommandLineIsLoadedInAnyCase) {
    WriteText(Work("MoTor.SAV"), kEmptyDiagram);
    EXPECT_EQ(Run({"motor"}, ""), kScriptUsedUp) << "the editor waits for its first key";
    EXPECT_EQ(Count(kLegendText), 1);
    EXPECT_EQ(desk_->startup.start_name, "MOTOR");
    EXPECT_EQ(desk_->diagram.edit.file_name, "MOTOR   ");
    EXPECT_FALSE(desk_->startup.editor_first_entry);
    EXPECT_EQ(LogLinesStartingWith("exit ").size(), 1u) << "a named start runs no splash";
}

TEST_F(EditorEntryTest, ABadDiagramOfTheCommandLineEndsTheProgram) {
    WriteText(Work("bad.sav"), "not a diagram");
    EXPECT_EQ(Run({"BAD"}, ""), 1);
    EXPECT_EQ(LogLinesStartingWith("message"),
              std::vector<std::string>{"message \"greska u fajlu\""});
}

TEST_F(EditorEntryTest, EditStartsEmptyAndEscGoesToTheMenu) {
    // A diagram lies in the folder to show that /edit does not pick one up by itself.
    WriteText(Work("other.sav"), kEmptyDiagram);
    EXPECT_EQ(Run({"/edit"}, "Esc"), kScriptUsedUp);
    EXPECT_EQ(Count(kLegendText), 1);
    EXPECT_EQ(Count(kMenuText), 1) << "the menu after the editor";
    EXPECT_EQ(desk_->diagram.edit.file_name, "\"") << "nothing loaded";
    EXPECT_TRUE(desk_->startup.start_name.empty());
}

TEST_F(EditorEntryTest, MenuEntersTheEditorInPrograms) {
    // The first 'e' opens the editor and Esc returns to the menu, its second drawing. Right then
    // moves to the next column, where the second 'e' adds no legend.
    EXPECT_EQ(Run({"/FAST"}, "e Esc Right e"), kScriptUsedUp);
    EXPECT_EQ(Count(kLegendText), 1) << "'e' in KOMUNIKACIJA does nothing";
    EXPECT_EQ(Count(kMenuText), 2) << "back in the menu with PROGRAMI current";
    EXPECT_EQ(desk_->menu_column, desk::kLinkColumn);
}

TEST_F(EditorEntryTest, CtrlQInTheEditorEndsWithoutFading) {
    EXPECT_EQ(Run({"/EDIT"}, ""), kScriptUsedUp);
    // The empty script stops at the first wait for a key, so this is the time needed to get there.
    // It must be read before the next Run, which replaces the host. Ctrl+Q may add 2 ms at most,
    // too little for a fade.
    const uint64_t first_look_us = host_->now_us();
    EXPECT_EQ(Run({"/EDIT"}, "Ctrl+Q"), 0);
    EXPECT_LE(host_->now_us(), first_look_us + 2'000);
    EXPECT_TRUE(LogLinesStartingWith("message").empty());
}

TEST_F(EditorEntryTest, TheClipboardAndTheSearchTermLastAcrossEntries) {
    EXPECT_EQ(Run({"/EDIT"}, "Ctrl+C Esc e Ctrl+F \"ab\" Enter"), kScriptUsedUp);
    EXPECT_TRUE(desk_->clipboard.full);
    EXPECT_EQ(desk_->search.term, "ab  ");
}

}  // namespace
}  // namespace core_test
