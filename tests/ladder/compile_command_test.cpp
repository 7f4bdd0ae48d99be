// The editor's compile command: the files it leaves, the listing question and window, the
// warning about repeated outputs, and the error report with its choice of cursor.
#include "ladder/compile_command.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "compiler/compile_fixture.h"
#include "compiler/compile_messages.h"
#include "diagram/diagram_file.h"
#include "ladder/cursor_moves.h"
#include "ladder/duplicate_output_warning.h"
#include "ladder/editor_context.h"
#include "platform/disk_error.h"
#include "platform/dos_file.h"
#include "screen/key_codes.h"
#include "screen/screen_machine.h"

namespace compiler_test {
namespace {

using namespace compiler;
using namespace plc;
using namespace ladder;
using screen_test::Char;
using screen_test::Key;
namespace fs = std::filesystem;

// Carries the message out of the fatal exit handler. Throwing stops the command at that point, as
// ending the program would, but lets the test go on and look at the files.
struct FatalEnd {
    std::string message;
};

class CompileCommandTest : public screen_test::ScreenTest {
protected:
    CompileCommandTest() {
        st.fatal_exit = [](const std::string& m) { throw FatalEnd{m}; };
        st.fade_pending = 0;
    }

    // Runs the command on d with the given keys and returns its result. The name is padded with
    // blanks to eight characters, while the files are called TEST.cod and TEST.LST without them.
    // The view callbacks only count or record their calls, except the one that shows a row.
    CompileResult Run(diagram::Diagram& d, std::initializer_list<Key> typed) {
        d.edit.diagram_name = "TEST    ";
        Type(typed);
        ladder::CompileCommandContext ctx{
            scr,
            keys,
            sounds,
            d,
            *compiler,
            kConnError,
            CompileEditorView{[this] { ++hidden; },
                              [this, &d](int row) {
                                  shown_rows.push_back(row);
                                  // A temporary editor over the same diagram, so that ShowRow()
                                  // moves the real cursor and view in d.edit, which the error
                                  // tests then check.
                                  ladder::Editor ed{scr, keys,      sounds, file,
                                                    d,   sav_table, loop,   start_name};
                                  ladder::ShowRow(ed, row);
                              },
                              [this] { ++redrawn; }}};
        return RunCompileCommand(ctx);
    }

    TempFolder folder;
    pc::DosFile file;
    diagram::SavTable sav_table;
    ladder::EditorLoopState loop;
    std::string start_name;
    std::unique_ptr<CompilerState> compiler = std::make_unique<CompilerState>();
    int hidden = 0, redrawn = 0;
    std::vector<int> shown_rows;
};

// Relay i counted from 0100, as the four octal digits of its text.
std::string Relay(int i) {
    char text[16];
    // Octal: relay 0 is "0100", and relay 20 is 64 + 20 = 84, written "0124".
    std::snprintf(text, sizeof text, "%04o", 0100 + i);
    return text;
}

// The returned diagram belongs to the sketch, so s has to outlive every use of it. It has two
// rungs: a coil fed by two contacts in series, and a timer fed by one.
diagram::Diagram& TwoRungs(Sketch& s) {
    return s.Row(0, "1:0001 0:0002 > <:0100").Row(1, "1:0003 > <:tm05/_0050_").diagram();
}

TEST_F(CompileCommandTest, ACorrectDiagramGivesTheFilesOfACompileAndAsksAboutTheListing) {
    Sketch expected_sketch;
    // Compiled directly, without the command, to give the code and listing that the command's
    // files must match byte for byte.
    const Compiled expected = CompileSketch(TwoRungs(expected_sketch));
    ASSERT_TRUE(expected.result.ok());

    // The first key after the compile is the answer: nothing is taken as type-ahead. Keys
    // other than the four answers are ignored.
    const std::vector<std::vector<Key>> answers = {
        {Char('n')}, {screen_test::kEsc}, {Char('x'), Char('N')}};
    for (const auto& typed : answers) {
        SCOPED_TRACE(typed.size());
        ports.texts.clear();
        Sketch s;
        hidden = redrawn = 0;
        for (const Key& k : typed) ports.queue.push_back(k);
        // Dirties the message area, so that the dark pixel checked below shows a real clearing and
        // not an area that was never drawn on.
        Paint(1, 440, 238, 479, 5);  // an earlier message
        const CompileResult result = Run(TwoRungs(s), {});
        EXPECT_TRUE(result.ok());
        EXPECT_EQ(pc.vga.pixel(220, 445), 0);  // the message area was cleared first
        EXPECT_EQ(ReadFileBytes("TEST.cod"), expected.code);
        const std::vector<uint8_t> listing = ReadFileBytes("TEST.LST");
        EXPECT_EQ(std::string(listing.begin(), listing.end()), expected.listing);

        const auto compiling = TextsWith(ladder::kCompilingText);
        ASSERT_EQ(compiling.size(), 1u);
        EXPECT_EQ(compiling[0].y, 448);
        const auto name = TextsWith("TEST    ");
        ASSERT_EQ(name.size(), 1u);
        EXPECT_EQ(name[0].x, 12);
        EXPECT_EQ(name[0].y, 464);
        const auto question = TextsWith(ladder::kCompiledQuestion);
        ASSERT_EQ(question.size(), 1u);
        // The question is 39 characters of 16 pixels at size 2, so it starts at 319 - 312 = 7.
        EXPECT_EQ(question[0].x, 319 - 16 * 39 / 2);  // centred, size 2
        EXPECT_TRUE(Drawn("\xEF"));
        EXPECT_FALSE(Drawn("0000 LD      0001"));  // no window
        EXPECT_EQ(hidden, 1);
        EXPECT_EQ(redrawn, 1);
        // The ignored 'x' has to be taken from the queue too, not left for the editor to read as a
        // command.
        EXPECT_TRUE(ports.queue.empty());
    }
}

TEST_F(CompileCommandTest, TheWindowShowsTheNewListingAndTheDiagramIsLeftAsItWas) {
    for (const Key& answer : {Char('d'), screen_test::kEnter}) {
        ports.texts.clear();
        Sketch s;
        diagram::Diagram& d = TwoRungs(s);
        d.edit.view_top = 0;
        d.edit.cursor_row = 1;
        d.edit.cursor_col = 5;
        // A copy, as the command works on d itself; cells, operands and texts are compared with it
        // at the end.
        const diagram::LadderGrid before = d.grid;
        // The first key opens the window and Esc closes it. Without the Esc the window would have
        // no key to end on.
        ASSERT_TRUE(Run(d, {answer, screen_test::kEsc}).ok());
        const char* lines[] = {"0000 LD      0001", "0001 AND NOT 0002", "0002 OUT     0100",
                               "0003 LD      0003", "0004 TIM05   0050", "0005 END"};
        for (int k = 0; k < 6; ++k) {
            const auto drawn = TextsWith(lines[k]);
            ASSERT_EQ(drawn.size(), 2u) << lines[k];  // the shadow, then the line
            EXPECT_EQ(drawn[1].x, 222 + 21);
            // The first line is at 34 + 32 = 66 and the others follow 16 pixels apart, so the
            // sixth is at 146.
            EXPECT_EQ(drawn[1].y, 34 + 32 + 16 * k);
        }
        EXPECT_EQ(TextsWith("TEST.LST").size(), 3u);  // the window's title
        EXPECT_TRUE(d.grid.cells == before.cells && d.grid.operands == before.operands &&
                    d.grid.texts == before.texts);
        EXPECT_EQ(d.edit.cursor_row, 1);
        EXPECT_EQ(d.edit.cursor_col, 5);
        EXPECT_TRUE(FileExists("TEST.cod"));
        EXPECT_TRUE(FileExists("TEST.LST"));
        // Enter gives one redraw more than 'd': 2 against 1.
        EXPECT_EQ(redrawn, 1 + (answer.ch == 0x0D));
    }
}

// The count is of different texts that repeat, not of rows: three uses of 0100 count once, with
// only the first row marked kFirst. Coils and the upper halves of blocks are compared with one
// another by text alone, so a coil and a latch on hr05 clash. Lower halves, comment cells and rows
// after the last used one take no part.
TEST(DuplicateOutputs, RepeatedOutputTextsAreMarkedOnceEach) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, std::string>> rows;
        int last_used_row;
        int count;
        std::vector<int> firsts;
    };
    const Case cases[] = {
        {"two coils", {{0, "<:0100"}, {3, "<:0100"}}, 3, 1, {0}},
        {"two pairs", {{0, "<:0100"}, {1, "<:0101"}, {2, "<:0100"}, {3, "<:0101"}}, 3, 2, {0, 1}},
        {"three times", {{0, "<:0100"}, {1, "D:0100"}, {2, "<:0100"}}, 2, 1, {0}},
        {"coil and latch", {{0, "<:hr05"}, {1, "3:hr05"}, {2, "4"}}, 2, 1, {0}},
        {"lower halves", {{0, "4:0100"}, {1, "<:0100"}, {2, "6:0100"}}, 2, 0, {}},
        {"comment cells", {{0, "#:0100"}, {1, "<:0100"}}, 1, 0, {}},
        {"beyond the last row", {{0, "<:0100"}, {5, "<:0100"}}, 4, 0, {}},
        {"all different", {{0, "<:0100"}, {1, "<:0101"}, {2, "<:tm01"}}, 2, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sketch s;
        // The "> " carries the wire on to the output column, so the cell lands where outputs are
        // looked for.
        for (const auto& [row, cell] : c.rows) s.Row(row, "> " + cell);
        DuplicateOutputs d;
        EXPECT_EQ(FindDuplicateOutputs(s.diagram().grid, c.last_used_row, d), c.count);
        std::vector<int> firsts;
        for (int r = 0; r < diagram::kRows; ++r) {
            if (d.marks[r] == DuplicateMark::kFirst) firsts.push_back(r);
        }
        EXPECT_EQ(firsts, c.firsts);
    }
}

TEST(DuplicateOutputs, TheCountStopsAt20) {
    Sketch s;
    for (int i = 0; i < 25; ++i) {
        const std::string text = Relay(i);
        // Puts each pair on neighbouring rows, 2i and 2i + 1, so 25 pairs fill rows 0 to 49, which
        // is why 49 is passed as the last used row.
        s.Row(2 * i, "> <:" + text).Row(2 * i + 1, "> <:" + text);
    }
    DuplicateOutputs d;
    // Only the returned number is capped. All 25 first rows are still marked, so the marks and not
    // the count tell how many texts repeat.
    EXPECT_EQ(FindDuplicateOutputs(s.diagram().grid, 49, d), 20);
    EXPECT_EQ(std::count(d.marks.begin(), d.marks.end(), DuplicateMark::kFirst), 25);
}

TEST_F(CompileCommandTest, RepeatedOutputsAreListedUnderTheQuestion) {
    struct Case {
        int pairs;
        std::string ending;
    };
    // The ending follows the warning text without a gap: one output takes the singular, and from
    // two on the added "I" makes the plural. With 21 pairs the list is also one longer than a
    // column holds.
    for (const Case& c : {Case{1, " IZLAZ:"}, Case{2, "I IZLAZI:"}, Case{21, "I IZLAZI:"}}) {
        SCOPED_TRACE(c.pairs);
        ports.texts.clear();
        Sketch s;
        for (int i = 0; i < c.pairs; ++i) {
            const std::string text = Relay(i);
            // The second uses come after all the first ones: with 21 pairs, relay i is on rows i
            // and 21 + i. The order of the list thus follows the first uses.
            s.Row(i, "1:0001 > <:" + text).Row(c.pairs + i, "1:0002 > <:" + text);
        }
        ASSERT_TRUE(Run(s.diagram(), {Char('n')}).ok());
        const auto warning = TextsWith(std::string(kDuplicateWarning) + c.ending);
        ASSERT_EQ(warning.size(), 1u);
        EXPECT_EQ(warning[0].y, 40);
        EXPECT_EQ(warning[0].colour, 15);
        const auto first = TextsWith("0100");
        // Exactly one, although the output stands on two rows: a repeated text is listed once.
        ASSERT_EQ(first.size(), 1u);
        EXPECT_EQ(first[0].x, 15);
        EXPECT_EQ(first[0].y, 68);
        if (c.pairs > 20) {
            const auto twenty_first = TextsWith(Relay(20));
            ASSERT_EQ(twenty_first.size(), 1u);
            // Twenty entries fill the first column. The next one, "0124", starts another column 64
            // pixels to the right, back at the top height of 68.
            EXPECT_EQ(twenty_first[0].x, 15 + 64);
            EXPECT_EQ(twenty_first[0].y, 68);
        }
        EXPECT_TRUE(Drawn(ladder::kCompiledQuestion));
    }
}

// Enter and '1' go to the failing row, '0' and Esc leave the cursor alone, and other keys are
// skipped until one of these comes. After a move, view_top + cursor_row is the failing row: 7 + 3
// = 10 and 392 + 6 = 398. An empty diagram has no failing block, and its error leads to row 0.
TEST_F(CompileCommandTest, AnErrorIsShownAndTheChoiceMovesTheCursorOrNot) {
    struct Case {
        const char* what;
        int row;  // the failing block's row, -1: an empty diagram
        std::vector<Key> typed;
        std::string message;
        std::vector<int> shown_rows;
        int view_top, cursor_row;  // afterwards; before, 0 and 5
    };
    const Case cases[] = {
        {"empty, 1", -1, {Char('1')}, "prazan fajl", {0}, 0, 0},
        {"block, Enter", 10, {screen_test::kEnter}, "nedostaju releji", {10}, 7, 3},
        {"last rows, 1", 398, {Char('1')}, "nedostaju releji", {398}, 392, 6},
        {"block, other keys then 0",
         10,
         {Char('x'), Char('2'), Char('0')},
         "nedostaju releji",
         {},
         0,
         5},
        {"block, Esc", 10, {screen_test::kEsc}, "nedostaju releji", {}, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ports.texts.clear();
        shown_rows.clear();
        redrawn = 0;
        Sketch s;
        // A coil wired straight to the rail with no contact before it, which the compiler reports
        // as missing relays.
        if (c.row >= 0) s.Row(c.row, "> <:0100");
        diagram::Diagram& d = s.diagram();
        d.edit.cursor_col = 7;
        d.edit.cursor_row = 5;
        for (const Key& k : c.typed) ports.queue.push_back(k);
        const CompileResult result = Run(d, {});
        EXPECT_EQ(result.message, c.message);
        EXPECT_TRUE(ports.queue.empty());
        const auto shown = TextsWith(ladder::kCompileErrorPrefix + c.message);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].x, 32);
        EXPECT_EQ(shown[0].y, 32);
        EXPECT_EQ(shown[0].colour, 15);
        EXPECT_EQ(TextsWith(ladder::kKeepCursorChoice)[0].y, 96);
        EXPECT_EQ(TextsWith(ladder::kErrorRowChoice)[0].y, 128);
        EXPECT_EQ(shown_rows, c.shown_rows);
        // Going to the row also puts the cursor in column 1, the first after the rail; otherwise
        // it keeps its 7.
        EXPECT_EQ(d.edit.cursor_col, c.shown_rows.empty() ? 7 : 1);
        EXPECT_EQ(d.edit.view_top, c.view_top);
        EXPECT_EQ(d.edit.cursor_row, c.cursor_row);
        EXPECT_EQ(redrawn, 1);
        // A failed compile leaves neither file behind, not even an empty one.
        EXPECT_FALSE(FileExists("TEST.cod"));
        EXPECT_FALSE(FileExists("TEST.LST"));
    }
}

TEST_F(CompileCommandTest, BridgedSeriesContactsAreAShortCircuitOfTheirBlock) {
    Sketch s;
    // The wire on row 11 joins the points before the first contact and after the second, so
    // current can pass round both. The message names the first of them, 0001, and the cursor goes
    // to the block's row.
    s.Row(10, "y 1:0001 1:0002 y > <:0100").Row(11, "O - - Q");
    diagram::Diagram& d = s.diagram();
    ports.queue.push_back(Char('1'));
    const CompileResult result = Run(d, {});
    EXPECT_EQ(result.message, "kratko spojen element 0001");
    EXPECT_EQ(TextsWith(ladder::kCompileErrorPrefix + result.message).size(), 1u);
    EXPECT_EQ(shown_rows, std::vector<int>{10});
}

TEST_F(CompileCommandTest, ADiskErrorWaitsForAnyKeyWithoutTheCursorChoice) {
    // /dev/full is a Linux device that accepts being opened but fails each write as if the disk
    // were full. Systems without it skip the test.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    // The files are written under a pending name first, so a link at that name sends the listing's
    // data to the full device and makes the write fail, not the creation.
    fs::create_symlink("/dev/full", pc::PendingName("TEST.LST"));
    Sketch s;
    const CompileResult result = Run(TwoRungs(s), {Char('x')});
    // A disk error has no row to go to, so the choice of cursor is not offered and a single key of
    // any kind ends the message.
    EXPECT_EQ(result.message, pc::kDiskErrorText);
    EXPECT_TRUE(Drawn(std::string(ladder::kCompileErrorPrefix) + pc::kDiskErrorText));
    EXPECT_FALSE(Drawn(ladder::kKeepCursorChoice));
    EXPECT_TRUE(shown_rows.empty());
    // Asks about the name itself without following links, so a leftover link would be noticed too.
    // The code file must be gone even though it was the listing that failed.
    EXPECT_FALSE(fs::exists(fs::symlink_status("TEST.cod")));
}

TEST_F(CompileCommandTest, FilesThatCannotBeCreatedEndTheProgramAndLeaveNoListing) {
    // A directory already has the pending name, so the file cannot be created there. Unlike a
    // failed write, this ends the program.
    fs::create_directory(pc::PendingName("TEST.cod"));
    Sketch s;
    try {
        Run(TwoRungs(s), {});
        // Reached only if the command returns, which means that the fatal exit was not called.
        FAIL() << "no fatal end";
    } catch (const FatalEnd& end) {
        EXPECT_EQ(end.message, "GRESKA NA DISKU ILI DISK PUN");
    }
    EXPECT_FALSE(FileExists("TEST.LST"));
}

// The built programs: plcdesk started with a diagram name compiles it from the editor and shows
// the listing; its files are those of plctool compile, and the diagram saved afterwards is the
// one loaded.
TEST(CompileFromTheEditor, WritesWhatPlctoolWritesAndShowsTheListing) {
    const std::string bin = PLCDESK_BIN_DIR;
    ASSERT_TRUE(FileExists(bin + "/plcdesk") && FileExists(bin + "/plctool"))
        << "build the plcdesk and plctool targets";
    TempFolder folder;
    Sketch s;
    s.Row(0, "y 1:0001 1:0002 y > <:0100")
        .Row(1, "O 1:0003 1:0004 Q")
        .Row(2, "1:0005 > <:tm07/_0020_");
    // Called for its effect on the diagram, which must be complete before it is encoded; the same
    // bytes later serve as the expected saved file.
    diagram::FindLastUsedRow(s.diagram());
    const std::vector<uint8_t> sav = diagram::EncodeDiagram(s.diagram());
    std::ofstream("RUNG.sav", std::ios::binary)
        .write(reinterpret_cast<const char*>(sav.data()), static_cast<std::streamsize>(sav.size()));
    // Compiles, opens the listing with 'd' and closes it with Esc, then saves with "2" added to
    // the name, giving RUNG2.sav, and quits. Saving under another name keeps the loaded file as it
    // was for plctool to read.
    std::ofstream("keys.txt") << "c d Esc F4 \"2\" Enter Ctrl+Q\n";
    const int run =
        std::system(("PLCDESK_HOST=headless PLCDESK_KEYS=keys.txt PLCDESK_LOG=log.txt " + bin +
                     "/plcdesk RUNG >/dev/null 2>&1")
                        .c_str());
    // The exit status has a meaning only when the process ended by itself, so that is tested
    // first.
    ASSERT_TRUE(WIFEXITED(run) && WEXITSTATUS(run) == 0) << run;

    // plctool writes files of the same names, so it gets a folder of its own; in the shared one it
    // would overwrite those it is compared with.
    fs::create_directory("tool");
    fs::copy_file("RUNG.sav", "tool/RUNG.sav");
    ASSERT_EQ(std::system(("cd tool && " + bin + "/plctool compile RUNG >/dev/null").c_str()), 0);
    EXPECT_EQ(ReadFileBytes("RUNG.cod"), ReadFileBytes("tool/RUNG.cod"));
    const std::vector<uint8_t> listing = ReadFileBytes("RUNG.LST");
    EXPECT_EQ(listing, ReadFileBytes("tool/RUNG.LST"));
    EXPECT_EQ(ReadFileBytes("RUNG2.sav"), sav);

    std::ifstream log_in("log.txt");
    const std::string log((std::istreambuf_iterator<char>(log_in)), {});
    const std::string text(listing.begin(), listing.end());
    int k = 0;
    for (size_t at = 0; at < text.size(); ++k) {
        const size_t end = text.find("\r\n", at);
        // The log has an entry for every text drawn, here with x, y, colour and the text in
        // quotes. Line k is at 66 + 16k, the same place as in the window test above.
        const std::string drawn =
            "text 243 " + std::to_string(66 + 16 * k) + " 15 \"" + text.substr(at, end - at) + "\"";
        EXPECT_NE(log.find(drawn), std::string::npos) << drawn;
        // Steps over the two characters of the line end.
        at = end + 2;
    }
    // Guards the loop, which would check nothing on an empty listing. The nine lines end at y = 66
    // + 16 * 8 = 194.
    EXPECT_EQ(k, 9);
}

}  // namespace
}  // namespace compiler_test
