// Files replaced as a unit: all targets take their new contents, or all keep their old ones and
// nothing of the attempt is left in the folder.
#include "platform/replace_together.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/dos_file.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Checks the two steps of saving a group of files. WritePendingFile puts new contents under
// PendingName, beside the target, and ReplaceTogether then moves the pending files over their
// targets, or on failure reports which target failed and why. Pending files must therefore exist
// before ReplaceTogether is called. Entries lists the current folder, sorted because directory
// order is not fixed, so that a leftover of any name shows up.
class ReplaceTogetherTest : public pc_test::InTempDir {
protected:
    static std::vector<std::string> Entries() {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(".")) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(ReplaceTogetherTest, EveryTargetTakesItsNewContentsAndNothingElseRemains) {
    Write("A.cod", "old code");
    Write("a.lst", "old listing");  // another case: the same file
    Write(pc::PendingName("A.cod"), "new code");
    Write(pc::PendingName("A.LST"), "new listing");
    Write(pc::PendingName("B.sav"), "first of its name");
    // A.LST must find the existing a.lst despite its case. The new contents go in under the old
    // spelling, with no second file beside it.
    const std::string targets[] = {"A.LST", "A.cod", "B.sav"};
    const pc::ReplaceOutcome r = pc::ReplaceTogether(targets);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(Read("A.cod"), "new code");
    EXPECT_EQ(Read("a.lst"), "new listing");
    EXPECT_EQ(Read("B.sav"), "first of its name");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"A.cod", "B.sav", "a.lst"}));
}

TEST_F(ReplaceTogetherTest, ATargetThatCannotBeReplacedKeepsEveryOldFile) {
    enum class Block { kFolder, kReadOnly, kNoPending };
    struct Case {
        Block block;
        // Position 1 is the harder case: the first target can be replaced, yet must still end up
        // with its old contents.
        size_t at;  // which of the two targets
        int code;
    };
    const Case cases[] = {
        {Block::kFolder, 0, pc::doserr::kAccessDenied},
        {Block::kFolder, 1, pc::doserr::kAccessDenied},
        {Block::kReadOnly, 0, pc::doserr::kAccessDenied},
        {Block::kReadOnly, 1, pc::doserr::kAccessDenied},
        {Block::kNoPending, 1, pc::doserr::kFileNotFound},
    };
    const std::string targets[] = {"C.LST", "C.cod"};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.block) << " at " << c.at);
        // Empties the folder between cases. Permissions are given back first, as the case before
        // may have left a read-only file.
        for (const std::string& name : Entries()) {
            fs::permissions(name, fs::perms::owner_all, fs::perm_options::add);
            fs::remove_all(name);
        }
        for (const std::string& t : targets) {
            Write(t, "old " + t);
            Write(pc::PendingName(t), "new " + t);
        }
        const std::string& blocked = targets[c.at];
        if (c.block == Block::kFolder) {
            fs::remove(blocked);
            fs::create_directory(blocked);
        } else if (c.block == Block::kReadOnly) {
            // On POSIX a rename over a read-only file succeeds if the folder is writable, so the
            // refusal expected here has to come from a check of the file itself.
            fs::permissions(blocked, fs::perms::owner_read | fs::perms::group_read);
        } else {
            fs::remove(pc::PendingName(blocked));
        }
        const pc::ReplaceOutcome r = pc::ReplaceTogether(targets);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.failed, c.at);
        EXPECT_EQ(r.code, c.code);
        for (const std::string& t : targets) {
            // A target that was made a folder has no old contents to read, so it need only still
            // be a folder.
            if (c.block == Block::kFolder && t == blocked) {
                EXPECT_TRUE(fs::is_directory(t));
            } else {
                EXPECT_EQ(Read(t), "old " + t);
            }
        }
        // The pending files must be gone after a failure too, including that of the target that
        // was not blocked.
        EXPECT_EQ(Entries(), (std::vector<std::string>{"C.LST", "C.cod"}));
    }
}

TEST_F(ReplaceTogetherTest, APendingFileIsWrittenWholeOrNotAtAll) {
    pc::DosFile file;
    ASSERT_TRUE(pc::WritePendingFile(file, "D.sav", "bytes"));
    EXPECT_FALSE(file.is_open());
    EXPECT_EQ(Read(pc::PendingName("D.sav")), "bytes");
    // Writing the pending file leaves the target alone; replacing it is a separate step.
    EXPECT_FALSE(fs::exists("D.sav"));
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    // The link sends the pending file's bytes to a device that is always full, so the write fails
    // after a successful open.
    fs::create_symlink("/dev/full", pc::PendingName("E.sav"));
    EXPECT_FALSE(pc::WritePendingFile(file, "E.sav", "bytes"));
    // symlink_status looks at the link itself. Plain exists would follow it to /dev/full and
    // report true even for a leftover link.
    EXPECT_FALSE(fs::exists(fs::symlink_status(pc::PendingName("E.sav"))));
}

}  // namespace
