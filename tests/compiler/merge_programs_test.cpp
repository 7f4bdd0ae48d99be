// Merging compiled diagrams into multipl#.cod and MULTIPL#.LST: the bytes and lines made, the
// code files refused, the free-space checks, and that every failure leaves the files of an
// earlier merge as they were.
#include "compiler/merge_programs.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "compile_fixture.h"
#include "compiler/code_file.h"
#include "compiler/listing_file.h"
#include "platform/dos_file.h"
#include "plc/instruction_set.h"

namespace compiler_test {
namespace {

using namespace compiler;
using namespace plc;
namespace fs = std::filesystem;

// Small programs are put together as instruction lists, written out as NAME.cod and NAME.LST, and
// given to MergePrograms through the fixture, which supplies the buffers and the free-space
// figure. A test of a refusal first puts recognisable old text into both output files, runs the
// merge, and then checks that the text is still there and that no pending file remains. Tests of
// success compare sizes or exact bytes. File names are relative, so inputs, outputs and leftovers
// share the current folder, and FileSizeLimit provokes write errors there.
constexpr Instruction kLd{OpLd, 0x8701}, kAnd{OpAnd, 0x8702}, kOut{OpOut, 0x8740}, kEnd{};

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    // The stream is a temporary, so the file is flushed and closed when this statement ends and
    // can be read back at once. Truncation lets the loops below rewrite a file with shorter
    // contents.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

void WriteText(const std::string& path, const std::string& text) {
    WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

std::string ReadText(const std::string& path) {
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    return {bytes.begin(), bytes.end()};
}

// The listing the compiler writes for a program.
std::string ListingOf(const std::vector<Instruction>& program) {
    std::string text;
    unsigned n = 0;
    for (const Instruction& ins : program) {
        // The operand text is fixed, so kOut with operand 0x8740 is listed as 0001 like the
        // others. Expected listings therefore tell lines apart by number and mnemonic alone.
        text += ListingLine(n++, MnemonicText(ins, "0001"));
    }
    return text;
}

// A compiled diagram: NAME.cod and NAME.LST.
void WriteCompiled(const std::string& name, const std::vector<Instruction>& program) {
    std::vector<uint8_t> code;
    for (const Instruction& ins : program) {
        uint8_t record[kRecordSize];
        EncodeRecord(ins, record);
        code.insert(code.end(), record, record + kRecordSize);
    }
    WriteBytes(name + ".cod", code);
    WriteText(name + ".LST", ListingOf(program));
}

class MergeTest : public ::testing::Test {
protected:
    MergeResult Merge(std::vector<std::string> names, bool listing,
                      int64_t free = int64_t{1} << 40) {
        // Moved into the fixture first, so the list that req.names is set from lives on until the
        // test ends, even when the caller passed a temporary.
        names_ = std::move(names);
        MergeRequest req;
        req.names = names_;
        req.with_listing = listing;
        req.disk_free = free;
        req.work_buffer = work_;
        req.text_buffer = text_;
        return MergePrograms(req);
    }

    // The files of an earlier merge, to be found unchanged after a failure.
    void EarlierMerge() {
        WriteText("multipl#.cod", "old code");
        WriteText("MULTIPL#.LST", "old listing");
    }
    void ExpectEarlierMergeKept() {
        EXPECT_EQ(ReadText("multipl#.cod"), "old code");
        EXPECT_EQ(ReadText("MULTIPL#.LST"), "old listing");
        // Output is written under a pending name before it takes the final one, so a failed merge
        // must also clear away what it had begun.
        for (const auto& e : fs::directory_iterator(".")) {
            EXPECT_EQ(e.path().string().find(pc::kPendingSuffix), std::string::npos)
                << e.path() << " left behind";
        }
    }

    TempFolder folder_;
    std::vector<std::string> names_;
    // Shared by all merges of one test: a second call gets the buffers with whatever the first
    // left in them, so a merge must not rely on their being zero.
    std::vector<uint8_t> work_ = std::vector<uint8_t>(43206);
    std::vector<uint8_t> text_ = std::vector<uint8_t>(65520);
};

TEST_F(MergeTest, TwoDiagramsGiveOneProgramWithOneEndAndARenumberedListing) {
    WriteCompiled("A", {kLd, kOut, kEnd});
    WriteCompiled("B", {kLd, kAnd, kOut, kEnd});
    EarlierMerge();
    // Trailing blanks are no part of a name: the padded "A" has to find A.cod and A.LST.
    const MergeResult r = Merge({"A       ", "B"}, true);
    ASSERT_TRUE(r.ok()) << MergeMessage(r);
    EXPECT_TRUE(r.listing_made);
    // 3 + 4 records, less the END of A; the END of B closes the merged program.
    EXPECT_EQ(r.records, 6u);
    EXPECT_EQ(ReadFileBytes("multipl#.cod"), Records({kLd, kOut, kLd, kAnd, kOut, kEnd}));
    EXPECT_EQ(ReadText("MULTIPL#.LST"),
              "0000 LD      0001\r\n"
              "0001 OUT     0001\r\n"
              "0002 LD      0001\r\n"
              "0003 AND     0001\r\n"
              "0004 OUT     0001\r\n"
              "0005 END\r\n");
    EXPECT_FALSE(FileExists(pc::PendingName("multipl#.cod")));

    // Without the listing wanted an earlier listing is left alone; the order is the order chosen.
    WriteText("MULTIPL#.LST", "kept");
    ASSERT_TRUE(Merge({"B", "A"}, false).ok());
    EXPECT_EQ(ReadFileBytes("multipl#.cod"), Records({kLd, kAnd, kOut, kLd, kOut, kEnd}));
    EXPECT_EQ(ReadText("MULTIPL#.LST"), "kept");
}

TEST_F(MergeTest, CodeFilesThatCannotBeMergedAreRefusedByNameAndChangeNothing) {
    std::vector<uint8_t> full;  // 4800 records, the last one END
    for (int i = 0; i < 4799; ++i) full.insert(full.end(), {OpLd, 0x01, 0x87});
    full.insert(full.end(), {0, 0, 0});
    std::vector<uint8_t> too_big = full;
    // Inserted before the final three bytes, so END stays last and the size alone, one record
    // above the 14400 bytes still accepted, is the cause of the refusal.
    too_big.insert(too_big.end() - 3, {OpLd, 0x01, 0x87});
    struct Case {
        const char* what;
        std::vector<uint8_t> code;  // of B; nullopt-like: "missing" leaves no file
        bool ok;
    };
    const Case cases[] = {
        {"empty", {}, false},
        {"4 bytes", {OpLd, 0x01, 0x87, 0}, false},
        {"14400 bytes", full, true},
        {"14403 bytes", too_big, false},
        {"last record not END", Records({kLd, kOut}), false},
        {"END before the end", Records({kLd, kOut, kEnd, kLd, kOut, kEnd}), false},
        {"only END", Records({kEnd}), true},
        {"missing", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteCompiled("A", {kLd, kOut, kEnd});
        // The "missing" case writes no file, so the B.cod of the case before it has to go.
        fs::remove("B.cod");
        if (std::string(c.what) != "missing") WriteBytes("B.cod", c.code);
        EarlierMerge();
        const MergeResult r = Merge({"A", "B"}, false);
        if (c.ok) {
            EXPECT_TRUE(r.ok()) << MergeMessage(r);
            // A gives its two records without END, 6 bytes, and B goes in whole: with "only END"
            // as B the result is 6 + 3 = 9 bytes.
            EXPECT_EQ(fs::file_size("multipl#.cod"), 6 + c.code.size());
            continue;
        }
        EXPECT_EQ(r.failure, MergeFailure::kBadCodeFile);
        // In the Yugoslav character set of the messages '[' is the letter Š; the text is compared
        // before any conversion to UTF-8.
        EXPECT_EQ(MergeMessage(r), "LO[ FORMAT FAJLA B.cod");
        ExpectEarlierMergeKept();
    }
}

TEST_F(MergeTest, AMissingListingMergesTheCodeAloneAndRemovesTheOldListing) {
    WriteCompiled("A", {kLd, kOut, kEnd});
    WriteCompiled("B", {kLd, kAnd, kOut, kEnd});
    fs::remove("B.LST");
    EarlierMerge();
    EXPECT_FALSE(AllListingsExist(std::vector<std::string>{"A", "B"}));
    const MergeResult r = Merge({"A", "B"}, true);
    ASSERT_TRUE(r.ok()) << MergeMessage(r);
    // The merge still counts as a success. The two flags tell the caller that the wanted listing
    // was not made and that the one from an earlier merge was removed.
    EXPECT_FALSE(r.listing_made);
    EXPECT_TRUE(r.listing_dropped);
    EXPECT_EQ(ReadFileBytes("multipl#.cod").size(), 18u);
    // It would describe another program.
    EXPECT_FALSE(FileExists("MULTIPL#.LST"));
}

TEST_F(MergeTest, TooLittleFreeSpaceIsRefusedBeforeAnythingIsWritten) {
    WriteCompiled("A", {kLd, kOut, kEnd});
    WriteCompiled("B", {kLd, kAnd, kOut, kEnd});
    // The sizes of the input files are what must be free, both ENDs included: 9 + 12 = 21 bytes,
    // although the merged code takes 18. The listings add 48 + 67 = 115, so 136 free bytes suffice
    // with a listing and 135 do not.
    const int64_t code = 9 + 12;
    const int64_t listings = fs::file_size("A.LST") + fs::file_size("B.LST");
    struct Case {
        bool listing;
        int64_t free;
        MergeFailure failure;
        const char* message;
    };
    // The code is checked before the listing: with 20 bytes free the general message appears even
    // when a listing is wanted. The listing's own message needs room for the code but not for
    // both.
    const Case cases[] = {
        {false, code - 1, MergeFailure::kNoSpace, "NEDOVOLJNO PROSTORA NA DISKU !"},
        {true, code - 1, MergeFailure::kNoSpace, "NEDOVOLJNO PROSTORA NA DISKU !"},
        {true, code + listings - 1, MergeFailure::kNoSpaceForListing,
         "NEDOVOLJNO PROSTORA NA DISKU ZA MULTIPL#.LST LISTING!"},
        {false, -1, MergeFailure::kNoSpace, "NEDOVOLJNO PROSTORA NA DISKU !"},  // unknown
        {true, code + listings, MergeFailure::kNone, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.free);
        EarlierMerge();
        const MergeResult r = Merge({"A", "B"}, c.listing, c.free);
        EXPECT_EQ(r.failure, c.failure);
        EXPECT_EQ(MergeMessage(r), c.message);
        if (c.failure != MergeFailure::kNone) ExpectEarlierMergeKept();
    }
}

TEST_F(MergeTest, ABadListingLineIsRefusedByNameAndChangesNothing) {
    const char* bad_lines[] = {"0000 L\r\n", "0000 LD      0001   xx\r\n"};
    for (const char* bad : bad_lines) {
        SCOPED_TRACE(bad);
        WriteCompiled("A", {kLd, kOut, kEnd});
        WriteCompiled("BAD", {kLd, kAnd, kOut, kEnd});
        // Added behind a valid listing, so the error is met late, after good lines have been read.
        // WriteCompiled rewrites BAD.LST in every round, which keeps the first bad line out of the
        // second round.
        WriteText("BAD.LST", ReadText("BAD.LST") + bad);
        EarlierMerge();
        const MergeResult r = Merge({"A", "BAD"}, true);
        EXPECT_EQ(r.failure, MergeFailure::kBadListing);
        EXPECT_EQ(MergeMessage(r), "GRE[KA U FAJLU BAD.LST ILI DISK ERROR !");
        ExpectEarlierMergeKept();
    }
}

TEST_F(MergeTest, NumbersAbove9999PrintAsStarsAndTheEndFollowsTheLastNumber) {
    // Three programs of 4000 LD and an END give 12000 LD, numbered 0 to 11999, and one END
    // numbered 12000. The four-digit field is thus exceeded from the 10001st line on.
    std::vector<Instruction> big(4000, kLd);
    big.push_back(kEnd);
    std::vector<std::string> names;
    for (const char* name : {"P1", "P2", "P3"}) {
        WriteCompiled(name, big);
        names.push_back(name);
    }
    const MergeResult r = Merge(names, true);
    ASSERT_TRUE(r.ok()) << MergeMessage(r);
    EXPECT_EQ(r.records, 12001u);
    const std::string listing = ReadText("MULTIPL#.LST");
    EXPECT_NE(listing.find("\r\n9999 LD      0001\r\n**** LD      0001\r\n"), std::string::npos);
    EXPECT_TRUE(listing.ends_with("**** LD      0001\r\n**** END\r\n"));
    EXPECT_EQ(listing.size(), 12000u * 19 + 10);
}

// Writes past the limit fail as they do on a full disk (SIGXFSZ ignored, so the write call
// returns the error), in the platform's own write path.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit lowered = saved_;
        // Lowering the soft limit alone keeps the hard one, so the destructor can raise it again
        // without privileges.
        lowered.rlim_cur = bytes;
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    // Undone in reverse order: the limit goes first, so there is no moment when it is low while
    // SIGXFSZ has its default action, which would end the process.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

TEST_F(MergeTest, AFullDiskWhileWritingEitherFileLeavesTheOldFiles) {
    WriteCompiled("A", {kLd, kOut, kEnd});
    WriteCompiled("B", {kLd, kAnd, kOut, kEnd});
    // 10 bytes: the code file fails; 40: the code file (18 bytes) is complete, the listing fails.
    for (rlim_t limit : {rlim_t{10}, rlim_t{40}}) {
        SCOPED_TRACE(limit);
        EarlierMerge();
        MergeResult r;
        {
            // The inner block lifts the limit before the results are checked and before the next
            // EarlierMerge, whose "old listing" of 11 bytes would not fit under a limit of 10. The
            // merged listing has 105 bytes, so it exceeds 40.
            FileSizeLimit full(limit);
            r = Merge({"A", "B"}, true);
        }
        EXPECT_EQ(r.failure, MergeFailure::kDiskError);
        EXPECT_EQ(MergeMessage(r), "GRE[KA NA DISKU ILI DISK PUN !");
        ExpectEarlierMergeKept();
    }
}

}  // namespace
}  // namespace compiler_test
