/*
 * Checks what the user sees and hears when a diagram is loaded or saved: messages at their places,
 * sounds, the keys read, and the outcome returned. The name travels through the shared name_text,
 * and the fixture supplies a modified sample diagram and a table that knows only MOTOR. Tests
 * create the file, or a folder in its place, then run the command and check whether the diagram
 * was replaced or left alone.
 */
#include "ladder/diagram_file_commands.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "ladder/diagram_samples.h"
#include "ladder/diagram_screen_fixture.h"
#include "ladder/diagram_test_dir.h"
#include "platform/dos_file.h"

namespace ladder {
namespace {

using testing::kEnter;

class DiagramFileCommandsTest : public testing::DiagramDirTest, public testing::ScreenFixture {
protected:
    void SetUp() override {
        DiagramDirTest::SetUp();
        d = samples::Mixed();
        // Set so that a test can tell a command that cleared the flag from one that left it alone.
        d->edit.modified = true;
        AppendToSavTable(table, "MOTOR");
    }
    DiagramFileContext Ctx() { return {file, scr, keys, sounds}; }
    LoadOutcome Load(const std::string& name, bool started_with_name = false) {
        // LoadDiagram has no parameter for the name; it has to be in name_text before the call.
        st.name_text = name;
        return LoadDiagram(Ctx(), *d, table, started_with_name);
    }
    pc::DosFile file;
    SavTable table;
    std::unique_ptr<Diagram> d;
};

TEST_F(DiagramFileCommandsTest, LoadShowsTheWaitMessageAndLoads) {
    WriteFile("MOTOR.sav", EncodeDiagram(*samples::Full()));
    // The lower-case name finds the file and the table entry, and comes back in capitals, still
    // padded to eight characters.
    EXPECT_EQ(Load("motor   "), LoadOutcome::Loaded);
    // The sample in the file reaches the last row, so this shows that its contents took the place
    // of the old diagram.
    EXPECT_EQ(d->edit.last_used_row, kRows - 1);
    EXPECT_EQ(d->edit.diagram_name, "MOTOR   ");
    EXPECT_EQ(st.name_text, "MOTOR   ");
    ASSERT_EQ(Texts("sacekajte...").size(), 1u);
    EXPECT_EQ(Texts("sacekajte...")[0].x, 10);
    EXPECT_EQ(Texts("sacekajte...")[0].y, 462);
    EXPECT_FALSE(SoundHeard());
}

TEST_F(DiagramFileCommandsTest, MissingFileSoundsTheSirenAndChangesNothing) {
    EXPECT_EQ(Load("NOSUCH  "), LoadOutcome::NotFound);
    EXPECT_TRUE(SoundHeard());
    EXPECT_TRUE(d->edit.modified);
    EXPECT_EQ(d->grid.cell(1, 0), CodeContactNO);
    EXPECT_TRUE(Texts("sacekajte...").empty());
}

TEST_F(DiagramFileCommandsTest, BadFileShowsItsMessageOrEndsTheProgram) {
    WriteFile("MOTOR.sav", {'!', 0, 0, 0, 0});  // cursor column 0
    // The message waits for a key; without one queued here the call would have nothing to read.
    Press({kEnter});
    EXPECT_EQ(Load("MOTOR   "), LoadOutcome::BadFile);
    ASSERT_EQ(Texts(kBadFileMessage).size(), 1u);
    EXPECT_EQ(Texts(kBadFileMessage)[0].x, 12);
    EXPECT_EQ(Texts(kBadFileMessage)[0].y, 462);
    EXPECT_TRUE(SoundHeard());
    EXPECT_TRUE(AllKeysRead());
    // After a bad file the diagram must still hold something FindLastUsedRow accepts.
    EXPECT_TRUE(FindLastUsedRow(*d));

    try {
        // With a name given at the start the same file ends the run. The fixture turns that into
        // an exception, so the next line is reached only if Load returns.
        Load("MOTOR   ", true);
        ADD_FAILURE() << "a run started with a name goes on after a bad file";
    } catch (const testing::FatalEnd& end) {
        EXPECT_EQ(end.message, kBadFileFatalMessage);
    }
}

TEST_F(DiagramFileCommandsTest, UnreadableFileSaysSoAndChangesNothing) {
    std::filesystem::create_directory("MOTOR.sav");  // there, but no file to read
    Press({kEnter});
    EXPECT_EQ(Load("MOTOR   "), LoadOutcome::Unreadable);
    ASSERT_EQ(Texts(kUnreadableMessage).size(), 1u);
    EXPECT_EQ(Texts(kUnreadableMessage)[0].y, 462);
    EXPECT_TRUE(SoundHeard());
    EXPECT_TRUE(AllKeysRead());
    EXPECT_TRUE(d->edit.modified);
    EXPECT_EQ(d->grid.cell(1, 0), CodeContactNO);
}

TEST_F(DiagramFileCommandsTest, NameMissingFromTheTableIsFatal) {
    // The file exists, but the table holds only MOTOR, so the lookup has to fail after the file
    // was found.
    WriteFile("PUMPA.sav", EncodeDiagram(*d));
    try {
        Load("PUMPA   ");
        ADD_FAILURE() << "loaded a diagram that is not in the table";
    } catch (const testing::FatalEnd& end) {
        EXPECT_EQ(end.message, kSavTableFaultMessage);
    }
}

TEST_F(DiagramFileCommandsTest, FailedWriteShowsTheDiskMessage) {
    // A folder under the file's name makes the write fail.
    std::filesystem::create_directory("MOTOR.sav");
    st.name_text = "MOTOR   ";
    Press({kEnter});
    EXPECT_EQ(WriteDiagram(Ctx(), *d, table), WriteOutcome::WriteError);
    const auto shown = Texts(kDiskFullMessage);
    ASSERT_EQ(shown.size(), 1u);
    // Half of 9 * 30 is 135, so the text starts at 184 and is centred on 319.
    EXPECT_EQ(shown[0].x, 319 - 9 * 30 / 2);
    EXPECT_EQ(shown[0].y, 192);
    EXPECT_TRUE(SoundHeard());
    EXPECT_TRUE(AllKeysRead());
    EXPECT_TRUE(d->edit.modified);

    std::filesystem::remove("MOTOR.sav");
    // Forgets the tones of the failed attempt; otherwise the check after the second write would
    // still hear them.
    tones.clear();
    EXPECT_EQ(WriteDiagram(Ctx(), *d, table), WriteOutcome::Written);
    EXPECT_FALSE(SoundHeard());
    // The flag outlives the failed write and is cleared only by the one that succeeds.
    EXPECT_FALSE(d->edit.modified);
}

}  // namespace
}  // namespace ladder
