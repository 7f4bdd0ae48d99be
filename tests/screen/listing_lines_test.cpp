// The line table of the listing window: line starts, the chunk boundary, the refusals, and
// reading a line back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "listing_test_fixture.h"
#include "screen/listing_window_lines.h"

namespace listing_test {
namespace {

using namespace screen;

std::span<const uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

std::vector<uint32_t> Starts(const ListingLineTable& t) {
    std::vector<uint32_t> starts;
    for (int k = 0; k <= t.lines(); ++k) starts.push_back(t.start(k));
    return starts;
}

TEST(ListingLineTable, EveryCrLfStartsALineWhereverTheChunksEnd) {
    struct Case {
        std::string bytes;
        std::vector<uint32_t> starts;
    };
    const Case cases[] = {
        {"", {0}},
        {"abc", {0}},  // no CR LF: no line
        {"ab\r\n", {0, 4}},
        {"ab\r\ncd", {0, 4}},           // a tail without CR LF is no line
        {"a\r\r\nb\n\r\n", {0, 4, 8}},  // CR CR LF ends a line; a lone LF does not
        {"a\rb\r\n", {0, 5}},           // neither does a lone CR
        {"\r\n\r\n\r\n", {0, 2, 4, 6}},
        {"\n\r\n\r", {0, 3}},
    };
    std::vector<uint8_t> storage(kLineTableBytes);
    for (const Case& c : cases) {
        for (size_t split = 0; split <= c.bytes.size(); ++split) {
            SCOPED_TRACE(testing::Message() << '"' << c.bytes << "\" split at " << split);
            ListingLineTable t(storage);
            ASSERT_TRUE(t.Scan(Bytes(c.bytes.substr(0, split))));
            ASSERT_TRUE(t.Scan(Bytes(c.bytes.substr(split))));
            EXPECT_EQ(Starts(t), c.starts);
        }
    }
}

TEST(ListingLineTable, ScanStopsAtTheLineAfterTheLimit) {
    std::vector<uint8_t> storage(kLineTableBytes);
    ListingLineTable t(storage);
    std::string lines;
    for (int i = 0; i < kMaxListingLines; ++i) lines += "\r\n";
    EXPECT_TRUE(t.Scan(Bytes(lines)));
    EXPECT_EQ(t.lines(), kMaxListingLines);
    EXPECT_TRUE(t.Scan(Bytes("x\r")));
    EXPECT_FALSE(t.Scan(Bytes("\n")));
    EXPECT_FALSE(t.Scan(Bytes("\r\n")));
    EXPECT_EQ(t.lines(), kMaxListingLines);
}

TEST(ListingLineTable, KeepsTheLongestLineWhereverTheChunksEnd) {
    // The tail after the last CR LF is no line, however long it is.
    const std::string bytes = "ab\r\n" + std::string(19, 'x') + "\r\nc\r\n" + std::string(40, 'y');
    std::vector<uint8_t> storage(kLineTableBytes);
    for (size_t split = 0; split <= bytes.size(); ++split) {
        SCOPED_TRACE(testing::Message() << "split at " << split);
        ListingLineTable t(storage);
        EXPECT_EQ(t.longest(), 0u);
        ASSERT_TRUE(t.Scan(Bytes(bytes.substr(0, split))));
        ASSERT_TRUE(t.Scan(Bytes(bytes.substr(split))));
        EXPECT_EQ(t.longest(), 21u);
        t.Reset();
        EXPECT_EQ(t.longest(), 0u);
    }
}

class ListingFileOpen : public ListingTest {
protected:
    ListingCheck Open(const std::string& bytes) {
        WriteFile("T.LST", bytes);
        return OpenListingFile(scr, "T.LST", listing);
    }
    OpenListing listing{st.screen_save_buffer};
};

TEST_F(ListingFileOpen, RefusesEmptyOverlongAndUnendedFiles) {
    struct Case {
        std::string bytes;
        ListingCheck check;
    };
    const std::string eighteen(18, 'x'), seventeen(17, 'x');
    std::string too_many, most;
    for (int i = 0; i < kMaxListingLines; ++i) most += "\r\n";
    too_many = most + "\r\n";
    const Case cases[] = {
        {"", ListingCheck::kEmpty},
        {"0000 END", ListingCheck::kNotListing},  // no CR LF at all
        {seventeen + "\r\n", ListingCheck::kListing},
        {seventeen + "\r\n" + eighteen + "\r\n", ListingCheck::kNotListing},
        {eighteen + "\r\n" + "0001 END\r\n", ListingCheck::kNotListing},
        {"0000 END\r\n" + eighteen, ListingCheck::kListing},  // the tail is no line
        {most, ListingCheck::kListing},
        {too_many, ListingCheck::kTooManyLines},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bytes.size() << " bytes");
        EXPECT_EQ(Open(c.bytes), c.check);
        // A refused file is closed again; an accepted one stays open for the window.
        EXPECT_EQ(listing.file.is_open(), c.check == ListingCheck::kListing);
        if (listing.file.is_open()) listing.file.close();
    }
    EXPECT_EQ(ListingCheckMessage(ListingCheck::kEmpty), "FAJL NULTE DU@INE !");
    EXPECT_EQ(ListingCheckMessage(ListingCheck::kTooManyLines), "FAJL IMA PREVI[E LINIJA !");
    EXPECT_EQ(ListingCheckMessage(ListingCheck::kNotListing),
              "FAJL NIJE PLC VORLAN LISTING FAJL !");
}

TEST_F(ListingFileOpen, ALineEndingAcrossTheFirstChunkStartsTheNextAt32769) {
    // 18-byte lines up to a last short line whose CR is the chunk's last byte.
    std::string exact;
    const std::string line = "0000 LD     0001\r\n";  // 18 bytes
    while (exact.size() + line.size() < kListingChunkSize) exact += line;
    const size_t rest = kListingChunkSize - exact.size();  // bytes up to the CR at 32767
    exact += std::string(rest - 1, 'z') + "\r\n" + "0000 END\r\n";
    ASSERT_EQ(exact[kListingChunkSize - 1], '\r');
    ASSERT_EQ(exact[kListingChunkSize], '\n');
    ASSERT_EQ(Open(exact), ListingCheck::kListing);
    const int n = listing.table.lines();
    EXPECT_EQ(listing.table.start(n - 1), kListingChunkSize + 1);
    EXPECT_EQ(ReadListingLine(scr, listing, n - 1), "0000 END");
    EXPECT_EQ(ReadListingLine(scr, listing, n - 2), std::string(rest - 1, 'z'));
}

TEST_F(ListingFileOpen, ALineIsReadUpToItsFirstCr) {
    ASSERT_EQ(Open("0000 LD  \r 0001\r\n0001 END\r\n"), ListingCheck::kListing);
    EXPECT_EQ(ReadListingLine(scr, listing, 0), "0000 LD  ");
    EXPECT_EQ(ReadListingLine(scr, listing, 1), "0001 END");
}

TEST_F(ListingFileOpen, AMissingFileEndsTheProgramWithTheDiskMessage) {
    try {
        OpenListingFile(scr, "NONE.LST", listing);
        FAIL() << "no fatal end";
    } catch (const FatalEnd& end) {
        EXPECT_EQ(end.message, "GRESKA NA DISKU ILI DISK PUN");
    }
}

}  // namespace
}  // namespace listing_test
