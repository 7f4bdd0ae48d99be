// A diagram typed key by key, saved, loaded back and saved again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ladder/editor_run.h"

namespace ladder {
namespace {

using Bytes = std::vector<uint8_t>;

void Append(Bytes& b, const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }

// One element row of the file: twelve cells, the field elements followed by their fields.
struct FileCell {
    uint8_t code;
    std::string operand = "", text = "";
};
// An element with fields takes 1 + 4 + 6 = 11 bytes, any other a single byte. Short fields are
// padded with blanks and long ones cut: "DRZI" is stored as "DRZI  ".
Bytes ElementRow(const std::vector<FileCell>& cells) {
    Bytes b;
    for (const FileCell& c : cells) {
        b.push_back(c.code);
        if (diagram::HasFields(c.code)) {
            Append(b, (c.operand + "    ").substr(0, 4));
            Append(b, (c.text + "      ").substr(0, 6));
        }
    }
    return b;
}
std::vector<FileCell> Wires(int n) {
    return std::vector<FileCell>(n, FileCell{diagram::CodeHLine});
}
std::vector<FileCell> operator+(std::vector<FileCell> a, const std::vector<FileCell>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// What the script below types, as the diagram file holds it.
Bytes ExpectedFile() {
    Bytes f;
    auto row = [&f](const std::vector<FileCell>& cells) {
        // A fatal assertion can only return from a void function, so it sits in the lambda; a row
        // of the wrong length is left out and the test goes on.
        ASSERT_EQ(cells.size(), 12u);
        const Bytes b = ElementRow(cells);
        f.insert(f.end(), b.begin(), b.end());
    };
    // The codes in the file differ from the keys typed: Shift+1 is stored as '0', and the "0" key
    // as '<'. The counts give 2 + 9 + 1 = 12 cells.
    row(std::vector<FileCell>{{'1', "0001", "START"}, {'0', "0002"}} + Wires(9) +
        std::vector<FileCell>{{'<', "tm05", " 0150 "}});
    // A latch covers two rows, '3' above and '4' below. Its label belongs to the upper cell even
    // though the script types it on the lower one.
    row(Wires(11) + std::vector<FileCell>{{'3', "hr07", "DRZI"}});
    row(Wires(11) + std::vector<FileCell>{{'4'}});
    row(Wires(11) + std::vector<FileCell>{{'5', "ct02", "0042"}});
    row(Wires(11) + std::vector<FileCell>{{'6'}});
    // Eleven elements are typed on this row; the untouched twelfth cell is still stored, as a
    // blank.
    row({{0x60}, {'a'}, {'h'}, {'l'}, {'b'}, {'y'}, {'G'}, {'I'}, {'O'}, {'Q'}, {'{'}, {' '}});
    row(std::vector<FileCell>{{'1', "2377"}} + Wires(10) + std::vector<FileCell>{{'D', "0100"}});
    Append(f, "!");
    // The script's Ctrl+F1 and Shift+Left bring the cursor to this place before F4; without them
    // the bytes would record where the last coil was typed.
    f.insert(f.end(), {1, 0, 0, 0});  // cursor column 1, row 0, view at the top
    return f;
}

// The notes after # are inside the raw string and reach the script reader with the keys.
constexpr char kTypeDiagram[] = R"(
    "1" "1" Enter                     # contact 0001 in column 1
    Right Shift+1 "2" Enter           # closed contact 0002 beside it
    "0" "t5" Enter "150" Enter        # timer coil tm05, preset 150, wired from column 3
    Enter "3" "7" Enter               # latch hr07 on rows 1 and 2
    Ins "DRZI" Enter                  # its label, typed on the lower half
    Down "5" "2" Enter "42" Enter     # counter ct02 on rows 3 and 4, preset 42
    Enter Down
    "`" Right "a" Right "h" Right "l" Right "b" Right "y"
    Right Home Right PgUp Right End Right PgDn Right Tab
    Enter "1" "2377" Enter Right Shift+Tab
    Shift+0 "100" Enter               # negated coil 0100
    Ctrl+F1 Shift+Left Ins "START" Enter
    shot editor_typed
    F4 "motor" Enter
)";

// Covers the grid alone; the cursor and view are compared by the caller.
void ExpectSameGrid(const diagram::LadderGrid& a, const diagram::LadderGrid& b) {
    EXPECT_EQ(a.cells, b.cells);
    EXPECT_EQ(a.operands, b.operands);
    EXPECT_EQ(a.texts, b.texts);
    EXPECT_EQ(a.rung_numbers, b.rung_numbers);
}

class EditorRoundTrip : public ladder::testing::EditorRun {};

TEST_F(EditorRoundTrip, TypedDiagramSavesLoadsAndSavesAgainByteForByte) {
    KeepShots();
    ASSERT_EQ(Play(kTypeDiagram), 2);
    ASSERT_TRUE(std::filesystem::exists("MOTOR.sav"));
    const Bytes saved = ReadFile("MOTOR.sav");
    EXPECT_EQ(saved, ExpectedFile());
    EXPECT_FALSE(Edit().modified);
    EXPECT_EQ(Edit().file_name, "MOTOR   ");
    ASSERT_EQ(table.count, 1);
    EXPECT_EQ(diagram::SavName(table, 0), "MOTOR   ");

    // The rails: every row starting with a wire or a contact starts a rung.
    for (int row = 0; row <= 6; ++row) {
        EXPECT_EQ(Grid().cell(0, row), row == 5 ? diagram::CodeRail : diagram::CodeRungStart)
            << "row " << row;
    }
    // Rungs start on rows 0, 1, 2, 3, 4 and 6, which makes row 6 the sixth.
    EXPECT_EQ(Grid().rung_numbers[6], 6);

    // The copy has to be taken before NewDiagram wipes the original. The table is not reset, since
    // F8 needs its MOTOR entry.
    const auto typed = std::make_unique<diagram::Diagram>(*diagram);
    diagram::NewDiagram(*diagram);
    first_entry = true;
    loop = {};
    // The save offers the loaded name, so five Backspaces remove the letters of MOTOR before
    // "copy" is typed.
    ASSERT_EQ(Play("F8 Enter F4 Backspace Backspace Backspace Backspace Backspace \"copy\" Enter"),
              2);
    ExpectSameGrid(Grid(), typed->grid);
    EXPECT_EQ(Edit().cursor_col, typed->edit.cursor_col);
    EXPECT_EQ(Edit().cursor_row, typed->edit.cursor_row);
    EXPECT_EQ(Edit().view_top, typed->edit.view_top);
    EXPECT_EQ(Edit().last_used_row, 6);
    EXPECT_EQ(ReadFile("COPY.sav"), saved);
    EXPECT_EQ(table.count, 2);
}

// The file stores the cursor in column 1 and the script moves it to 2 before Esc, so a second load
// on re-entry would put it back to 1.
TEST_F(EditorRoundTrip, StartNameIsLoadedOnTheFirstEntryOnly) {
    WriteFile("MOTOR.sav", ExpectedFile());
    diagram::AppendToSavTable(table, "MOTOR   ");
    start_name = "motor";
    ASSERT_EQ(Play("Right Esc"), 2);
    EXPECT_EQ(returns_to_menu, 1);
    EXPECT_FALSE(first_entry);
    EXPECT_EQ(Edit().diagram_name, "MOTOR   ");
    EXPECT_EQ(Grid().cell(12, 3), diagram::CodeCounter);
    // The second entry shows the diagram as it was left: the cursor moved, nothing reloaded.
    EXPECT_EQ(Edit().cursor_col, 2);
    EXPECT_EQ(Log("text 56 0 15 \"0001\"").size(), 2u);  // the contact's operand, once per entry
}

}  // namespace
}  // namespace ladder
