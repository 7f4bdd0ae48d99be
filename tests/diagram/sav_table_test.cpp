/*
 * Checks the table of saved diagrams: names padded to eight characters, a count and the index of
 * the current one. ScanSavFiles rebuilds it from the files in the current directory, sorted by
 * time stamp, while AppendToSavTable and FindInSavTable work on the table in memory and move the
 * current index. The scan tests create real files with chosen ages and compare the resulting
 * order.
 */
#include "diagram/sav_table.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/dos_system.h"
#include "support/diagram_test_dir.h"

namespace diagram {
namespace {

using namespace std::chrono_literals;

class SavTableTest : public testing::DiagramDirTest {
protected:
    // A file stamped `age` before a fixed moment.
    static void MakeFile(const std::string& name, std::chrono::seconds age) {
        WriteFile(name, {'!', 1, 0, 0, 0});
        // Ages count back from a fixed noon, so the stamps and their order don't depend on when
        // the test runs.
        const auto moment = std::chrono::sys_days{std::chrono::year{2001} / 6 / 15} + 12h;
        std::filesystem::last_write_time(name, std::chrono::file_clock::from_sys(moment - age));
    }
    static std::vector<std::string> Names(const diagram::SavTable& t) {
        std::vector<std::string> names;
        for (int i = 0; i < t.count; ++i) names.push_back(diagram::SavName(t, i));
        return names;
    }

    pc::DosSystem dos;
    diagram::SavTable table;
};

TEST_F(SavTableTest, ScanListsDiagramFilesOldestFirst) {
    MakeFile("MIDDLE.sav", 24h);
    MakeFile("newest.SAV", 2h);
    // 400 days less 6 hours before noon is 18:00 on a much earlier day. A sort by time of day
    // alone would put this file last.
    MakeFile("OLDEST.sav", 24h * 400 - 6h);  // an older date with a later time of day
    MakeFile("LIST.LST", 48h);
    MakeFile("long_base_name.sav", 3h);
    std::filesystem::create_directory("FOLDER.SAV");
    table.current = 77;

    ASSERT_EQ(diagram::ScanSavFiles(dos, table), diagram::ScanStatus::Ok);
    EXPECT_EQ(Names(table),
              (std::vector<std::string>{"OLDEST  ", "MIDDLE  ", "LONG_BAS", "NEWEST  "}));
    // A scan that finds files makes the newest one current, here index 3 of four, whatever the
    // index was before.
    EXPECT_EQ(table.current, 3);
}

TEST_F(SavTableTest, EqualStampsKeepTheDirectoryOrder) {
    for (const char* name : {"A1.sav", "C3.sav", "B2.sav", "D4.sav", "E5.sav"}) MakeFile(name, 5h);
    MakeFile("OLD.sav", 9h);
    std::vector<std::string> directory_order;
    pc::SearchRec rec;
    // The expected order is read from the directory itself, since a file system need not list
    // files in the order they were created. The sort must be stable to keep it.
    for (int rc = dos.find_first("*.SAV", 0, rec); rc == 0; rc = dos.find_next(rec)) {
        if (rec.name != "OLD.sav")
            directory_order.push_back(diagram::PadName(rec.name.substr(0, 2)));
    }
    ASSERT_EQ(diagram::ScanSavFiles(dos, table), diagram::ScanStatus::Ok);
    std::vector<std::string> names = Names(table);
    EXPECT_EQ(names.front(), "OLD     ");
    names.erase(names.begin());
    EXPECT_EQ(names, directory_order);
}

// Only the count is reset, so current can point past the names afterwards; check count before
// using it.
TEST_F(SavTableTest, EmptyFolderLeavesCurrentAlone) {
    table.count = 4;
    table.current = 2;
    ASSERT_EQ(diagram::ScanSavFiles(dos, table), diagram::ScanStatus::Ok);
    EXPECT_EQ(table.count, 0);
    EXPECT_EQ(table.current, 2);
}

TEST_F(SavTableTest, AtMostOneThousandFiles) {
    // Empty files are enough, as the scan lists them without regard to their content.
    for (int i = 0; i < diagram::kSavMaxNames; ++i) WriteFile("D" + std::to_string(i) + ".sav", {});
    ASSERT_EQ(diagram::ScanSavFiles(dos, table), diagram::ScanStatus::Ok);
    EXPECT_EQ(table.count, diagram::kSavMaxNames);

    WriteFile("ONEMORE.sav", {});
    // One file too many is reported by the status, yet the table stays filled to its limit.
    EXPECT_EQ(diagram::ScanSavFiles(dos, table), diagram::ScanStatus::TooManyFiles);
    EXPECT_EQ(table.count, diagram::kSavMaxNames);
}

TEST(SavTable, FindAndAppend) {
    diagram::SavTable t;
    diagram::AppendToSavTable(t, "MOTOR");
    diagram::AppendToSavTable(t, "PUMPA");
    EXPECT_EQ(t.count, 2);
    EXPECT_EQ(t.current, 1);
    EXPECT_EQ(diagram::SavName(t, 0), "MOTOR   ");

    EXPECT_TRUE(diagram::FindInSavTable(t, "motor   "));
    EXPECT_EQ(t.current, 0);
    // The whole padded name is compared, so a beginning such as "MOTO" doesn't match, and a failed
    // search leaves current where it was.
    EXPECT_FALSE(diagram::FindInSavTable(t, "MOTO"));
    EXPECT_FALSE(diagram::FindInSavTable(t, "\""));  // a diagram never saved
    EXPECT_EQ(t.current, 0);

    // The count is forced to the limit to show that appending to a full table adds nothing.
    t.count = diagram::kSavMaxNames;
    diagram::AppendToSavTable(t, "FULL");
    EXPECT_EQ(t.count, diagram::kSavMaxNames);
}

TEST(SavTable, FileNames) {
    EXPECT_EQ(diagram::SavFileName("MOTOR   "), "MOTOR.sav");
    EXPECT_EQ(diagram::SavFileName("ABCDEFGH"), "ABCDEFGH.sav");
    EXPECT_EQ(diagram::PadName("AB"), "AB      ");
    EXPECT_EQ(diagram::PadName("ABCDEFGHIJ"), "ABCDEFGH");
}

}  // namespace
}  // namespace diagram
