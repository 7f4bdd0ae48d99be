/*
 * Runs the load and save commands on files on disk, with a simulated PC that records the texts
 * drawn and the tones. A test prepares the disk, queues the keys a message will wait for, and
 * compares the outcome with the screen, the sound and the diagram. Keys must be queued before the
 * call, since a look at an empty buffer with nothing left in the script throws.
 */
#include "ladder/diagram_file_commands.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "ladder/diagram_screen_fixture.h"
#include "platform/disk_error.h"
#include "platform/dos_file.h"
#include "support/diagram_samples.h"
#include "support/diagram_test_dir.h"

namespace ladder {
namespace {

using ladder::testing::kEnter;

class DiagramFileCommandsTest : public diagram::testing::DiagramDirTest,
                                public ladder::testing::ScreenFixture {
protected:
    // The sample starts out marked as modified, so a failed load or write that cleared the flag
    // would show.
    void SetUp() override {
        DiagramDirTest::SetUp();
        d = diagram::samples::Mixed();
        d->edit.modified = true;
        diagram::AppendToSavTable(table, "MOTOR");
    }
    DiagramFileContext Ctx() { return {file, scr, keys, sounds}; }
    diagram::LoadOutcome Load(const std::string& name, bool started_with_name = false) {
        st.name_text = name;
        return LoadDiagram(Ctx(), *d, table, started_with_name);
    }
    pc::DosFile file;
    diagram::SavTable table;
    std::unique_ptr<diagram::Diagram> d;
};

TEST_F(DiagramFileCommandsTest, LoadShowsTheWaitMessageAndLoads) {
    WriteFile("MOTOR.sav", diagram::EncodeDiagram(*diagram::samples::Full()));
    // The lower-case name finds the upper-case file, and both stored names come back in capitals,
    // padded to eight characters.
    EXPECT_EQ(Load("motor   "), diagram::LoadOutcome::Loaded);
    // Mixed has 5 here and Full has kRows - 1, so the value shows that the file's contents
    // replaced the old diagram.
    EXPECT_EQ(d->edit.last_used_row, diagram::kRows - 1);
    EXPECT_EQ(d->edit.diagram_name, "MOTOR   ");
    EXPECT_EQ(st.name_text, "MOTOR   ");
    ASSERT_EQ(Texts("sacekajte...").size(), 1u);
    EXPECT_EQ(Texts("sacekajte...")[0].x, 10);
    EXPECT_EQ(Texts("sacekajte...")[0].y, 462);
    EXPECT_FALSE(SoundHeard());
}

TEST_F(DiagramFileCommandsTest, MissingFileSoundsTheSirenAndChangesNothing) {
    EXPECT_EQ(Load("NOSUCH  "), diagram::LoadOutcome::NotFound);
    EXPECT_TRUE(SoundHeard());
    EXPECT_TRUE(d->edit.modified);
    EXPECT_EQ(d->grid.cell(1, 0), diagram::CodeContactNO);
    EXPECT_TRUE(Texts("sacekajte...").empty());
}

TEST_F(DiagramFileCommandsTest, BadFileShowsItsMessageOrEndsTheProgram) {
    WriteFile("MOTOR.sav", {'!', 0, 0, 0, 0});  // cursor column 0
    Press({kEnter});
    EXPECT_EQ(Load("MOTOR   "), diagram::LoadOutcome::BadFile);
    ASSERT_EQ(Texts(diagram::kBadFileMessage).size(), 1u);
    EXPECT_EQ(Texts(diagram::kBadFileMessage)[0].x, 12);
    EXPECT_EQ(Texts(diagram::kBadFileMessage)[0].y, 462);
    EXPECT_TRUE(SoundHeard());
    EXPECT_TRUE(AllKeysRead());
    EXPECT_TRUE(diagram::FindLastUsedRow(*d));

    try {
        // No key is queued for this second load, so a fatal path that waited for one would throw
        // KeysUsedUp instead of reaching the handler below.
        Load("MOTOR   ", true);
        ADD_FAILURE() << "a run started with a name goes on after a bad file";
    } catch (const ladder::testing::FatalEnd& end) {
        EXPECT_EQ(end.message, diagram::kBadFileFatalMessage);
    }
}

TEST_F(DiagramFileCommandsTest, UnreadableFileSaysSoAndChangesNothing) {
    std::filesystem::create_directory("MOTOR.sav");  // there, but no file to read
    Press({kEnter});
    EXPECT_EQ(Load("MOTOR   "), diagram::LoadOutcome::Unreadable);
    ASSERT_EQ(Texts(diagram::kUnreadableMessage).size(), 1u);
    EXPECT_EQ(Texts(diagram::kUnreadableMessage)[0].y, 462);
    EXPECT_TRUE(SoundHeard());
    EXPECT_TRUE(AllKeysRead());
    EXPECT_TRUE(d->edit.modified);
    EXPECT_EQ(d->grid.cell(1, 0), diagram::CodeContactNO);
}

TEST_F(DiagramFileCommandsTest, NameMissingFromTheTableIsFatal) {
    WriteFile("PUMPA.sav", diagram::EncodeDiagram(*d));
    try {
        // SetUp entered only MOTOR in the table, so the file is there on disk but its name has no
        // entry.
        Load("PUMPA   ");
        ADD_FAILURE() << "loaded a diagram that is not in the table";
    } catch (const ladder::testing::FatalEnd& end) {
        EXPECT_EQ(end.message, diagram::kSavTableFaultMessage);
    }
}

TEST_F(DiagramFileCommandsTest, FailedWriteShowsTheDiskMessage) {
    std::filesystem::create_directory("MOTOR.sav");
    st.name_text = "MOTOR   ";
    Press({kEnter});
    EXPECT_EQ(WriteDiagram(Ctx(), *d, table), diagram::WriteOutcome::WriteError);
    const auto shown = Texts(pc::kDiskErrorText);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].x, 319 - 9 * 30 / 2);
    EXPECT_EQ(shown[0].y, 192);
    EXPECT_TRUE(SoundHeard());
    EXPECT_TRUE(AllKeysRead());
    EXPECT_TRUE(d->edit.modified);

    // With the directory gone the same write can succeed. The failure's tones are cleared because
    // SoundHeard reports any tone recorded since the fixture was built.
    std::filesystem::remove("MOTOR.sav");
    tones.clear();
    EXPECT_EQ(WriteDiagram(Ctx(), *d, table), diagram::WriteOutcome::Written);
    EXPECT_FALSE(SoundHeard());
    EXPECT_FALSE(d->edit.modified);
}

}  // namespace
}  // namespace ladder
