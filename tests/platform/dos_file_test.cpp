/*
 * Drives pc::DosFile and pc::ResolveDosName against real files in the working directory and checks
 * both the DOS codes and what is left on disk. A file is used in a fixed order: assign gives the
 * name, reset or rewrite opens it, the block calls move data, and close ends it. An error stays
 * pending in the object until io_result reads it, which also clears it, so one read after a run of
 * calls reports the first failure. Names match existing files whatever their case, and several
 * tests count directory entries to show that no second spelling appeared.
 */
#include "platform/dos_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "platform/temp_dir.h"
#include "support/file_permissions.h"

namespace {

namespace fs = std::filesystem;
using pc::doserr::kAccessDenied, pc::doserr::kDiskRead, pc::doserr::kFileNotFound,
    pc::doserr::kNotOpen, pc::doserr::kPathNotFound;

class DosFileTest : public pc_test::InTempDir {
protected:
    pc::DosFile f;
};

TEST_F(DosFileTest, NamesAreFoundWithoutRegardToCase) {
    fs::create_directory("Sub");
    Write("Sub/Plc.H51", "data");
    struct Case {
        const char* dos_name;
        std::string host;
    };
    // A directory that is found takes its host spelling even when the last part is missing:
    // sub/none.cod gives Sub/none.cod. With the directory missing as well, the name comes back as
    // given.
    for (const Case& c : {Case{"sub/PLC.H51", "Sub/Plc.H51"}, Case{"SUB\\plc.h51", "Sub/Plc.H51"},
                          Case{"Sub/Plc.H51", "Sub/Plc.H51"}, Case{"sub/none.cod", "Sub/none.cod"},
                          Case{"nodir/x.cod", "nodir/x.cod"}})
        EXPECT_EQ(pc::ResolveDosName(c.dos_name), c.host) << c.dos_name;

    f.assign("SUB/../sub/PLC.h51");
    f.reset();
    ASSERT_EQ(f.io_result(), 0);
    char buf[4];
    f.block_read(buf, 4);
    EXPECT_EQ(std::string(buf, 4), "data");
    f.close();
    EXPECT_EQ(f.io_result(), 0);
}

TEST_F(DosFileTest, RewriteReplacesTheFileOfAnotherCase) {
    Write("diagram.sav", "old contents");
    f.assign("DIAGRAM.SAV");
    f.rewrite();
    f.block_write("new", 3);
    f.close();
    EXPECT_EQ(f.io_result(), 0);
    EXPECT_EQ(Read("diagram.sav"), "new");
    // One entry means the old file itself was rewritten; on a host that tells case apart, a
    // DIAGRAM.SAV beside it would make two.
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

TEST_F(DosFileTest, ReadsWritesSeeksAndSizes) {
    f.assign("x.cod");
    f.rewrite();
    f.block_write("abcdef", 6);
    f.seek(2);
    char buf[3] = {};
    f.block_read(buf, 3);  // a read right after a write sees what was written
    EXPECT_EQ(std::string(buf, 3), "cde");
    EXPECT_EQ(f.file_pos(), 5u);
    f.seek(10);
    f.block_write("z", 1);  // past the end: the gap is part of the file
    EXPECT_EQ(f.file_size(), 11u);
    EXPECT_EQ(f.io_result(), 0);
}

TEST_F(DosFileTest, ShortReadIsAnErrorOnlyWithoutACount) {
    Write("short", "abc");
    f.assign("short");
    f.reset();
    char buf[8];
    // Starts at a value no read of 8 bytes can return, so the 3 must come from the call.
    uint32_t got = 99;
    f.block_read(buf, 8, &got);
    EXPECT_EQ(got, 3u);
    EXPECT_EQ(f.io_result(), 0);
    // Back to the start, so the same 3 bytes are there for the same request of 8; the missing
    // count argument alone turns the short read into an error.
    f.seek(0);
    f.block_read(buf, 8);
    EXPECT_EQ(f.io_result(), kDiskRead);
}

TEST_F(DosFileTest, FailuresGiveDosCodes) {
    fs::create_directory("dir");
    Write("present", "x");
    struct Case {
        const char* what;
        std::function<void(pc::DosFile&)> act;
        int code;
    };
    // A missing directory has its own code, apart from a missing file, for opening and creating
    // alike and with either slash.
    const Case cases[] = {
        {"open missing",
         [](pc::DosFile& f) {
             f.assign("missing");
             f.reset();
         },
         kFileNotFound},
        {"open in missing dir",
         [](pc::DosFile& f) {
             f.assign("nodir\\x");
             f.reset();
         },
         kPathNotFound},
        {"create in missing dir",
         [](pc::DosFile& f) {
             f.assign("nodir/x");
             f.rewrite();
         },
         kPathNotFound},
        {"open a directory",
         [](pc::DosFile& f) {
             f.assign("DIR");
             f.reset();
         },
         kAccessDenied},
        {"read closed",
         [](pc::DosFile& f) {
             char b;
             f.block_read(&b, 1);
         },
         kNotOpen},
        {"close closed", [](pc::DosFile& f) { f.close(); }, kNotOpen},
        {"erase missing",
         [](pc::DosFile& f) {
             f.assign("missing");
             f.erase();
         },
         kFileNotFound},
        {"erase open",
         [](pc::DosFile& f) {
             f.assign("present");
             f.reset();
             f.erase();
         },
         kAccessDenied},
        {"rename missing",
         [](pc::DosFile& f) {
             f.assign("missing");
             f.rename("other");
         },
         kFileNotFound},
    };
    for (const Case& c : cases) {
        pc::DosFile file;
        c.act(file);
        EXPECT_EQ(file.io_result(), c.code) << c.what;
        EXPECT_EQ(file.io_result(), 0) << c.what;  // read once
    }
    // The refused erase of the open file must have left it on disk.
    EXPECT_TRUE(fs::exists("present"));
}

TEST_F(DosFileTest, AfterAFailureCallsDoNothingUntilTheResultIsRead) {
    f.assign("missing");
    f.reset();
    f.assign("made");
    f.rewrite();  // skipped: the failure of reset is still unread
    EXPECT_FALSE(fs::exists("made"));
    EXPECT_EQ(f.io_result(), kFileNotFound);
    // The assign made while the failure was pending did take effect, so this creates "made"
    // without naming it again.
    f.rewrite();
    EXPECT_EQ(f.io_result(), 0);
    EXPECT_TRUE(fs::exists("made"));
}

TEST_F(DosFileTest, ReadOnlyFileOpensForReadingButRefusesWrites) {
    Write("ro", "abc");
    ::chmod("ro", 0444);
    const plc_test::KeepFilePermissions as_anyone;
    // Effective rights are asked because a user such as root can write despite mode 0444, and then
    // no refusal could be seen.
    if (::faccessat(AT_FDCWD, "ro", W_OK, AT_EACCESS) == 0)
        GTEST_SKIP() << "running with rights to write anything";
    f.assign("ro");
    f.reset();
    ASSERT_EQ(f.io_result(), 0);
    f.block_write("x", 1);
    EXPECT_EQ(f.io_result(), kAccessDenied);
    EXPECT_EQ(Read("ro"), "abc");
}

TEST_F(DosFileTest, RenameNeverReplacesAnotherFile) {
    Write("a.sav", "A");
    Write("B.SAV", "B");
    f.assign("A.SAV");
    // The target matches B.SAV in another case, so it counts as taken. The refusal leaves the
    // object on its old name, which the next rename starts from.
    f.rename("b.sav");
    EXPECT_EQ(f.io_result(), kAccessDenied);
    EXPECT_EQ(Read("B.SAV"), "B");
    f.rename("c.sav");
    EXPECT_EQ(f.io_result(), 0);
    EXPECT_EQ(f.name(), "c.sav");
    EXPECT_EQ(Read("c.sav"), "A");
    f.rename("C.SAV");  // a change of case only
    EXPECT_EQ(f.io_result(), 0);
    EXPECT_EQ(Read("C.SAV"), "A");
}

TEST_F(DosFileTest, ReplaceTakesTheTargetsPlaceInAnyCase) {
    Write("Pump.COD", "old");
    // The new contents go under the pending name first, so the old file stays whole until replace.
    // The close must come before it, since replace refuses an open file.
    f.assign(pc::PendingName("PUMP.cod"));
    f.rewrite();
    f.block_write("new", 3);
    f.flush();
    f.close();
    ASSERT_EQ(f.io_result(), 0);
    EXPECT_EQ(Read("Pump.COD"), "old");  // untouched until the replace
    f.replace("PUMP.cod");
    EXPECT_EQ(f.io_result(), 0);
    EXPECT_EQ(Read("Pump.COD"), "new");
    EXPECT_FALSE(fs::exists(std::string("PUMP.cod") + pc::kPendingSuffix));
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

TEST_F(DosFileTest, ReplaceRefusesAnOpenFileAFolderAndAReadOnlyTarget) {
    fs::create_directory("dir");
    Write("kept", "old");
    ::chmod("kept", 0444);
    f.assign("x");
    f.rewrite();
    f.replace("y");
    EXPECT_EQ(f.io_result(), kAccessDenied);
    f.close();
    f.replace("dir");
    EXPECT_EQ(f.io_result(), kAccessDenied);
    EXPECT_TRUE(fs::is_directory("dir"));
    // A POSIX rename asks for rights on the directory, not on the target, so the target's own mode
    // has to be checked for this to be refused.
    f.replace("KEPT");
    EXPECT_EQ(f.io_result(), kAccessDenied);
    EXPECT_EQ(Read("kept"), "old");
    EXPECT_TRUE(fs::exists("x"));
}

TEST_F(DosFileTest, ExeNameFindsTheHostExecutable) {
    Write("zorvik", "#!/bin/sh\n");
    Write("notes", "text");
    ::chmod("zorvik", 0755);
    // No file has this name, so the .EXE is dropped and the executable "zorvik" is found.
    EXPECT_EQ(pc::ResolveDosName("ZORVIK.EXE"), "zorvik");
    EXPECT_EQ(pc::ResolveDosName("notes.exe"), "notes.exe");  // not executable
}

}  // namespace
