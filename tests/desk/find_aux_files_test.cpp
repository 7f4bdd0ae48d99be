/*
 * Checks where the splash program and the data file are found and which place wins when several
 * have them. Each case fills folders of a temporary directory and calls FindAuxFiles with the
 * user's folder, a search path and the program folder, with "here" as the current directory. The
 * files are looked up separately, but unless both are found there is no result. The current
 * directory belongs to the whole process, so the fixture restores it.
 */
#include "auxfile/find_aux_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "desk_run.h"
#include "support/aux_test_dir.h"

namespace desk {
namespace {

namespace fs = std::filesystem;
using core_test::WriteFakeSplash;
using core_test::WriteText;

// Folders named here, current directory, PATH, program folder and the user's folder, each
// holding what a case puts there.
class FindAuxFilesTest : public ::testing::Test {
protected:
    FindAuxFilesTest() {
        for (const char* d : {"here", "path1", "path2", "program", "user"}) {
            fs::create_directories(dir_.path() / d);
        }
        before_ = fs::current_path();
        fs::current_path(dir_.path() / "here");
    }
    ~FindAuxFilesTest() override { fs::current_path(before_); }

    void Put(const std::string& folder, const std::string& file) {
        const std::string path = dir_ / (folder + "/" + file);
        // The splash program is written as a script with execute permission; a data file only has
        // to exist.
        if (file == "zorvik")
            WriteFakeSplash(path, 0);
        else
            WriteText(path, "data");
    }
    std::string Full(const std::string& folder, const std::string& file) {
        // canonical throws when the file is absent, so this may be called only while the file is
        // in place. It also resolves symbolic links.
        return fs::canonical(dir_.path() / folder / file).string();
    }
    std::optional<auxfile::AuxFilesFound> Find() {
        // The two path folders are joined with a colon as in PATH, path1 ahead of path2.
        const auxfile::AuxFilePlaces places{dir_ / "user", dir_ / "path1" + ":" + dir_ / "path2",
                                            dir_ / "program"};
        return FindAuxFiles(dos_, places);
    }

    plc_test::TempDir dir_;
    fs::path before_;
    pc::DosSystem dos_;
};

// The current directory wins over the program folder. The names come back in the searched form:
// "zorvik.exe" for the file zorvik, and "plc.h51" although the file is PLC.H51.
TEST_F(FindAuxFilesTest, BothInTheCurrentDirectoryKeepTheirBareNames) {
    Put("here", "zorvik");
    Put("here", "PLC.H51");
    Put("program", "zorvik");
    Put("program", "plc.h51");
    const auto found = Find();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->splash_path, "zorvik.exe");
    EXPECT_EQ(found->aux_path, "plc.h51");
}

TEST_F(FindAuxFilesTest, EachFileIsTakenFromTheFirstPlaceThatHasIt) {
    Put("here", "plc.h51");
    Put("path2", "zorvik");
    Put("program", "zorvik");
    auto found = Find();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->splash_path, Full("path2", "zorvik"));
    // The data file is in the current directory here too, yet it comes back with its full path,
    // because the splash program is not beside it.
    EXPECT_EQ(found->aux_path, Full("here", "plc.h51"));

    fs::remove(dir_.path() / "here/plc.h51");
    fs::remove(dir_.path() / "path2/zorvik");
    Put("path1", "plc.h51");
    found = Find();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->splash_path, Full("program", "zorvik")) << "the program's folder";
    EXPECT_EQ(found->aux_path, Full("path1", "plc.h51"));

    // Installed: PREFIX/bin/plcdesk, its data in PREFIX/share/plcdesk, after everything else.
    fs::remove(dir_.path() / "path1/plc.h51");
    // Earlier places win, so their copies must go before the share folder, a neighbour of the
    // program folder, can be reached.
    fs::remove(dir_.path() / "program/zorvik");
    fs::create_directories(dir_.path() / "share/plcdesk");
    Put("share/plcdesk", "zorvik");
    Put("share/plcdesk", "plc.h51");
    found = Find();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->splash_path, Full("share/plcdesk", "zorvik"));
    EXPECT_EQ(found->aux_path, Full("share/plcdesk", "plc.h51"));
}

TEST_F(FindAuxFilesTest, TheUsersCopyOfTheDataFileComesFirst) {
    Put("here", "zorvik");
    Put("here", "plc.h51");
    Put("user", "plc.h51");
    const auto found = Find();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->splash_path, "zorvik.exe");
    // The user's copy replaces only the data file; the splash program still comes from the current
    // directory under its bare name.
    EXPECT_EQ(found->aux_path, (dir_.path() / "user/plc.h51").string());
}

// Each half is tried alone: first the splash program without a data file, then the data file
// without a splash program.
TEST_F(FindAuxFilesTest, EitherFileMissingEverywhereFindsNothing) {
    Put("program", "zorvik");
    EXPECT_FALSE(Find());
    fs::remove(dir_.path() / "program/zorvik");
    Put("user", "plc.h51");
    EXPECT_FALSE(Find()) << "the user's copy does not stand in for the splash program";
}

// Motor.SAV answers to MOTOR.sav, as letter case does not count, while pump.sav in path1 is still
// reported missing.
TEST_F(FindAuxFilesTest, FileMissingHereLooksInTheCurrentDirectoryAlone) {
    Put("here", "Motor.SAV");
    Put("path1", "pump.sav");
    EXPECT_FALSE(auxfile::FileMissingHere(dos_, "MOTOR.sav"));
    EXPECT_TRUE(auxfile::FileMissingHere(dos_, "PUMP.sav"));
}

}  // namespace
}  // namespace desk
