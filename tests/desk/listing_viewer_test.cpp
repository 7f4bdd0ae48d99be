// The listing viewer: which files it lists and in what order, the selection and its keys, the
// opening of a file with its summary and refusals, and the time texts.
#include "desk/listing/listing_viewer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "screen/listing_test_fixture.h"
#include "screen/listing_viewer_files.h"
#include "support/temp_dir.h"

namespace listing_test {
namespace {

using namespace screen;
using screen_test::kEnter;
using screen_test::kEsc;
using screen_test::Key;

// Most tests here write files, queue the keys, run the viewer to its end and then judge the texts,
// palette entries and sounds it left behind. Files and keys have to be in place before the call,
// because it returns only when the viewer ends; the throb test queues its Esc from inside a
// keyboard look instead. RowDraws turns the recorded texts back into list rows by these x
// positions and the 16-pixel grid below kListTop, so that tests compare rows and colours. The menu
// test runs the built program and reads its log, and the last test calls the time formatter
// directly.
constexpr int kLstNameX = 46, kLtNameX = 346, kListTop = 62;

struct RowDraw {
    int side;  // 0 the .LST list, 1 the .L$T list
    int row;   // visible row 1..22
    std::string name;
    int colour;
    bool operator==(const RowDraw&) const = default;
};

std::string Repeated(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Pads to the eight characters in which names are drawn. The name must not be longer than eight,
// or the unsigned subtraction wraps round to a huge length.
std::string Name8(const std::string& name) { return name + std::string(8 - name.size(), ' '); }

class ListingViewerTest : public ListingTest {
protected:
    // The keys are queued before the viewer starts, so the list has to end with one that leaves
    // it.
    desk::ViewerEnd View(std::initializer_list<Key> typed) {
        Type(typed);
        return desk::ViewListings(scr, keys, sounds);
    }

    // The name texts of list rows among the texts from..to-1.
    std::vector<RowDraw> RowDraws(size_t from = 0, size_t to = SIZE_MAX) const {
        std::vector<RowDraw> rows;
        // The end is cut to the number of texts, which lets the default SIZE_MAX mean "to the last
        // one".
        for (size_t i = from; i < std::min(to, ports.texts.size()); ++i) {
            const auto& t = ports.texts[i];
            if (t.x != kLstNameX && t.x != kLtNameX) continue;
            // Keeps texts that are exactly eight bytes long and lie on the row grid: y 78 is (78 -
            // 62) / 16 = row 1. Other texts at the same x, such as a heading of another length,
            // drop out here.
            if (t.bytes.size() != 8 || (t.y - kListTop) % 16 != 0) continue;
            rows.push_back({t.x == kLtNameX, (t.y - kListTop) / 16, t.bytes, t.colour});
        }
        return rows;
    }

    // Files A, B, C, ... of one extension, each a minute newer than the one before.
    void WriteListings(const std::string& ext, int n, time_t first = LocalTime(1994, 3, 7, 9, 0)) {
        for (int i = 0; i < n; ++i) {
            // Index 0 gives A and 25 gives Z; from 26 on a second letter keeps the names distinct,
            // so 26 gives AB.
            std::string name(1, static_cast<char>('A' + i % 26));
            if (i >= 26) name += static_cast<char>('A' + i / 26);
            // The minute between files fixes their order in a list sorted by time, so row numbers
            // can be worked out from the letters.
            WriteFile(name + ext, "0000 END\r\n", first + 60 * i);
        }
    }
};

TEST_F(ListingViewerTest, WithoutListingsAnErrorBoxCoversTheMenuAndGoesAway) {
    // A file of another extension, so the folder is not empty and yet has nothing to list.
    WriteFile("A.sav", "x");
    // Paints the area under the box in one colour. The loops below sample it in steps of seven
    // pixels and must find that colour again once the key has closed the box.
    Paint(32, 317, 249, 430, 5);
    EXPECT_EQ(View({Key{0, 'x'}}), desk::ViewerEnd::kMenuKept);
    EXPECT_TRUE(Drawn("NEMA LST/L$T FAJLOVA"));
    EXPECT_TRUE(Drawn("U OVOM DIREKTORIJUMU"));
    EXPECT_FALSE(ports.sounds.empty());
    for (int y = 317; y <= 430; y += 7) {
        for (int x = 32; x <= 249; x += 7) ASSERT_EQ(pc.vga.pixel(x, y), 5) << x << "," << y;
    }
    EXPECT_EQ(st.text_origin.y, 306);
}

TEST_F(ListingViewerTest, OnlyCreatorListingsMakeTheirListActiveAndLeftRightDoNothing) {
    WriteListings(".L$T", 2);
    EXPECT_EQ(View({kLeft, kRight, kLeft, kEsc}), desk::ViewerEnd::kMenuCleared);
    EXPECT_FALSE(Drawn("LST fajlovi"));
    EXPECT_TRUE(Drawn("L$T fajlovi"));
    // Colour 14 marks the selected row and 13 the others. A switch to the missing .LST list, or a
    // repeated draw, would add entries and break the comparison.
    const std::vector<RowDraw> expected = {{1, 1, Name8("A"), 14}, {1, 2, Name8("B"), 13}};
    EXPECT_EQ(RowDraws(), expected);                               // nothing redrawn by the keys
    EXPECT_EQ(pc.vga.dac[14], (std::array<uint8_t, 3>{0, 0, 0}));  // Esc blackens the palette
}

TEST_F(ListingViewerTest, ListsAreSortedOldestFirstWithTheirTimes) {
    // The order of writing, the order of the alphabet and the order of the times all differ, so
    // NINE, TEN, ELEVEN can only come from the times. The lower-case name also has to be shown in
    // capitals.
    WriteFile("TEN.LST", "0000 END\r\n", LocalTime(1994, 3, 7, 10, 0));
    WriteFile("NINE.LST", "0000 END\r\n", LocalTime(1994, 3, 7, 9, 0));
    WriteFile("eleven.lst", "0000 END\r\n", LocalTime(1994, 3, 7, 11, 0));
    View({kEsc});
    const std::vector<RowDraw> expected = {
        {0, 1, Name8("NINE"), 14}, {0, 2, Name8("TEN"), 13}, {0, 3, Name8("ELEVEN"), 13}};
    EXPECT_EQ(RowDraws(), expected);
    const auto nine = TextsWith("09:00, 07.03.1994.");
    // The size is asserted first because the next lines index the first match.
    ASSERT_EQ(nine.size(), 1u);
    EXPECT_EQ(nine[0].x, 136);
    EXPECT_EQ(nine[0].y, kListTop + 16);
    EXPECT_FALSE(Drawn("L$T fajlovi"));
}

TEST_F(ListingViewerTest, NamesDosCouldNotHoldAreLeftOut) {
    WriteListings(".LST", 1);
    // Each entry breaks one condition: a base name of more than eight characters, a space in the
    // name, an empty base name, and a directory with a listing's extension. A alone may remain.
    WriteFile("TOOLONGNAME.LST", "0000 END\r\n");
    WriteFile("TWO WORD.LST", "0000 END\r\n");
    WriteFile(".LST", "0000 END\r\n");
    std::filesystem::create_directory("DIR.LST");
    View({kEsc});
    const std::vector<RowDraw> expected = {{0, 1, Name8("A"), 14}};
    EXPECT_EQ(RowDraws(), expected);
}

TEST_F(ListingViewerTest, TheSelectionScrollsALongListByOneRow) {
    // One more file than the 22 visible rows, so the last one, W, can be reached only by
    // scrolling.
    WriteListings(".LST", 23);
    std::vector<Key> typed(22, kDown);  // to row 22, then one more: the scroll
    typed.push_back(kDown);             // at the list's end
    typed.insert(typed.end(), 22, kUp);
    typed.push_back(kEsc);
    TypeTracked(typed);
    desk::ViewListings(scr, keys, sounds);

    // Texts before the first key mark belong to the first painting of the list, which must stop at
    // V in row 22.
    const auto shown = RowDraws(0, key_marks[0]);
    ASSERT_EQ(shown.size(), 22u);
    EXPECT_EQ(shown.back(), (RowDraw{0, 22, Name8("V"), 13}));
    const auto of_key = [&](size_t i) {
        auto [from, to] = TextsOfKey(i);
        return RowDraws(from, to);
    };
    // Key 21 is the 22nd Down. V is redrawn unselected in row 22 and W then takes that same row,
    // which shows that the list moved up by one; the other names move without being drawn again.
    EXPECT_EQ(of_key(21), (std::vector<RowDraw>{{0, 22, Name8("V"), 13}, {0, 22, Name8("W"), 14}}));
    EXPECT_TRUE(of_key(22).empty());
    // The first Up moves the selection inside the window, from row 22 to 21, with no scroll.
    EXPECT_EQ(of_key(23), (std::vector<RowDraw>{{0, 22, Name8("W"), 13}, {0, 21, Name8("V"), 14}}));
    // Key 44 is the 22nd Up: B is at the top in row 1, and A scrolls in above it into the same
    // row.
    EXPECT_EQ(of_key(44), (std::vector<RowDraw>{{0, 1, Name8("B"), 13}, {0, 1, Name8("A"), 14}}));
}

TEST_F(ListingViewerTest, SwitchingToAShorterListKeepsTheSelectionOnIt) {
    WriteListings(".LST", 3);
    WriteListings(".L$T", 5);
    // Right enters the longer list at row 1, four Downs reach E in row 5, and Left, which is key
    // 5, returns to a list of three.
    TypeTracked({kRight, kDown, kDown, kDown, kDown, kLeft, kEsc});
    desk::ViewListings(scr, keys, sounds);
    EXPECT_EQ(RowDraws(0, key_marks[0])[0], (RowDraw{0, 1, Name8("A"), 14}));
    auto [from, to] = TextsOfKey(0);
    EXPECT_EQ(RowDraws(from, to),
              (std::vector<RowDraw>{{0, 1, Name8("A"), 13}, {1, 1, Name8("A"), 14}}));
    std::tie(from, to) = TextsOfKey(5);
    // Row 5 does not exist in the shorter list, so the selection is pulled back to its last row,
    // 3.
    EXPECT_EQ(RowDraws(from, to),
              (std::vector<RowDraw>{{1, 5, Name8("E"), 13}, {0, 3, Name8("C"), 14}}));
}

TEST_F(ListingViewerTest, EnterShowsTheSummaryAndTheLinesOfTheChosenFile) {
    WriteListings(".LST", 1);
    // B is newer than A and therefore second, which is why one Down selects it. Its 30 lines of
    // ten characters plus CR LF make the 360 bytes expected in the summary.
    WriteFile("B.LST", NumberedListing(30), LocalTime(1994, 3, 7, 14, 5));
    View({kDown, kEnter, kEsc});
    EXPECT_EQ(st.name_text, "B.LST");
    for (const char* s :
         {"kreiran u:", "14:05, 07.03.1994.", "du`ina u bajtovima:", "360", "broj linija:", "30",
          "komande:", "\x18 Home PgUp", "\x19 End  PgDn  ESC"}) {
        EXPECT_TRUE(Drawn(s)) << s;
    }
    EXPECT_TRUE(Drawn("0022 L0022"));  // the last of the window's 23 lines
    EXPECT_FALSE(Drawn("0023 L0023"));
    // The single Esc after Enter leaves the viewer from the open file itself, and the palette is
    // black afterwards.
    EXPECT_EQ(pc.vga.dac[9], (std::array<uint8_t, 3>{0, 0, 0}));
}

TEST_F(ListingViewerTest, FilesThatAreNoListingsAreRefusedWithTheirMessage) {
    struct Case {
        std::string bytes, message;
    };
    // In order: an empty file, a line that is not the END line, an END without its line break, and
    // too many lines. The last holds nothing but line breaks and still gets the line message, so
    // the count is judged before the contents.
    const Case cases[] = {
        {"", "FAJL NULTE DU@INE !"},
        {"0000 LD      0001 X\r\n", "FAJL NIJE PLC VORLAN LISTING FAJL !"},
        {"0000 END", "FAJL NIJE PLC VORLAN LISTING FAJL !"},
        {Repeated("\r\n", 16378), "FAJL IMA PREVI[E LINIJA !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        WriteFile("BAD.LST", c.bytes);
        // The ports collect over the whole test, so the texts and sounds of the case before are
        // dropped first.
        ports.texts.clear();
        ports.sounds.clear();
        View({kEnter, Key{0, 'x'}});
        const auto shown = TextsWith(c.message);
        ASSERT_EQ(shown.size(), 3u);
        // Centres the message on x 322 at nine pixels a character. The product is halved as an
        // integer: 19 characters give 171 / 2 = 85, so x is 237.
        EXPECT_EQ(shown[2].x, 322 - 9 * static_cast<int>(c.message.size()) / 2);
        EXPECT_EQ(shown[2].y, 208 + 16);
        EXPECT_FALSE(ports.sounds.empty());
        EXPECT_FALSE(Drawn("kreiran u:"));
    }
}

TEST_F(ListingViewerTest, MoreThan1000ListingsOfOneKindEndTheProgram) {
    // One file over the limit. The files are empty, so it is their number and not their contents
    // that ends the program.
    for (int i = 0; i < 1001; ++i) WriteFile("F" + std::to_string(i) + ".L$T", "");
    try {
        View({kEsc});
        FAIL() << "no fatal end";
    } catch (const FatalEnd& end) {
        EXPECT_EQ(end.message, "Maksimum od 1000 fajlova istog tipa po direktorijumu je predjen !");
    }
}

TEST_F(ListingViewerTest, TheSelectionThrobsBetween45And63WhileNoKeyIsPressed) {
    WriteListings(".LST", 1);
    std::vector<std::array<uint8_t, 3>> seen;
    // Runs at each look at the keyboard and notes colour 14 as it then stands; the 23rd look
    // queues the Esc that lets the call below return.
    ports.on_look = [&] {
        seen.push_back(pc.vga.dac[14]);
        if (seen.size() == 23) ports.queue.push_back(kEsc);
    };
    desk::ViewListings(scr, keys, sounds);
    std::vector<int> red;
    // The first sample is skipped, as it was taken before the throb had set the colour.
    for (size_t i = 1; i < 23; ++i) {
        EXPECT_EQ(seen[i][0], seen[i][1]);
        EXPECT_EQ(seen[i][2], 47);
        red.push_back(seen[i][0]);
    }
    // Red falls from 63 to 45 in steps of two and climbs back. The low end appears once, while 63
    // appears twice in a row at the upper turn.
    const std::vector<int> expected = {63, 61, 59, 57, 55, 53, 51, 49, 47, 45, 47,
                                       49, 51, 53, 55, 57, 59, 61, 63, 63, 61, 59};
    EXPECT_EQ(red, expected);
}

// The built program: 'l' in the first column of the main menu, and what the menu does after.
TEST(ViewerFromTheMenu, TheErrorBoxKeepsTheMenuAndTheListsRedrawIt) {
    const std::string plcdesk = std::string(PLCDESK_BIN_DIR) + "/plcdesk";
    ASSERT_TRUE(std::filesystem::exists(plcdesk)) << "build the plcdesk target";
    struct Case {
        const char* what;
        bool with_listing;
        const char* keys;
        bool lists_shown;
        int menus_drawn;
    };
    // The box leaves the menu standing, so it is drawn once; leaving the lists draws it a second
    // time, and the second Esc then ends the program. In the second column l does nothing, so
    // neither lists nor box appear.
    const Case cases[] = {
        {"no listings", false, "l x Esc", false, 1},
        {"a listing", true, "l Esc Esc", true, 2},
        {"second column", true, "Right l Esc", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const plc_test::TempDir temp;  // a folder of its own, so that runs side by side never meet
        const std::filesystem::path& dir = temp.path();
        if (c.with_listing) std::ofstream(dir / "ONE.LST") << "0000 END\r\n";
        // The temporary stream closes at the end of the statement, so the script is complete on
        // disk before the program starts.
        std::ofstream(dir / "keys.txt") << c.keys;
        const std::string command = "cd " + dir.string() +
                                    " && PLCDESK_HOST=headless PLCDESK_KEYS=keys.txt "
                                    "PLCDESK_LOG=log.txt " +
                                    plcdesk + " /FAST >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0);
        std::ifstream log(dir / "log.txt");
        int menus = 0;
        bool lists = false, box = false;
        for (std::string line; std::getline(log, line);) {
            // The title OSTALO stands for one drawing of the menu; the search result adds 0 or 1.
            menus += line.find("\"OSTALO\"") != std::string::npos;
            lists |= line.find("\"LST fajlovi\"") != std::string::npos;
            box |= line.find("\"NEMA LST/L$T FAJLOVA\"") != std::string::npos;
        }
        EXPECT_EQ(lists, c.lists_shown);
        EXPECT_EQ(box, !c.with_listing);
        EXPECT_EQ(menus, c.menus_drawn);
    }
}

TEST(FormatFileTime, WritesHourMinuteDayMonthAndTheWholeYear) {
    struct Case {
        unsigned year, month, day, hour, minute;
        const char* text;
    };
    const Case cases[] = {
        {1994, 3, 7, 14, 5, "14:05, 07.03.1994."},
        {1980, 1, 1, 0, 0, "00:00, 01.01.1980."},
        {2107, 12, 31, 23, 59, "23:59, 31.12.2107."},
    };
    for (const Case& c : cases) {
        // Builds the packed DOS form: year from 1980 in the top seven bits, then month, day, hour
        // and minute. The low five bits are seconds in units of two, so 7 is 14 seconds, which the
        // text must leave out. The year 2107 is 1980 + 127, the largest that fits.
        const uint32_t packed =
            (c.year - 1980) << 25 | c.month << 21 | c.day << 16 | c.hour << 11 | c.minute << 5 | 7;
        EXPECT_EQ(FormatFileTime(packed), c.text);
    }
}

}  // namespace
}  // namespace listing_test
