/*
 * Saves and loads diagrams in a test folder and checks three things together: the files on disk,
 * the table of names and the edit state of the diagram. A save that succeeds sets the names,
 * clears the modified flag and makes the file's entry current, while one that ends in a write
 * error must leave the old file and the flag alone. Loads are told apart by outcome, because a
 * missing or unreadable file keeps the diagram in memory but a bad one replaces it with an empty
 * one.
 */
#include "diagram/diagram_file_io.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/dos_file.h"
#include "support/diagram_samples.h"
#include "support/diagram_test_dir.h"

namespace diagram {
namespace {

class DiagramFileIoTest : public testing::DiagramDirTest {
protected:
    void SetUp() override {
        DiagramDirTest::SetUp();
        d = samples::Mixed();
        // Set so that each test can see whether a save or load cleared the flag or rightly left
        // it.
        d->edit.modified = true;
    }
    pc::DosFile file;
    diagram::SavTable table;
    std::unique_ptr<diagram::Diagram> d;
};

TEST_F(DiagramFileIoTest, SavingANewNameWritesTheFileAndAppendsIt) {
    // An entry already in the table puts the new name at index 1, so a current entry of 1 shows
    // that the name was appended and selected.
    diagram::AppendToSavTable(table, "OTHER");
    ASSERT_EQ(diagram::WriteDiagramFile(file, "motor", *d, table), diagram::WriteOutcome::Written);
    EXPECT_EQ(ReadFile("MOTOR.sav"), diagram::EncodeDiagram(*d));
    EXPECT_EQ(Files(), std::vector<std::string>{"MOTOR.sav"});  // nothing temporary left
    EXPECT_EQ(table.count, 2);
    EXPECT_EQ(table.current, 1);
    // The name given as "motor" is kept in capitals and filled with blanks to eight characters.
    EXPECT_EQ(diagram::SavName(table, 1), "MOTOR   ");
    EXPECT_EQ(d->edit.file_name, "MOTOR   ");
    EXPECT_EQ(d->edit.diagram_name, "MOTOR   ");
    EXPECT_FALSE(d->edit.modified);
}

TEST_F(DiagramFileIoTest, SavingOverAFileReplacesItAndLooksTheNameUp) {
    // The file on disk differs in case from the name saved. One file must remain, whichever
    // spelling it ends up with.
    WriteFile("motor.SAV", {'!', 1, 0, 0, 0});
    diagram::AppendToSavTable(table, "MOTOR");
    diagram::AppendToSavTable(table, "OTHER");
    ASSERT_EQ(diagram::WriteDiagramFile(file, "MOTOR", *d, table), diagram::WriteOutcome::Written);
    EXPECT_EQ(Files().size(), 1u);
    EXPECT_EQ(ReadFile(Files()[0]), diagram::EncodeDiagram(*d));
    EXPECT_EQ(table.count, 2);
    // MOTOR is entry 0 and OTHER was appended last, so 0 shows that the name was looked up.
    EXPECT_EQ(table.current, 0);

    table.count = 0;  // a file made outside the program since the last scan
    d->edit.modified = true;
    EXPECT_EQ(diagram::WriteDiagramFile(file, "MOTOR", *d, table),
              diagram::WriteOutcome::NotInSavTable);
}

TEST_F(DiagramFileIoTest, FailedSaveKeepsTheOldFileAndTheDiagramState) {
    const std::vector<uint8_t> old_bytes = {'!', 3, 4, 5, 0};
    WriteFile("MOTOR.sav", old_bytes);
    diagram::AppendToSavTable(table, "MOTOR");
    diagram::AppendToSavTable(table, "OTHER");
    std::filesystem::create_directory(pc::PendingName("MOTOR.sav"));  // it cannot be created

    const diagram::EditState before = d->edit;
    EXPECT_EQ(diagram::WriteDiagramFile(file, "MOTOR", *d, table),
              diagram::WriteOutcome::WriteError);
    EXPECT_EQ(ReadFile("MOTOR.sav"), old_bytes);
    EXPECT_TRUE(d->edit.modified);
    EXPECT_EQ(d->edit.file_name, before.file_name);
    EXPECT_EQ(d->edit.diagram_name, before.diagram_name);
    // Still OTHER: the failed save did not select MOTOR, which is entry 0.
    EXPECT_EQ(table.current, 1);
}

TEST_F(DiagramFileIoTest, ReadOnlyFileIsKeptAndTheSaveIsAWriteError) {
    const std::vector<uint8_t> old_bytes = {'!', 3, 4, 5, 0};
    WriteFile("MOTOR.sav", old_bytes);
    diagram::AppendToSavTable(table, "MOTOR");
    // Only the file is read-only, not its folder. On POSIX systems a rename would still replace
    // such a file, so a save by way of a temporary file does not fail here by itself.
    std::filesystem::permissions(
        "MOTOR.sav", std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    EXPECT_EQ(diagram::WriteDiagramFile(file, "MOTOR", *d, table),
              diagram::WriteOutcome::WriteError);
    EXPECT_EQ(ReadFile("MOTOR.sav"), old_bytes);
    EXPECT_EQ(Files(), std::vector<std::string>{"MOTOR.sav"});
    EXPECT_TRUE(d->edit.modified);
    // The write permission is given back because Windows, for one, does not delete a read-only
    // file.
    std::filesystem::permissions("MOTOR.sav", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
}

TEST_F(DiagramFileIoTest, FileThatCannotBeMadeIsAWriteError) {
    std::filesystem::create_directory("MOTOR.sav");  // the name is taken by a folder
    EXPECT_EQ(diagram::WriteDiagramFile(file, "MOTOR", *d, table),
              diagram::WriteOutcome::WriteError);
    EXPECT_EQ(Files(), std::vector<std::string>{"MOTOR.sav"});  // the temporary file is gone
    // The name is not added to the table when the save fails.
    EXPECT_EQ(table.count, 0);
    EXPECT_TRUE(d->edit.modified);
}

TEST_F(DiagramFileIoTest, LoadGivesBackTheSavedDiagram) {
    ASSERT_EQ(diagram::WriteDiagramFile(file, "MOTOR", *d, table), diagram::WriteOutcome::Written);
    // This makes another name the latest in the table, so the load has to select MOTOR again by
    // itself.
    diagram::AppendToSavTable(table, "OTHER");
    auto loaded = std::make_unique<diagram::Diagram>();
    diagram::NewDiagram(*loaded);
    loaded->edit.modified = true;

    ASSERT_EQ(diagram::LoadDiagramFile(file, "motor", *loaded, table),
              diagram::LoadOutcome::Loaded);
    EXPECT_EQ(diagram::EncodeDiagram(*loaded), diagram::EncodeDiagram(*d));
    EXPECT_EQ(loaded->edit.view_top, d->edit.view_top);
    EXPECT_EQ(loaded->edit.file_name, "MOTOR   ");
    EXPECT_EQ(loaded->edit.diagram_name, "MOTOR   ");
    EXPECT_FALSE(loaded->edit.modified);
    EXPECT_EQ(table.current, 0);
    EXPECT_FALSE(file.is_open());

    // The file is still on disk, but with an empty table the load reports that its name has no
    // entry.
    table.count = 0;
    EXPECT_EQ(diagram::LoadDiagramFile(file, "MOTOR", *loaded, table),
              diagram::LoadOutcome::NotInSavTable);
}

TEST_F(DiagramFileIoTest, MissingAndBadFiles) {
    diagram::AppendToSavTable(table, "BAD");
    EXPECT_EQ(diagram::LoadDiagramFile(file, "NOSUCH", *d, table), diagram::LoadOutcome::NotFound);
    EXPECT_TRUE(d->edit.modified);  // untouched
    EXPECT_EQ(d->grid.cell(1, 0), diagram::CodeContactNO);

    // A contact code followed by two characters ends inside the contact's four-character operand.
    WriteFile("BAD.sav", {'1', '0', '0'});
    EXPECT_EQ(diagram::LoadDiagramFile(file, "BAD", *d, table), diagram::LoadOutcome::BadFile);
    // True here means that no row is in use: the bad file has left an empty diagram, not the
    // earlier one.
    EXPECT_TRUE(diagram::FindLastUsedRow(*d));
    EXPECT_EQ(d->edit.diagram_name, "noname##");
    EXPECT_FALSE(file.is_open());

    // A name that is there but cannot be opened is not "not found", and changes nothing.
    std::filesystem::create_directory("DIR.sav");
    // Set again, since the bad load left a new diagram that counts as unmodified.
    d->edit.modified = true;
    EXPECT_TRUE(diagram::DiagramFileExists(file, "DIR"));
    EXPECT_EQ(diagram::LoadDiagramFile(file, "DIR", *d, table), diagram::LoadOutcome::Unreadable);
    EXPECT_TRUE(d->edit.modified);
}

TEST_F(DiagramFileIoTest, LongFileEndingInEndOfFileMarkLoads) {
    std::vector<uint8_t> bytes = diagram::EncodeDiagram(*samples::Full());
    bytes.push_back(diagram::kEndOfFileMark);
    // The bytes after the mark alone are as many as the largest diagram file, so the load succeeds
    // only if length is not judged by the whole file.
    bytes.resize(bytes.size() + diagram::kMaxDiagramFileBytes, 'x');
    WriteFile("FULL.sav", bytes);
    diagram::AppendToSavTable(table, "FULL");
    EXPECT_EQ(diagram::LoadDiagramFile(file, "FULL", *d, table), diagram::LoadOutcome::Loaded);
    EXPECT_EQ(d->edit.last_used_row, diagram::kRows - 1);
}

}  // namespace
}  // namespace diagram
