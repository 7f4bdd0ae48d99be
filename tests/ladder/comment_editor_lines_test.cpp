/*
 * Checks the editing of a comment's three lines as plain data, with no screen or keyboard. An edit
 * is started from a grid row, keys are applied one at a time, each returning whether to continue,
 * end or cancel, and the result reaches the grid only when it is stored. The cases cover the
 * caret's limits, moves between lines, the ways out, and a round trip through the diagram file
 * format.
 */
#include "ladder/comment_editor_lines.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "diagram/diagram_file.h"
#include "support/diagram_samples.h"

namespace ladder {
namespace {

using namespace screen;

std::string Trimmed(const CommentLine& line) {
    std::string s(line.begin(), line.end());
    // For a line of blanks the search gives npos, and npos + 1 wraps to 0, so the result is empty.
    return s.substr(0, s.find_last_not_of(' ') + 1);
}

std::unique_ptr<diagram::Diagram> WithComment(const std::string& line0, const std::string& line2) {
    auto d = std::make_unique<diagram::Diagram>();
    diagram::NewDiagram(*d);
    diagram::samples::PutComment(d->grid, 7, line0, line2);
    return d;
}

// A line filled to its 71 characters. Neighbouring characters differ, so a shift by one place
// shows up in the comparison.
const std::string kFull = [] {
    std::string s;
    for (int i = 0; i < diagram::kCommentLen; ++i) s += static_cast<char>('A' + i % 26);
    return s;
}();

// The caret runs from 0 to 71, one more than the last character's index. On a full line, two lefts
// take it from 71 to 69; '!' then goes in at 69, the old character 69 moves to 70, the old last
// one is lost and the caret ends at 70. At 71 itself, typing overwrites character 70 and the caret
// stays.
TEST(CommentEditorLines, KeysChangeTheLineAndTheCaret) {
    const struct {
        const char* what;
        std::string stored;  // line 0 of an existing comment; the caret starts after its text
        std::vector<KeyCode> keys;
        std::string text;
        int caret;
    } cases[] = {
        {"typing at the end", "ab", {'c', 'd'}, "abcd", 4},
        {"inserting", "abc", {KeyLeft, KeyLeft, 'X'}, "aXbc", 2},
        {"the last character falls off",
         kFull,
         {KeyLeft, KeyLeft, '!'},
         kFull.substr(0, 69) + "!" + kFull.substr(69, 1),
         70},
        {"at 71 typing replaces the last", kFull, {'!', '?'}, kFull.substr(0, 70) + "?", 71},
        {"backspace removes the one before", "abc", {KeyLeft, KeyBackspace}, "ac", 1},
        {"backspace at 0", "abc", {KeyLeft, KeyLeft, KeyLeft, KeyBackspace, KeyLeft}, "abc", 0},
        {"backspace at 71 blanks the last first", kFull, {KeyBackspace}, kFull.substr(0, 70), 71},
        {"then moves", kFull, {KeyBackspace, KeyBackspace}, kFull.substr(0, 70), 70},
        {"del removes the one after", "abc", {KeyLeft, KeyLeft, KeyDel}, "ac", 1},
        {"del at the end", "abc", {KeyDel}, "abc", 3},
        {"del at 71 blanks the last", kFull, {KeyDel}, kFull.substr(0, 70), 71},
        {"right stops at 71", "", std::vector<KeyCode>(80, KeyRight), "", 71},
        {"left stops at 0", "ab", {KeyLeft, KeyLeft, KeyLeft}, "ab", 0},
        {"other keys do nothing", "ab", {KeyF1, KeyTab, KeyIns, 0x7F, KeyHome}, "ab", 2},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        auto d = WithComment(k.stored, "");
        CommentEdit e = StartCommentEdit(d->grid, 7, true);
        for (KeyCode key : k.keys) ASSERT_EQ(ApplyCommentKey(e, key), CommentStep::Continue);
        EXPECT_EQ(Trimmed(e.lines[0]), k.text);
        EXPECT_EQ(e.caret[0], k.caret);
        EXPECT_EQ(e.line, 0);
    }
}

TEST(CommentEditorLines, LinesKeepTheirOwnCaret) {
    auto d = WithComment("prvi", "treci red");
    CommentEdit e = StartCommentEdit(d->grid, 7, true);
    // Each caret starts behind its line's text: 4 for "prvi", 0 for the empty line, 9 for "treci
    // red".
    EXPECT_EQ(e.caret, (std::array<int, 3>{4, 0, 9}));

    for (KeyCode key : std::vector<KeyCode>{KeyLeft, KeyDown, 'x', KeyDown, KeyUp, KeyUp, KeyUp,
                                            'y', KeyEnter, KeyEnter, 'z'}) {
        ASSERT_EQ(ApplyCommentKey(e, key), CommentStep::Continue);
    }
    EXPECT_EQ(Trimmed(e.lines[0]), "prvyi");
    EXPECT_EQ(Trimmed(e.lines[1]), "x");
    EXPECT_EQ(Trimmed(e.lines[2]), "treci redz");
    EXPECT_EQ(e.line, 2);
    EXPECT_EQ(ApplyCommentKey(e, KeyDown), CommentStep::Continue);
    EXPECT_EQ(e.line, 2);
}

// Enter ends the edit only from the last line, while Shift+Tab ends it from the first or second
// line too.
TEST(CommentEditorLines, EndingAndCancelling) {
    const struct {
        std::vector<KeyCode> keys;
        CommentStep last;
    } cases[] = {
        {{KeyEnter, KeyEnter, KeyEnter}, CommentStep::End},
        {{KeyShiftTab}, CommentStep::End},
        {{KeyDown, KeyShiftTab}, CommentStep::End},
        {{'a', KeyEsc}, CommentStep::Cancel},
    };
    for (const auto& k : cases) {
        auto d = WithComment("a", "b");
        CommentEdit e = StartCommentEdit(d->grid, 7, true);
        CommentStep step = CommentStep::Continue;
        for (KeyCode key : k.keys) step = ApplyCommentKey(e, key);
        EXPECT_EQ(step, k.last);
    }
}

TEST(CommentEditorLines, NewCommentStartsBlankOverStaleText) {
    auto d = WithComment("stari tekst", "jos");
    // The false says that the row holds no comment yet, so whatever text its storage still has
    // must be ignored, and storing must overwrite all three lines with blanks.
    CommentEdit e = StartCommentEdit(d->grid, 7, false);
    ApplyCommentKey(e, 'n');
    StoreComment(e, d->grid, 7);
    EXPECT_EQ(std::string(d->grid.comment(0, 7), d->grid.comment(0, 7) + diagram::kCommentLen),
              "n" + std::string(diagram::kCommentLen - 1, ' '));
    for (int k = 1; k < diagram::kCommentLines; ++k) {
        EXPECT_EQ(std::string(d->grid.comment(k, 7), d->grid.comment(k, 7) + diagram::kCommentLen),
                  std::string(diagram::kCommentLen, ' '));
    }
}

TEST(CommentEditorLines, StoredCommentKeepsEveryByteThroughTheFile) {
    auto d = WithComment("", "");
    CommentEdit e = StartCommentEdit(d->grid, 7, true);
    for (int ch = 0x20; ch <= 0x7E; ++ch) {
        if (ch == 0x20 + diagram::kCommentLen) ApplyCommentKey(e, KeyEnter);
        ApplyCommentKey(e, static_cast<KeyCode>(ch));
    }
    ApplyCommentKey(e, KeyEnter);
    for (int i = 0; i < diagram::kCommentLen; ++i) ApplyCommentKey(e, '~');
    ASSERT_EQ(ApplyCommentKey(e, KeyShiftTab), CommentStep::End);
    StoreComment(e, d->grid, 7);
    // Set by hand because StoreComment() is given only the grid and cannot update the edit state.
    d->edit.last_used_row = 7;

    // Decoding into a separate diagram means that the text compared below can only have come from
    // the encoded bytes.
    auto loaded = std::make_unique<diagram::Diagram>();
    ASSERT_EQ(diagram::DecodeDiagram(diagram::EncodeDiagram(*d), *loaded),
              diagram::DecodeStatus::Ok);
    for (int k = 0; k < diagram::kCommentLines; ++k) {
        EXPECT_EQ(std::string(loaded->grid.comment(k, 7),
                              loaded->grid.comment(k, 7) + diagram::kCommentLen),
                  std::string(e.lines[k].begin(), e.lines[k].end()))
            << k;
    }
    EXPECT_EQ(e.lines[2][diagram::kCommentLen - 1], '~');
}

}  // namespace
}  // namespace ladder
