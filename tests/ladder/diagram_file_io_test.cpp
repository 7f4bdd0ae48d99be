/*
 * Exercises saving and loading below the user interface, against real files in a test directory. A
 * save encodes the diagram, goes through a temporary file and then updates the table, the names
 * and the modified flag; a load does the reverse. The failure tests check that the old file, the
 * diagram and the table keep their state when a step cannot be done.
 */
#include "ladder/model/diagram_file_io.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "ladder/diagram_samples.h"
#include "ladder/diagram_test_dir.h"
#include "platform/dos_file.h"

namespace ladder {
namespace {

class DiagramFileIoTest : public testing::DiagramDirTest {
protected:
    void SetUp() override {
        DiagramDirTest::SetUp();
        d = samples::Mixed();
        // Starts as modified, so a successful save has a flag to clear and a failed one a flag to
        // keep.
        d->edit.modified = true;
    }
    pc::DosFile file;
    SavTable table;
    std::unique_ptr<Diagram> d;
};

TEST_F(DiagramFileIoTest, SavingANewNameWritesTheFileAndAppendsIt) {
    AppendToSavTable(table, "OTHER");
    ASSERT_EQ(WriteDiagramFile(file, "motor", *d, table), WriteOutcome::Written);
    EXPECT_EQ(ReadFile("MOTOR.sav"), EncodeDiagram(*d));
    EXPECT_EQ(Files(), std::vector<std::string>{"MOTOR.sav"});  // nothing temporary left
    EXPECT_EQ(table.count, 2);
    // OTHER holds index 0, so the new name goes to 1 and becomes the current entry.
    EXPECT_EQ(table.current, 1);
    // The name is stored in capitals and padded to eight characters, though the save was given
    // "motor".
    EXPECT_EQ(SavName(table, 1), "MOTOR   ");
    EXPECT_EQ(d->edit.file_name, "MOTOR   ");
    EXPECT_EQ(d->edit.diagram_name, "MOTOR   ");
    EXPECT_FALSE(d->edit.modified);
}

TEST_F(DiagramFileIoTest, SavingOverAFileReplacesItAndLooksTheNameUp) {
    // The spelling differs from the name saved below. Names match regardless of case, so the save
    // must replace this file and not put a second one beside it.
    WriteFile("motor.SAV", {'!', 1, 0, 0, 0});
    AppendToSavTable(table, "MOTOR");
    AppendToSavTable(table, "OTHER");
    ASSERT_EQ(WriteDiagramFile(file, "MOTOR", *d, table), WriteOutcome::Written);
    EXPECT_EQ(Files().size(), 1u);
    EXPECT_EQ(ReadFile(Files()[0]), EncodeDiagram(*d));
    EXPECT_EQ(table.count, 2);
    // Appending OTHER had made entry 1 current; 0 shows that the save looked MOTOR up.
    EXPECT_EQ(table.current, 0);

    // With the table empty but the file on disk, the save reports the missing entry and does not
    // append it as a new name.
    table.count = 0;  // a file made outside the program since the last scan
    d->edit.modified = true;
    EXPECT_EQ(WriteDiagramFile(file, "MOTOR", *d, table), WriteOutcome::NotInSavTable);
}

TEST_F(DiagramFileIoTest, FailedSaveKeepsTheOldFileAndTheDiagramState) {
    const std::vector<uint8_t> old_bytes = {'!', 3, 4, 5, 0};
    WriteFile("MOTOR.sav", old_bytes);
    AppendToSavTable(table, "MOTOR");
    AppendToSavTable(table, "OTHER");
    // A folder takes the temporary name, so the save fails before it can touch the old file.
    std::filesystem::create_directory(pc::PendingName("MOTOR.sav"));  // it cannot be created

    // A copy, since the names have to be compared with their values from before the call.
    const EditState before = d->edit;
    EXPECT_EQ(WriteDiagramFile(file, "MOTOR", *d, table), WriteOutcome::WriteError);
    EXPECT_EQ(ReadFile("MOTOR.sav"), old_bytes);
    EXPECT_TRUE(d->edit.modified);
    EXPECT_EQ(d->edit.file_name, before.file_name);
    EXPECT_EQ(d->edit.diagram_name, before.diagram_name);
    EXPECT_EQ(table.current, 1);
}

TEST_F(DiagramFileIoTest, ReadOnlyFileIsKeptAndTheSaveIsAWriteError) {
    const std::vector<uint8_t> old_bytes = {'!', 3, 4, 5, 0};
    WriteFile("MOTOR.sav", old_bytes);
    AppendToSavTable(table, "MOTOR");
    // On POSIX systems a rename can replace a file whatever that file's own permissions are, so a
    // save through a temporary file does not respect read-only by itself; this test demands that
    // it does.
    std::filesystem::permissions(
        "MOTOR.sav", std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    EXPECT_EQ(WriteDiagramFile(file, "MOTOR", *d, table), WriteOutcome::WriteError);
    EXPECT_EQ(ReadFile("MOTOR.sav"), old_bytes);
    EXPECT_EQ(Files(), std::vector<std::string>{"MOTOR.sav"});
    EXPECT_TRUE(d->edit.modified);
    // Gives the write permission back, since Windows does not delete a read-only file.
    std::filesystem::permissions("MOTOR.sav", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
}

TEST_F(DiagramFileIoTest, FileThatCannotBeMadeIsAWriteError) {
    std::filesystem::create_directory("MOTOR.sav");  // the name is taken by a folder
    EXPECT_EQ(WriteDiagramFile(file, "MOTOR", *d, table), WriteOutcome::WriteError);
    EXPECT_EQ(Files(), std::vector<std::string>{"MOTOR.sav"});  // the temporary file is gone
    // A name enters the table only once its file has been written.
    EXPECT_EQ(table.count, 0);
    EXPECT_TRUE(d->edit.modified);
}

TEST_F(DiagramFileIoTest, LoadGivesBackTheSavedDiagram) {
    ASSERT_EQ(WriteDiagramFile(file, "MOTOR", *d, table), WriteOutcome::Written);
    // Makes entry 1 current, so the load has to move it back to 0.
    AppendToSavTable(table, "OTHER");
    auto loaded = std::make_unique<Diagram>();
    NewDiagram(*loaded);
    // The flag starts set, so finding it clear shows that the load reset it.
    loaded->edit.modified = true;

    ASSERT_EQ(LoadDiagramFile(file, "motor", *loaded, table), LoadOutcome::Loaded);
    EXPECT_EQ(EncodeDiagram(*loaded), EncodeDiagram(*d));
    EXPECT_EQ(loaded->edit.view_top, d->edit.view_top);
    EXPECT_EQ(loaded->edit.file_name, "MOTOR   ");
    EXPECT_EQ(loaded->edit.diagram_name, "MOTOR   ");
    EXPECT_FALSE(loaded->edit.modified);
    EXPECT_EQ(table.current, 0);
    // The file object is shared between calls and must not stay open after a load.
    EXPECT_FALSE(file.is_open());

    table.count = 0;
    EXPECT_EQ(LoadDiagramFile(file, "MOTOR", *loaded, table), LoadOutcome::NotInSavTable);
}

TEST_F(DiagramFileIoTest, MissingAndBadFiles) {
    AppendToSavTable(table, "BAD");
    EXPECT_EQ(LoadDiagramFile(file, "NOSUCH", *d, table), LoadOutcome::NotFound);
    EXPECT_TRUE(d->edit.modified);  // untouched
    EXPECT_EQ(d->grid.cell(1, 0), CodeContactNO);

    // Unlike the other files written by hand here, this one does not start with '!'.
    WriteFile("BAD.sav", {'1', '0', '0'});
    EXPECT_EQ(LoadDiagramFile(file, "BAD", *d, table), LoadOutcome::BadFile);
    EXPECT_TRUE(FindLastUsedRow(*d));
    // Unlike a missing file, a bad one does not leave the old diagram in place: its name is back
    // to the default.
    EXPECT_EQ(d->edit.diagram_name, "noname##");
    EXPECT_FALSE(file.is_open());

    // A name that is there but cannot be opened is not "not found", and changes nothing.
    std::filesystem::create_directory("DIR.sav");
    // Set again after the bad load, so the last check can show that this failure leaves it alone.
    d->edit.modified = true;
    EXPECT_TRUE(DiagramFileExists(file, "DIR"));
    EXPECT_EQ(LoadDiagramFile(file, "DIR", *d, table), LoadOutcome::Unreadable);
    EXPECT_TRUE(d->edit.modified);
}

TEST_F(DiagramFileIoTest, LongFileEndingInEndOfFileMarkLoads) {
    std::vector<uint8_t> bytes = EncodeDiagram(*samples::Full());
    bytes.push_back(kEndOfFileMark);
    // The filler alone is as long as the largest diagram file, so the whole exceeds the limit. It
    // loads only if reading stops at the mark and ignores what follows.
    bytes.resize(bytes.size() + kMaxDiagramFileBytes, 'x');
    WriteFile("FULL.sav", bytes);
    AppendToSavTable(table, "FULL");
    EXPECT_EQ(LoadDiagramFile(file, "FULL", *d, table), LoadOutcome::Loaded);
    EXPECT_EQ(d->edit.last_used_row, kRows - 1);
}

}  // namespace
}  // namespace ladder
