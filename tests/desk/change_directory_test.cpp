// The directory change from the main menu: the chooser looked for and started, our ncd driven
// by the key script, a chooser of the user's own writing its answer into the choice file, and
// the diagram table and the editor's file name following the folder.
#include "desk/change_directory.h"

#include <gtest/gtest.h>

#include "desk_run.h"

namespace core_test {
namespace {

class ChangeDirectoryTest : public DeskRunTest {
protected:
    ChangeDirectoryTest() {
        CopyBuiltAuxFileHere();
        fs::create_directories(work_ / "alpha");
        fs::create_directories(work_ / "beta");
        WriteText(Work("BBB.sav"), kEmptyDiagram);
        WriteText(Work("alpha/AAA.sav"), kEmptyDiagram);
    }

    void RunNotingEnd(const std::string& script, const std::string& arg = "/FAST") {
        Run({arg}, script);
    }

    // A chooser of the user's on PATH that writes what TEST_CHOICE holds.
    void InstallOwnChooser() {
        const std::string path = (path_dir_ / "ncd").string();
        WriteText(path, "#!/bin/sh\nprintf '%s' \"$TEST_CHOICE\" > \"$PLCDESK_CHOICE_FILE\"\n");
        ::chmod(path.c_str(), 0755);
    }

    // The splash program's name must be found even where ncd is not (a "/FAST" start does not
    // run it).
    void NoChooserAnywhere() {
        fs::create_directories(dir_.path() / "bare");
        program_folder_ = (dir_.path() / "bare").string();
        WriteFakeSplash((path_dir_ / "zorvik").string(), 0);
    }

    std::vector<std::string> TableNames() const {
        std::vector<std::string> names;
        for (int i = 0; i < desk_->sav_table.count; ++i) {
            names.push_back(diagram::SavName(desk_->sav_table, i));
        }
        return names;
    }
    // Text drawn in the error box's colour.
    bool BoxSays(const std::string& bytes) const {
        const std::string tail = " 4 \"" + bytes + "\"";
        for (const std::string& l : LogLinesStartingWith("text ")) {
            if (l.size() > tail.size() && l.compare(l.size() - tail.size(), tail.size(), tail) == 0)
                return true;
        }
        return false;
    }
    bool Beeped() const { return !LogLinesStartingWith("sound ").empty(); }
};

using Names = std::vector<std::string>;

TEST_F(ChangeDirectoryTest, NoChooserAnywhereSaysSoAndKeepsTheTable) {
    NoChooserAnywhere();
    RunNotingEnd("Left d Space");
    EXPECT_TRUE(BoxSays("NCD.EXE"));
    EXPECT_TRUE(BoxSays("nije na|en u pathu."));
    EXPECT_EQ(TableNames(), Names{"BBB     "});
}

TEST_F(ChangeDirectoryTest, AChooserThatCannotStartGivesItsDosError) {
    NoChooserAnywhere();
    WriteText(Work("NCD.EXE"), "not a program");
    RunNotingEnd("Left d Space");
    EXPECT_TRUE(BoxSays("DOS gre{ka"));
    EXPECT_TRUE(BoxSays("(5)"));
    EXPECT_EQ(host_->pc().vga.mode(), 0x12);
}

TEST_F(ChangeDirectoryTest, OurNcdChoosesAFolderAndTheTableFollowsIt) {
    desk_ = nullptr;
    RunNotingEnd("Left d \"al\" Enter Esc");
    EXPECT_FALSE(LogLinesStartingWith("text 0 0 112 \" NCD").empty());
    EXPECT_EQ(TableNames(), Names{"AAA     "});
    EXPECT_EQ(desk_->diagram.edit.file_name, "\"");
    EXPECT_TRUE(LogHas("exit 0"));
    EXPECT_EQ(end_dir_, work_);  // the end of the program goes back to the start directory
}

// The editor's save asks for a name, and warns of a file of that name, for a diagram that was
// never saved: one brought from another folder is such a diagram there.
TEST_F(ChangeDirectoryTest, TheDiagramBroughtAlongCountsAsNeverSavedThere) {
    WriteText(Work("AAA.sav"), kEmptyDiagram);
    WriteText(Work("beta/AAA.sav"), kEmptyDiagram);
    RunNotingEnd("Esc Left d Esc", "AAA");
    EXPECT_EQ(desk_->diagram.edit.file_name, "AAA     ");
    RunNotingEnd("Esc Left d \"be\" Enter", "AAA");
    EXPECT_EQ(end_dir_, work_ / "beta");
    EXPECT_EQ(desk_->diagram.edit.file_name, "\"");
    EXPECT_EQ(TableNames(), Names{"AAA     "});
}

TEST_F(ChangeDirectoryTest, CancellingOurNcdChangesNothing) {
    RunNotingEnd("Left d \"al\" Esc");
    EXPECT_EQ(TableNames(), Names{"BBB     "});
    EXPECT_EQ(end_dir_, work_);
}

TEST_F(ChangeDirectoryTest, AFolderTheUsersChooserWritesIsTakenOnlyWhenItIsOne) {
    InstallOwnChooser();
    const std::string alpha = (work_ / "alpha").string();
    const struct {
        std::string written;
        Names table;
        bool beep;
    } cases[] = {
        {"alpha\n", {"AAA     "}, false},  // relative to where the chooser started
        {alpha, {"AAA     "}, false},
        {"./beta/../alpha\r\n", {"AAA     "}, false},
        {"", {"BBB     "}, false},  // no answer: no change
        {"nowhere", {"BBB     "}, true},
        {"BBB.sav", {"BBB     "}, true},  // a file, not a folder
        {std::string(5000, 'a'), {"BBB     "}, true},
    };
    for (const auto& c : cases) {
        ClearLog();
        plc_test::ScopedEnv choice("TEST_CHOICE", c.written);
        RunNotingEnd("Left d Space");
        EXPECT_EQ(TableNames(), c.table) << c.written.substr(0, 20);
        EXPECT_EQ(Beeped(), c.beep) << c.written.substr(0, 20);
        EXPECT_EQ(end_dir_, c.table[0] == "AAA     " ? work_ / "alpha" : work_);
    }
}

TEST_F(ChangeDirectoryTest, AFolderOfTooManyDiagramsIsNotEntered) {
    InstallOwnChooser();
    fs::create_directories(work_ / "big");
    for (int i = 0; i <= diagram::kSavMaxNames; ++i) {
        WriteText(Work("big/D" + std::to_string(i) + ".sav"), kEmptyDiagram);
    }
    plc_test::ScopedEnv choice("TEST_CHOICE", "big");
    RunNotingEnd("Left d Space");
    EXPECT_EQ(TableNames(), Names{"BBB     "});
    EXPECT_TRUE(BoxSays("Maksimum od 1000 fajlova istog tipa"));
    EXPECT_EQ(end_dir_, work_);
}

}  // namespace
}  // namespace core_test
