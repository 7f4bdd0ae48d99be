// The files of a compile when the disk fails: nothing half-written is left behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "compile_fixture.h"
#include "compiler/compile_messages.h"
#include "platform/disk_error.h"
#include "platform/dos_file.h"

namespace compiler_test {
namespace {

using namespace compiler;
using namespace plc;
namespace fs = std::filesystem;

// State after CloseCompileFiles: the final result and whether an entry with each final name is in
// the folder.
struct Outcome {
    CompileResult result;
    bool code_left, listing_left;
};

// The unnamed folder parameter only makes the caller hold a TempFolder, because the TEST files are
// written to the current folder. The names are looked up after the close and without following
// links, so even a dangling link would count as left behind.
Outcome CompileInto(TempFolder&, diagram::Diagram& d) {
    auto st = std::make_unique<CompilerState>();
    CompileResult result = CompileDiagram(d, CompileRequest{"TEST", true, kConnError}, *st);
    CloseCompileFiles(*st, result);
    return {result, fs::exists(fs::symlink_status("TEST.cod")),
            fs::exists(fs::symlink_status("TEST.LST"))};
}

// A missing file reads as an empty string, so comparing with "old" also proves that the file is
// still there.
std::string ReadText(const char* name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sorted because a directory is listed in no fixed order. Capitals sort before small letters, so
// TEST.LST comes before TEST.cod.
std::vector<std::string> FolderEntries() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(".")) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// The reference points into s, which has to outlive the compile.
diagram::Diagram& OneRung(Sketch& s) { return s.Row(0, "1:0001 > <:0100").diagram(); }

// /dev/full can be opened, but writes to it fail for lack of space. A link to it under the pending
// name lets the file be created and makes its writing fail, hence the plain disk message and no
// uncreated file.
TEST(CompileFiles, AFullDiskGivesTheDiskMessageAndKeepsTheOldFilesWhole) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    for (const char* full : {"TEST.cod", "TEST.LST"}) {
        SCOPED_TRACE(full);
        TempFolder folder;
        { std::ofstream("TEST.cod") << "old"; }
        fs::create_symlink("/dev/full", pc::PendingName(full));
        Sketch s;
        const Outcome run = CompileInto(folder, OneRung(s));
        EXPECT_EQ(run.result.message, pc::kDiskErrorText);
        EXPECT_FALSE(run.result.files_not_created());
        EXPECT_EQ(ReadText("TEST.cod"), "old");
        EXPECT_FALSE(run.listing_left);
        EXPECT_EQ(FolderEntries(), std::vector<std::string>{"TEST.cod"});  // nothing pending
    }
}

// A directory under the pending name cannot be opened for writing, whatever the user's rights, so
// creation itself fails. This gives the fatal text, and the file is reported by its final name,
// not the pending one.
TEST(CompileFiles, FilesThatCannotBeCreatedAreReportedByNameAndNoneIsLeft) {
    for (const char* blocked : {"TEST.cod", "TEST.LST"}) {
        SCOPED_TRACE(blocked);
        TempFolder folder;
        fs::create_directory(pc::PendingName(blocked));
        Sketch s;
        const Outcome run = CompileInto(folder, OneRung(s));
        EXPECT_TRUE(run.result.files_not_created());
        EXPECT_EQ(run.result.message, pc::kDiskErrorFatalText);
        EXPECT_EQ(run.result.uncreated_file, blocked);
        EXPECT_FALSE(run.code_left);
        EXPECT_FALSE(run.listing_left);
    }
}

// Here the directory has the final name: the pending file can be created and written, and only the
// last step, taking its place, fails. The directory must survive and no pending name may remain.
TEST(CompileFiles, ACompiledFileThatCannotTakeItsPlaceIsADiskError) {
    for (const char* blocked : {"TEST.cod", "TEST.LST"}) {
        SCOPED_TRACE(blocked);
        TempFolder folder;
        fs::create_directory(blocked);
        Sketch s;
        const Outcome run = CompileInto(folder, OneRung(s));
        EXPECT_EQ(run.result.message, pc::kDiskErrorText);
        EXPECT_TRUE(fs::is_directory(blocked));
        for (const std::string& name : FolderEntries()) {
            EXPECT_EQ(name.find(pc::kPendingSuffix), std::string::npos) << name;
        }
    }
}

// The code file and the listing go in place as a pair: either stands in the way, neither moves.
TEST(CompileFiles, AFileThatCannotTakeItsPlaceLeavesBothOldFilesAndIsNamed) {
    for (const char* blocked : {"TEST.cod", "TEST.LST"}) {
        SCOPED_TRACE(blocked);
        TempFolder folder;
        { std::ofstream("TEST.cod") << "old code"; }
        { std::ofstream("TEST.LST") << "old listing"; }
        // A rename needs write permission on the folder only and would replace a read-only file,
        // so the refusal expected here has to come from a check of the old file itself.
        fs::permissions(blocked, fs::perms::owner_read);
        Sketch s;
        const Outcome run = CompileInto(folder, OneRung(s));
        EXPECT_EQ(run.result.message, pc::kDiskErrorText);
        EXPECT_FALSE(run.result.files_not_created());
        EXPECT_EQ(run.result.unreplaced_file, blocked);
        // Both contents are checked for either blocked name, so the file that was free to move
        // must have stayed too.
        EXPECT_EQ(ReadText("TEST.cod"), "old code");
        EXPECT_EQ(ReadText("TEST.LST"), "old listing");
        EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"TEST.LST", "TEST.cod"}));
        fs::permissions(blocked, fs::perms::owner_all);
    }
}

TEST(CompileFiles, ASuccessReplacesTheOldFilesAndLeavesNothingPending) {
    TempFolder folder;
    { std::ofstream("TEST.cod") << "old"; }
    { std::ofstream("TEST.LST") << "old"; }
    Sketch s;
    const Outcome run = CompileInto(folder, OneRung(s));
    ASSERT_TRUE(run.result.ok());
    // Records are three bytes each: LD, OUT and END make nine.
    EXPECT_EQ(ReadText("TEST.cod").size() % 3, 0u);
    EXPECT_NE(ReadText("TEST.LST"), "old");
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"TEST.LST", "TEST.cod"}));
}

}  // namespace
}  // namespace compiler_test
