// plctool merge, in-process: the files it makes, its refusals and its usage errors.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "compile_fixture.h"
#include "compiler/code_file.h"
#include "compiler/listing_file.h"
#include "merge_subcommand.h"

namespace compiler_test {
namespace {

using namespace compiler;
using namespace plc;

// What one in-process run of the command left behind: the exit status and everything it wrote to
// its two streams. Each test calls Merge, checks these three, and then reads the files in the
// current folder, which are the command's other result.
struct ToolRun {
    int status;
    std::string out, err;
};

ToolRun Merge(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int status = plctool::MergeCommand(args, "", out, err);
    return {status, out.str(), err.str()};
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// A default-made Instruction serves as the END record, so every program below that is meant to be
// whole closes with kEnd.
constexpr Instruction kLd{OpLd, 0x8701}, kAnd{OpAnd, 0x8702}, kOut{OpOut, 0x8740}, kEnd{};

class PlctoolMerge : public ::testing::Test {
protected:
    PlctoolMerge() {
        // A holds three records and B four, but a merge of both has 3 + 4 - 1 = 6, because the END
        // of the first file is dropped.
        WriteBytes("A.cod", Records({kLd, kOut, kEnd}));
        WriteBytes("B.cod", Records({kLd, kAnd, kOut, kEnd}));
        // Only A gets a listing here, so the first test can cover a missing one before it writes
        // B.LST itself.
        std::ofstream("A.LST", std::ios::binary)
            << "0000 LD      0001\r\n0001 OUT     0100\r\n0002 END\r\n";
    }
    TempFolder folder_;
};

TEST_F(PlctoolMerge, MergesTheNamedCodeFilesInTheirOrder) {
    const ToolRun run = Merge({"a", "B"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "multipl#.cod: 6 instructions\n");
    EXPECT_EQ(ReadFileBytes("multipl#.cod"), Records({kLd, kOut, kLd, kAnd, kOut, kEnd}));

    // B has no listing: the code is merged all the same, with the warning.
    const ToolRun without = Merge({"b", "a", "--listing"});
    // A missing listing only costs the listing, so the run still counts as a success.
    EXPECT_EQ(without.status, 0);
    EXPECT_EQ(without.err,
              "plctool merge: warning: a listing is missing, so MULTIPL#.LST is not made "
              "(\"UPOZORENJE: LISTING NE POSTOJI - NEĆE BITI KREIRAN MULTIPL#.LST\")\n");
    EXPECT_FALSE(FileExists("MULTIPL#.LST"));

    // This listing has fewer steps than B.cod on purpose: the expected text shows that listings
    // are joined from the listing files, not from the code. B's step 0000 becomes 0002, after A's
    // two steps, and its END becomes 0003.
    std::ofstream("B.LST", std::ios::binary) << "0000 LD      0001\r\n0001 END\r\n";
    const ToolRun with = Merge({"--listing", "A", "B"});
    EXPECT_EQ(with.status, 0) << with.err;
    EXPECT_EQ(with.out, "multipl#.cod: 6 instructions\nMULTIPL#.LST\n");
    const std::vector<uint8_t> listing = ReadFileBytes("MULTIPL#.LST");
    EXPECT_EQ(std::string(listing.begin(), listing.end()),
              "0000 LD      0001\r\n0001 OUT     0100\r\n0002 LD      0001\r\n0003 END\r\n");
}

TEST_F(PlctoolMerge, ARefusalNamesTheFileInUtf8AndKeepsTheOldMerge) {
    // Three marker bytes stand for an earlier merge, so any truncation or rewrite by the refused
    // run would show.
    WriteBytes("multipl#.cod", {1, 2, 3});
    // The records are whole but no END follows them, which is what makes the format bad.
    WriteBytes("BAD.cod", Records({kLd, kOut}));
    const ToolRun run = Merge({"A", "BAD"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "plctool merge: BAD.cod is of a bad format or cannot be read "
              "(\"LOŠ FORMAT FAJLA BAD.cod\")\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(ReadFileBytes("multipl#.cod"), std::vector<uint8_t>({1, 2, 3}));
    const ToolRun missing = Merge({"A", "missing"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "plctool merge: MISSING.cod not found\n");
}

TEST_F(PlctoolMerge, UsageErrors) {
    std::vector<std::string> thirteen_names;
    // The names N0 to N12 are short and distinct, so their number is the sole reason to refuse
    // them.
    for (int i = 0; i < 13; ++i) thirteen_names.push_back("N" + std::to_string(i));
    // In turn: no name, one name, an option that does not count as a second name, too many names,
    // the same name in two cases, a name of eleven characters and a wildcard.
    const std::vector<std::vector<std::string>> cases = {
        {},         {"A"}, {"A", "--listing"}, thirteen_names, {"A", "a"}, {"A", "TOOLONGNAME"},
        {"A", "B*"}};
    for (const auto& args : cases) {
        SCOPED_TRACE(args.size());
        const ToolRun run = Merge(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.err.starts_with(plctool::kMergeUsage)) << run.err;
    }
    // A.cod and B.cod exist, so an output file here would mean that a refused call had started to
    // merge.
    EXPECT_FALSE(FileExists("multipl#.cod"));
    EXPECT_EQ(Merge({"--help"}).status, 0);
}

}  // namespace
}  // namespace compiler_test
