/*
 * Checks where settings get written: into the file that was found if it is writable, otherwise
 * into a copy in the user's folder. The folder comes from two configuration values, and an empty
 * string stands for "no place" throughout. AuxWritePath is told by its last argument whether the
 * found file is writable, so the tests can choose either branch whatever the file's mode.
 */
#include "auxfile/aux_file_location.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/aux_test_dir.h"

namespace auxfile {
namespace {

namespace fs = std::filesystem;
using aux_test::ReadBytes;
using aux_test::WriteBytes;
using plc_test::TempDir;

TEST(AuxFileLocation, UserFolderFollowsTheConfigurationVariables) {
    // An absolute first value wins; a relative or empty one is passed over for ".config" under the
    // home directory. With both empty there is no folder, and so no copy path either.
    const struct {
        const char *xdg, *home, *want;
    } cases[] = {
        {"/cfg", "/home/u", "/cfg/plcdesk"},
        {"relative/cfg", "/home/u", "/home/u/.config/plcdesk"},
        {"", "/home/u", "/home/u/.config/plcdesk"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(auxfile::AuxUserFolder(c.xdg, c.home), c.want) << c.xdg << " " << c.home;
    }
    EXPECT_EQ(auxfile::AuxUserCopyPath("/cfg/plcdesk"), "/cfg/plcdesk/plc.h51");
    EXPECT_EQ(auxfile::AuxUserCopyPath(""), "");
}

TEST(AuxFileLocation, WritableFileIsWrittenWhereItIs) {
    TempDir dir;
    const std::string found = dir / "plc.h51";
    WriteBytes(found, {1, 2, 3});
    EXPECT_TRUE(auxfile::AuxFileWritable(found));
    EXPECT_FALSE(auxfile::AuxFileWritable(dir / "no/such/plc.h51"));
    EXPECT_EQ(auxfile::AuxWritePath(found, dir / "config", true), found);
    EXPECT_FALSE(fs::exists(dir.path() / "config"));
}

TEST(AuxFileLocation, ReadOnlyFileIsCopiedOnceIntoTheUserFolder) {
    TempDir dir;
    const std::string found = dir / "system/plc.h51";
    fs::create_directories(dir.path() / "system");
    WriteBytes(found, {1, 2, 3});
    fs::permissions(found, fs::perms::owner_read | fs::perms::group_read);
    const std::string folder = dir / "config/plcdesk";
    const std::string copy = folder + "/plc.h51";

    EXPECT_EQ(auxfile::AuxWritePath(found, folder, false), copy);
    EXPECT_EQ(ReadBytes(copy), (std::vector<uint8_t>{1, 2, 3}));
    // The source is read-only, so a copy that kept its permissions could not take the settings it
    // was made for.
    EXPECT_NE(fs::status(copy).permissions() & fs::perms::owner_write, fs::perms::none);

    // From then on the copy is used as it is: settings written into it are kept.
    WriteBytes(copy, {7, 7, 7});
    EXPECT_EQ(auxfile::AuxWritePath(found, folder, false), copy);
    EXPECT_EQ(ReadBytes(copy), (std::vector<uint8_t>{7, 7, 7}));
}

// In the last case the folder is the one that holds the found file, so source and copy are the
// same path, already declared unwritable.
TEST(AuxFileLocation, NoCopyWithoutAFolderOrASource) {
    TempDir dir;
    const std::string found = dir / "plc.h51";
    WriteBytes(found, {1});
    EXPECT_EQ(auxfile::AuxWritePath(found, "", false), "");
    EXPECT_EQ(auxfile::AuxWritePath(dir / "missing.h51", dir / "config", false), "");
    // The copy itself cannot be written: nothing else to fall back on.
    EXPECT_EQ(auxfile::AuxWritePath(found, dir.path().string(), false), "");
}

}  // namespace
}  // namespace auxfile
