/*
 * Checks how the auxiliary data file is indexed, read and written, using real files in a temporary
 * directory. A test puts either the built file or a synthetic one in place, calls the function on
 * the shared AuxData and DosFile, and compares status, memory and the bytes on disk. Synthetic
 * files hold just enough to steer the index: a size, '%' marks and a last byte. Reading and
 * writing work without a preceding index, but help texts need the index first and then an opened
 * file.
 */
#include "auxfile/aux_data_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "screen/screen_state.h"
#include "support/aux_test_dir.h"

namespace auxfile {
namespace {

using aux_test::ReadBytes;
using aux_test::WriteBytes;
using plc_test::TempDir;

// The first offset at which a help mark counts; the tests put a mark here and one byte before it.
constexpr uint32_t kSearchStart = auxfile::aux::kHelpAreaOffset;

// A file of the given size: zero tables, help marks at the given offsets with the text byte 't'
// between them, and the address as its last byte.
std::vector<uint8_t> SyntheticFile(uint32_t size, const std::vector<uint32_t>& marks,
                                   uint8_t address = 'A') {
    // The order matters: the text fill would wipe out marks set earlier, and the address goes in
    // last so that it holds whatever was put there before.
    std::vector<uint8_t> bytes(size, 0);
    std::fill(bytes.begin() + auxfile::aux::kTablesEnd, bytes.end(), 't');
    for (uint32_t m : marks) bytes[m] = auxfile::aux::kHelpMark;
    bytes.back() = address;
    return bytes;
}

// Seven marks enclose six texts. With the marks 10 apart each text is 9 bytes long: from 1728 they
// stand at 1728, 1738 and so on up to 1788.
std::vector<uint32_t> SevenMarksFrom(uint32_t first) {
    std::vector<uint32_t> marks;
    for (uint32_t i = 0; i < 7; ++i) marks.push_back(first + 10 * i);
    return marks;
}

// Each test gets its own directory, data and file object. Within a test they are shared, so loops
// over cases must replace the file themselves, while aux_ carries over what an earlier case left
// in it.
class AuxFileTest : public ::testing::Test {
protected:
    auxfile::AuxStatus Index() { return IndexAuxFile(aux_, file_, scratch_); }
    // Overwrites the file and points aux_ at it again, as an earlier call may have changed the
    // path.
    void UseFile(const std::vector<uint8_t>& bytes) {
        WriteBytes(path_, bytes);
        aux_.aux_path = path_;
    }
    void UseBuiltFile() { UseFile(ReadBytes(aux_test::kBuiltAuxFile)); }

    TempDir dir_;
    // Built from dir_, which therefore has to be declared before it.
    std::string path_ = dir_ / "plc.h51";
    auxfile::AuxData aux_;
    pc::DosFile file_;
    std::vector<uint8_t> scratch_ = std::vector<uint8_t>(screen::kWorkBufferSize);
};

TEST_F(AuxFileTest, BuiltFileIndexesAndReadsItsDefaults) {
    UseBuiltFile();
    // Kept both to look up the marks around each text and to prove at the end that the file is
    // untouched.
    const std::vector<uint8_t> before = ReadBytes(path_);
    ASSERT_GE(before.size(), auxfile::aux::kMinFileSize);
    ASSERT_LE(before.size(), auxfile::aux::kMaxFileSize);

    ASSERT_EQ(Index(), auxfile::AuxStatus::kOk);
    ASSERT_EQ(ReadAuxFile(aux_, file_), auxfile::AuxStatus::kOk);
    EXPECT_FALSE(file_.is_open());

    for (int k = 1; k <= auxfile::aux::kHelpTopics; ++k) {
        SCOPED_TRACE(k);
        const uint32_t start = aux_.help_start[k], length = aux_.help_length[k];
        EXPECT_GT(length, 0u);
        // A text lies strictly between two marks: the byte before its start and the byte just
        // after its last one are marks, and its length counts neither. A mark inside would mean
        // that two topics had been joined.
        EXPECT_EQ(before[start - 1], auxfile::aux::kHelpMark);
        EXPECT_EQ(before[start + length], auxfile::aux::kHelpMark);
        EXPECT_EQ(std::count(&before[start], &before[start + length], auxfile::aux::kHelpMark), 0);
    }
    EXPECT_EQ(aux_.colour_settings, screen::kDefaultColourSettings);
    EXPECT_EQ(aux_.baud_index, 4);
    EXPECT_EQ(aux_.com_port, 1);
    EXPECT_EQ(aux_.plc_address, 'A');
    // Reading changes nothing in the file.
    EXPECT_EQ(ReadBytes(path_), before);
}

TEST_F(AuxFileTest, BuiltFileTextsAndPicturesUnscramble) {
    UseBuiltFile();
    ASSERT_EQ(ReadAuxFile(aux_, file_), auxfile::AuxStatus::kOk);
    auto printable = [](char c) { return c >= 0x20 && c <= 0x7E; };
    ASSERT_EQ(aux_.conn_error_text.size(), auxfile::aux::kConnErrorLength);
    EXPECT_TRUE(std::all_of(aux_.conn_error_text.begin(), aux_.conn_error_text.end(), printable))
        << aux_.conn_error_text;
    ASSERT_EQ(aux_.notice_line.size(), auxfile::aux::kNoticeLength);
    EXPECT_TRUE(std::all_of(aux_.notice_line.begin(), aux_.notice_line.end(), printable));
    // The title screen draws an accent over character 25 and a ring around character 29.
    EXPECT_EQ(aux_.notice_line[25], 'c');
    EXPECT_EQ(aux_.notice_line[29], 'c');

    for (int i = 0; i < auxfile::aux::kPictureCount; ++i) {
        SCOPED_TRACE(i + auxfile::aux::kFirstPictureCode);
        const auxfile::PrinterPicture& p = aux_.printer_pictures[i];
        for (int line = 0; line < 3; ++line) {
            for (int c = 0; c < auxfile::aux::kPictureLineLength; ++c) {
                // The pitch is the distance between line starts, larger than the line length
                // because of the control bytes between the lines.
                const uint8_t b = p[line * auxfile::aux::kPictureLinePitch + c];
                EXPECT_TRUE((b >= 0x20 && b <= 0x7E) || b >= 0x80) << int(b);
            }
        }
        // Bytes 6..12 and 19..25 join the lines of a picture: a line feed moves down, then six
        // backspaces return over the six characters just printed, so the next line lands right
        // below.
        for (int gap : {6, 19}) {
            EXPECT_EQ(p[gap], 0x0A);
            EXPECT_TRUE(std::all_of(&p[gap + 1], &p[gap + 7], [](uint8_t b) { return b == 8; }));
        }
    }
    // The printer puts an element's address where its picture has "0000" on the top line.
    for (char code : {'0', '1', '<', 'D', '3', '5'}) {
        // The pictures are stored from kFirstPictureCode on, so that code is subtracted to get the
        // index.
        const auxfile::PrinterPicture& p =
            aux_.printer_pictures[code - auxfile::aux::kFirstPictureCode];
        EXPECT_EQ(std::string(&p[1], &p[5]), "0000") << code;
    }
    const auxfile::PrinterPicture& blank = aux_.printer_pictures[0];
    EXPECT_EQ(std::string(&blank[0], &blank[6]), "      ");
}

TEST_F(AuxFileTest, SizeMustLieWithinLimits) {
    // Both limits are themselves allowed. The marks are valid in all four cases, so only the size
    // can cause a refusal, and the file must be closed after a refusal too.
    const struct {
        uint32_t size;
        auxfile::AuxStatus status;
    } cases[] = {{11999, auxfile::AuxStatus::kBadSize},
                 {12000, auxfile::AuxStatus::kOk},
                 {30000, auxfile::AuxStatus::kOk},
                 {30001, auxfile::AuxStatus::kBadSize}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        UseFile(SyntheticFile(c.size, SevenMarksFrom(auxfile::aux::kTablesEnd)));
        EXPECT_EQ(Index(), c.status);
        EXPECT_FALSE(file_.is_open());
    }
}

TEST_F(AuxFileTest, SevenMarksAreNeededInTheHelpArea) {
    // The third case has seven marks in the file, but the first lies one byte before the searched
    // area, which leaves six that count. The fourth moves that mark to the area's first byte and
    // passes.
    const struct {
        const char* name;
        std::vector<uint32_t> marks;
        auxfile::AuxStatus status;
    } cases[] = {
        {"seven", SevenMarksFrom(auxfile::aux::kTablesEnd), auxfile::AuxStatus::kOk},
        {"six", {1728, 1738, 1748, 1758, 1768, 1778}, auxfile::AuxStatus::kHelpMarksMissing},
        {"one before the area",
         {kSearchStart - 1, 1738, 1748, 1758, 1768, 1778, 1788},
         auxfile::AuxStatus::kHelpMarksMissing},
        {"first at the area's start", SevenMarksFrom(kSearchStart), auxfile::AuxStatus::kOk},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UseFile(SyntheticFile(15000, c.marks));
        EXPECT_EQ(Index(), c.status);
    }
}

TEST_F(AuxFileTest, IndexGivesStartsAndLengthsAndTheAddress) {
    // Texts of 2, 0, 7, 4, 4 and 9 bytes; the address byte may itself be a '%'.
    std::vector<uint8_t> bytes =
        SyntheticFile(12000, {1728, 1731, 1732, 1740, 1745, 1750, 1760}, auxfile::aux::kHelpMark);
    // Seven characters fill the gap between the marks at 1732 and 1740 exactly, so a start or
    // length that is off by one would change the string read back.
    const char* third = "editor!";
    std::copy(third, third + 7, bytes.begin() + 1733);
    UseFile(bytes);
    ASSERT_EQ(Index(), auxfile::AuxStatus::kOk);
    // Slot 0 is unused, as topics count from 1. A start is its mark plus one and a length runs to
    // the next mark: 1728 gives start 1729 and 1731 - 1729 = 2, while the neighbouring marks 1731
    // and 1732 give an empty text at 1732.
    const std::array<uint16_t, 7> starts{0, 1729, 1732, 1733, 1741, 1746, 1751};
    const std::array<uint16_t, 7> lengths{0, 2, 0, 7, 4, 4, 9};
    EXPECT_EQ(aux_.help_start, starts);
    EXPECT_EQ(aux_.help_length, lengths);
    EXPECT_EQ(aux_.plc_address, auxfile::aux::kHelpMark);

    // Indexing leaves the file closed, so it is opened here for the help texts and stays open
    // through the reads until the explicit close.
    ASSERT_EQ(OpenAuxFile(aux_, file_), auxfile::AuxStatus::kOk);
    uint32_t length = 99;
    EXPECT_EQ(ReadHelpText(aux_, file_, 3, scratch_, &length), auxfile::AuxStatus::kOk);
    EXPECT_EQ(std::string(scratch_.begin(), scratch_.begin() + length), "editor!");
    // Three bytes cannot take the seven of topic 3; the read must fail and not hand back a
    // shortened text. Topic 7 fails because there are only six.
    std::vector<uint8_t> small(3);
    EXPECT_EQ(ReadHelpText(aux_, file_, 3, small, &length), auxfile::AuxStatus::kReadFailed);
    EXPECT_EQ(ReadHelpText(aux_, file_, 7, scratch_, &length), auxfile::AuxStatus::kReadFailed);
    EXPECT_EQ(auxfile::CloseAuxFile(file_), auxfile::AuxStatus::kOk);
}

TEST_F(AuxFileTest, MissingOrShortFileFails) {
    aux_.aux_path = dir_ / "nothing.h51";
    EXPECT_EQ(Index(), auxfile::AuxStatus::kOpenFailed);
    EXPECT_EQ(ReadAuxFile(aux_, file_), auxfile::AuxStatus::kOpenFailed);
    // With a user folder set, a write has somewhere to put a copy. Without a source file it must
    // still fail and leave no new file there.
    aux_.user_folder = dir_ / "config";
    EXPECT_NE(WriteBaudIndex(aux_, file_, 2), auxfile::AuxStatus::kOk);
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "config" / "plc.h51"));

    // A read of a file too short for its tables reports a failed read, not a bad size, and still
    // closes the file.
    UseFile(std::vector<uint8_t>(100, 0));
    EXPECT_EQ(ReadAuxFile(aux_, file_), auxfile::AuxStatus::kReadFailed);
    EXPECT_FALSE(file_.is_open());
}

TEST_F(AuxFileTest, FileFoundInTheStartDirectoryIsWrittenAfterADirectoryChange) {
    UseBuiltFile();
    const std::filesystem::path start = std::filesystem::current_path();
    std::filesystem::create_directory(dir_.path() / "elsewhere");
    std::filesystem::current_path(dir_.path());
    aux_.aux_path = "PLC.H51";  // found in the current directory, in any case
    // Both results are kept and checked only after the old directory is restored. A failing ASSERT
    // leaves the test at once and would otherwise strand the later tests in a temporary directory.
    const auxfile::AuxStatus indexed = Index();
    std::filesystem::current_path(dir_.path() / "elsewhere");
    // The relative name would now point into "elsewhere", so the write succeeds only if indexing
    // tied it to the place where the file was found.
    const auxfile::AuxStatus written = WriteComPort(aux_, file_, 2);
    std::filesystem::current_path(start);
    ASSERT_EQ(indexed, auxfile::AuxStatus::kOk);
    ASSERT_EQ(written, auxfile::AuxStatus::kOk);
    EXPECT_EQ(ReadBytes(path_)[auxfile::aux::kComPortOffset], 2);
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "elsewhere" / "plc.h51"));
}

TEST_F(AuxFileTest, OutOfRangeLinkBytesAreCorrectedInMemoryOnly) {
    // Baud indexes 0..6 and ports 1 and 2 are kept as they are; in the other cases the baud index
    // becomes 4 and the port 1. So 9 and 0 turn into 4 and 1, while 6 and 2 stay.
    const struct {
        uint8_t baud, port, want_baud, want_port;
    } cases[] = {{9, 0, 4, 1}, {7, 3, 4, 1}, {6, 2, 6, 2}, {0, 1, 0, 1}, {255, 255, 4, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.baud) << "," << int(c.port));
        std::vector<uint8_t> bytes = ReadBytes(aux_test::kBuiltAuxFile);
        bytes[auxfile::aux::kBaudOffset] = c.baud;
        bytes[auxfile::aux::kComPortOffset] = c.port;
        UseFile(bytes);
        ASSERT_EQ(ReadAuxFile(aux_, file_), auxfile::AuxStatus::kOk);
        EXPECT_EQ(aux_.baud_index, c.want_baud);
        EXPECT_EQ(aux_.com_port, c.want_port);
        EXPECT_EQ(ReadBytes(path_), bytes);
    }
}

TEST_F(AuxFileTest, EachWriterChangesOnlyItsBytes) {
    // Nine bytes, one for each of the file offsets 0..8; the baud index and the port follow at 9
    // and 10.
    const screen::ColourBlock colours{1, 2, 3, 4, 5, 6, 0, 0xFF, 0};
    const struct {
        const char* name;
        std::function<AuxStatus(AuxData&, pc::DosFile&)> write;
        std::function<bool(const auxfile::AuxData&)> kept;
        std::vector<int> offsets;  // negative: from the end
        std::vector<uint8_t> values;
    } cases[] = {
        {"colours",
         [&](auxfile::AuxData& a, pc::DosFile& f) { return WriteColourSettings(a, f, colours); },
         [&](const auxfile::AuxData& a) { return a.colour_settings == colours; },
         {0, 1, 2, 3, 4, 5, 6, 7, 8},
         {1, 2, 3, 4, 5, 6, 0, 0xFF, 0}},
        {"baud",
         [](auxfile::AuxData& a, pc::DosFile& f) { return WriteBaudIndex(a, f, 2); },
         [](const auxfile::AuxData& a) { return a.baud_index == 2; },
         {9},
         {2}},
        {"port",
         [](auxfile::AuxData& a, pc::DosFile& f) { return WriteComPort(a, f, 2); },
         [](const auxfile::AuxData& a) { return a.com_port == 2; },
         {10},
         {2}},
        {"address",
         [](auxfile::AuxData& a, pc::DosFile& f) { return WritePlcAddress(a, f, 'Z'); },
         [](const auxfile::AuxData& a) { return a.plc_address == 'Z'; },
         {-1},
         {'Z'}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh file for each case, so that the expected bytes differ from the built file in
        // this writer's bytes alone.
        UseBuiltFile();
        std::vector<uint8_t> want = ReadBytes(path_);
        for (size_t i = 0; i < c.offsets.size(); ++i) {
            const int at = c.offsets[i];
            // An offset of -1 becomes size - 1, the last byte, where the address is kept whatever
            // the file's length.
            want[at < 0 ? want.size() + at : at] = c.values[i];
        }
        ASSERT_EQ(c.write(aux_, file_), auxfile::AuxStatus::kOk);
        EXPECT_TRUE(c.kept(aux_));
        EXPECT_FALSE(file_.is_open());
        // The file can be written where it is, so the path must not have moved to a user copy.
        EXPECT_EQ(aux_.aux_path, path_);
        EXPECT_EQ(ReadBytes(path_), want);
    }
}

}  // namespace
}  // namespace auxfile
