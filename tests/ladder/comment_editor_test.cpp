/*
 * Runs the whole comment command against queued keys and checks what it leaves in the grid, the
 * signals, the modified mark and the pixels. The keys have to be queued before EditComment() is
 * called, since it returns only when the edit is over. Both a new comment and an existing one are
 * covered, as well as a row that may not become one.
 */
#include "ladder/comment_editor.h"

#include <gtest/gtest.h>

#include <string>

#include "ladder/editor_command_fixture.h"
#include "support/diagram_samples.h"

namespace ladder {
namespace {

using namespace testing;

class CommentEditorTest : public EditorCommandFixture {
protected:
    std::string Line(int k, int row) const {
        const uint8_t* p = diagram.grid.comment(k, row);
        std::string s(p, p + diagram::kCommentLen);
        return s.substr(0, s.find_last_not_of(' ') + 1);
    }
    void PutLines(int row, const std::string& l0, const std::string& l1, const std::string& l2) {
        // PutComment() takes only the first and third lines, so the middle one is padded to full
        // length and copied in afterwards.
        diagram::samples::PutComment(diagram.grid, row, l0, l2);
        std::string s = l1;
        s.resize(diagram::kCommentLen, ' ');
        std::copy(s.begin(), s.end(), diagram.grid.comment(1, row));
    }
    // Looks through all the carets recorded so far, not just the last one, so a single test can
    // ask about several moments of the edit. Colour 15 picks out the caret being drawn.
    bool HasCaretAt(int x, int y) const {
        for (const Drawn& d : Texts("\xB1")) {
            if (d.x == x && d.y == y && d.colour == 15) return true;
        }
        return false;
    }
};

TEST_F(CommentEditorTest, NewCommentIsTypedIntoABlankRow) {
    PutCursor(20, 5);  // view row 3
    TypeText("Pumpa 1");
    Press({kEnter});
    TypeText("ok");
    Press({kEnter, kEnter});

    EditComment(ed);

    EXPECT_TRUE(AllKeysRead());
    EXPECT_EQ(diagram.grid.cell(0, 20), diagram::CodeRail);
    for (int c = 1; c < diagram::kColumns; ++c)
        EXPECT_EQ(diagram.grid.cell(c, 20), diagram::CodeComment) << c;
    EXPECT_EQ(Line(0, 20), "Pumpa 1");
    EXPECT_EQ(Line(1, 20), "ok");
    EXPECT_EQ(Line(2, 20), "");
    EXPECT_TRUE(diagram.edit.modified);
    EXPECT_TRUE(HasCaretAt(48, 144));          // the first caret, line 0 position 0
    EXPECT_TRUE(HasCaretAt(48 + 8 * 7, 144));  // after "Pumpa 1"
    EXPECT_TRUE(HasCaretAt(48 + 8 * 2, 160));  // after "ok" on line 1
    // Captured in a statement of its own, because the order in which a call's arguments are
    // evaluated is not fixed and FreshView() must come second.
    const auto shown = ViewPixels();
    EXPECT_EQ(shown, FreshView(false));  // no caret or old cursor marks left behind
}

TEST_F(CommentEditorTest, RowWithElementsIsRefused) {
    diagram::samples::PutElement(diagram.grid, 3, 20, diagram::CodeContactNO, "0001", "");
    PutCursor(20, 5);
    Press({Char('x')});

    EditComment(ed);

    EXPECT_EQ(Signals(), std::vector<Signal>{Signal::ErrorBeep});
    // The queued 'x' is still there: the row is refused before any key is read.
    EXPECT_FALSE(AllKeysRead());
    EXPECT_EQ(diagram.grid.cell(3, 20), diagram::CodeContactNO);
    EXPECT_EQ(diagram.grid.cell(5, 20), diagram::CodeBlank);
    EXPECT_FALSE(diagram.edit.modified);
}

TEST_F(CommentEditorTest, ShiftTabOnTheFirstLineKeepsTheOthers) {
    PutLines(30, "alfa", " beta ~ {}", "gama");
    PutCursor(30, 9);
    // Kept as raw bytes, since Line() would hide a change in the trailing blanks.
    const std::string line1(diagram.grid.comment(1, 30),
                            diagram.grid.comment(1, 30) + diagram::kCommentLen);
    TypeText("X");
    Press({kShiftTab});

    EditComment(ed);

    EXPECT_EQ(Line(0, 30), "alfaX");
    EXPECT_EQ(std::string(diagram.grid.comment(1, 30),
                          diagram.grid.comment(1, 30) + diagram::kCommentLen),
              line1);
    EXPECT_EQ(Line(2, 30), "gama");
    const auto shown = ViewPixels();
    EXPECT_EQ(shown, FreshView(false));
}

TEST_F(CommentEditorTest, EscPutsTheRowBack) {
    for (bool existing : {true, false}) {
        SCOPED_TRACE(existing);
        diagram::NewDiagram(diagram);
        if (existing) PutLines(2, "stari", "", "tekst");
        PutCursor(2, 4);
        TypeText("abc");
        // Text goes into two lines, so Esc has more than the current line to undo.
        Press({kDown});
        TypeText("d");
        Press({kEsc});

        EditComment(ed);

        EXPECT_TRUE(AllKeysRead());
        const uint8_t code = existing ? diagram::CodeComment : diagram::CodeBlank;
        for (int c = 1; c < diagram::kColumns; ++c) EXPECT_EQ(diagram.grid.cell(c, 2), code) << c;
        EXPECT_EQ(Line(0, 2), existing ? "stari" : "");
        EXPECT_EQ(Line(1, 2), "");
        EXPECT_EQ(Line(2, 2), existing ? "tekst" : "");
        // Esc restores the cells and the text, yet the diagram still counts as modified.
        EXPECT_TRUE(diagram.edit.modified);
        const auto shown = ViewPixels();
        EXPECT_EQ(shown, FreshView(true));
    }
}

}  // namespace
}  // namespace ladder
