/*
 * Runs DosSystem against a temporary folder: searching with wildcards, packed file times, the
 * current directory, looking along a path list, and starting programs. The calls mostly answer
 * with a DOS error code, 0 for success, while a search keeps its state in the SearchRec that
 * find_first fills and find_next takes on. Programs are small shell scripts that leave a file or
 * an exit code behind, and the fake hooks count how often a child was started and ended. The
 * current directory belongs to the process, so a test that moves it has to move it back.
 */
#include "platform/dos_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <ctime>
#include <filesystem>
#include <vector>

#include "platform/fakes.h"
#include "platform/temp_dir.h"

namespace {

namespace fs = std::filesystem;

class DosSystemTest : public pc_test::InTempDir {
protected:
    // Keeps the order in which the search gives the names. Any error ends the loop, so a missing
    // folder looks the same as no match; the codes are checked apart from it.
    std::vector<std::string> FindAll(const std::string& pattern, uint8_t attributes) {
        std::vector<std::string> names;
        pc::SearchRec rec;
        for (int rc = dos.find_first(pattern, attributes, rec); rc == 0; rc = dos.find_next(rec))
            names.push_back(rec.name);
        return names;
    }
    // The mode matters as much as the text: without the execute bit the name is not found as a
    // program.
    void WriteScript(const std::string& name, const std::string& body) {
        Write(name, "#!/bin/sh\n" + body);
        ::chmod(name.c_str(), 0755);
    }
    pc::DosSystem dos;
};

TEST_F(DosSystemTest, FindMatchesWildcardsWithoutRegardToCase) {
    for (const char* n : {"a.sav", "B.Sav", "abc.cod", "ABD.LST", "noext", "x.sav.bak", "*x.LST"})
        Write(n, "");
    fs::create_directory("dir.sav");
    using V = std::vector<std::string>;
    struct Case {
        const char* pattern;
        uint8_t attributes;
        V names;
    };
    // The lists are in byte order, with "*" before capitals and capitals before small letters, so
    // B.Sav comes ahead of a.sav. The directory attribute adds folders to the files and does not
    // leave the files out. "*.*" takes noext as well, though it has no dot.
    for (const Case& c :
         {Case{"*.SAV", 0, V{"B.Sav", "a.sav"}},
          Case{"*.sav", pc::attr::kDirectory, V{"B.Sav", "a.sav", "dir.sav"}},
          Case{"ab?.*", 0, V{"ABD.LST", "abc.cod"}},
          Case{"*.LST", 0, V{"*x.LST", "ABD.LST"}},  // a '*' in a name is no bar
          Case{"*.*", 0, V{"*x.LST", "ABD.LST", "B.Sav", "a.sav", "abc.cod", "noext", "x.sav.bak"}},
          Case{
              "*", pc::attr::kDirectory,
              V{"*x.LST", "ABD.LST", "B.Sav", "a.sav", "abc.cod", "dir.sav", "noext", "x.sav.bak"}},
          Case{"q*", 0, V{}}})
        EXPECT_EQ(FindAll(c.pattern, c.attributes), c.names) << c.pattern;
    pc::SearchRec rec;
    EXPECT_EQ(dos.find_first("*.none", 0, rec), pc::doserr::kNoMoreFiles);
    // Asking on after a search that found nothing must repeat the answer, not start anew.
    EXPECT_EQ(dos.find_next(rec), pc::doserr::kNoMoreFiles);
    EXPECT_EQ(dos.find_first("nodir/*.*", 0, rec), pc::doserr::kPathNotFound);
}

TEST_F(DosSystemTest, FindGivesSizeAttributeAndPackedLocalTime) {
    fs::create_directory("sub");
    Write("sub/Prog.cod", std::string(1234, 'x'));
    std::tm t = {};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2;  // March
    t.tm_mday = 15;
    t.tm_hour = 13;
    t.tm_min = 45;
    t.tm_sec = 31;
    // Lets mktime work out whether summer time holds, so the stamp is 13:45:31 on the local clock
    // in any zone.
    t.tm_isdst = -1;
    const time_t when = std::mktime(&t);
    const utimbuf times = {when, when};
    ASSERT_EQ(::utime("sub/Prog.cod", &times), 0);
    pc::SearchRec rec;
    ASSERT_EQ(dos.find_first("SUB\\*.COD", 0, rec), 0);
    EXPECT_EQ(rec.name, "Prog.cod");
    EXPECT_EQ(rec.size, 1234u);
    EXPECT_EQ(rec.attr, pc::attr::kArchive);
    // Year since 1980, month and day in the high half; hour, minute and seconds in the low.
    // Seconds are kept in steps of two, so 31 is stored as 15 and would read back as 30.
    const uint32_t date = (2024 - 1980) << 9 | 3 << 5 | 15, time = 13 << 11 | 45 << 5 | 15;
    EXPECT_EQ(rec.time, date << 16 | time);
    EXPECT_EQ(pc::PackDosTime(when), rec.time);
    // Time 0 lies around the start of 1970, which the year field cannot hold. The date becomes 1
    // January 1980: year 0, month 1, day 1.
    EXPECT_EQ(pc::PackDosTime(0) >> 16, 1u << 5 | 1u);  // before 1980: the first DOS day
}

TEST_F(DosSystemTest, CurrentDirectoryChangesAndExpands) {
    fs::create_directory("Work");
    const std::string start = dos.get_dir();
    EXPECT_EQ(dos.ch_dir("WORK\\"), 0);
    EXPECT_EQ(dos.get_dir(), start + "/Work");
    // Worked out from the text and the current folder: ".." takes off Work, "." drops out, and
    // neither a nor B.COD has to exist.
    EXPECT_EQ(dos.fexpand("..\\a\\.\\B.COD"), start + "/a/B.COD");
    EXPECT_EQ(dos.fexpand("/x/../y"), "/y");
    EXPECT_EQ(dos.ch_dir("missing"), pc::doserr::kPathNotFound);
    EXPECT_EQ(dos.ch_dir(start), 0);
    EXPECT_EQ(dos.get_dir(), start);
    EXPECT_GT(dos.disk_free(), 0);
}

TEST_F(DosSystemTest, FsearchTriesHereThenEachListedDirectory) {
    for (const char* d : {"one", "two", "three"}) fs::create_directory(d);
    Write("two/PLC.H51", "");
    Write("three/plc.h51", "");
    WriteScript("three/zorvik", "");
    // Both ";" and ":" part the list. Folder one has no such file, so two wins over three, and the
    // answer has the spelling on disk.
    EXPECT_EQ(dos.fsearch("plc.h51", "one;two:three"), "two/PLC.H51");
    // The empty entry between the semicolons does no harm, and the order of the list decides:
    // three now comes first.
    EXPECT_EQ(dos.fsearch("plc.h51", "three;;two"), "three/plc.h51");
    EXPECT_EQ(dos.fsearch("zorvik.exe", "one;three"), "three/zorvik");
    EXPECT_EQ(dos.fsearch("plc.h51", "one"), "");
    EXPECT_EQ(dos.fsearch("two", "."), "");  // directories are not files
    Write("Plc.h51", "");
    // The current folder is tried before the list, so this file hides the one in two.
    EXPECT_EQ(dos.fsearch("PLC.H51", "two"), "Plc.h51");
}

TEST_F(DosSystemTest, ExecRunsTheProgramWithArgumentsAndAddedEnvironment) {
    // The script writes the number of its arguments, the first two, and the variable the hooks
    // add, then ends with 7.
    WriteScript("helper",
                "printf '%s|%s|%s|%s' \"$#\" \"$1\" \"$2\" \"$PLC_TEST\" > out.txt\nexit 7\n");
    pc_test::FakeChildHooks hooks;
    hooks.added = {"PLC_TEST=seen"};
    dos.set_child_hooks(&hooks);
    // Runs of blanks part the arguments and those at the ends are dropped, so the script sees two
    // and no empty ones.
    const pc::ExecResult r = dos.exec("HELPER.EXE", "  qodrane   second ");
    EXPECT_EQ(r.dos_error, 0);
    EXPECT_EQ(r.exit_code, 7);
    EXPECT_EQ(Read("out.txt"), "2|qodrane|second|seen");
    EXPECT_EQ(hooks.started, 1);
    EXPECT_EQ(hooks.ended, 1);
}

TEST_F(DosSystemTest, ExecReportsMissingProgramsAndKilledChildren) {
    pc_test::FakeChildHooks hooks;
    dos.set_child_hooks(&hooks);
    EXPECT_EQ(dos.exec("nothere.exe", "").dos_error, pc::doserr::kFileNotFound);
    EXPECT_EQ(hooks.started, 0);  // nothing was started, so nothing is handed over
    WriteScript("killed", "kill -9 $$\n");
    const pc::ExecResult r = dos.exec("killed", "");
    EXPECT_EQ(r.dos_error, 0);
    // An ordinary end gives the child's own code, such as the 7 above. A killed child sets the
    // high byte and leaves the low one 0, so looking at the low byte alone would take it for
    // success.
    EXPECT_EQ(r.exit_code, 0x0100);
    EXPECT_EQ(hooks.ended, 1);
}

}  // namespace
