/*
 * Applies keys one at a time to the work copy of a comment, with no drawing. StartCommentEdit
 * fills the copy, ApplyCommentKey changes it and tells the caller whether to go on, keep or drop
 * it, and the caller must then call StoreComment itself to keep it. Lines have a fixed length
 * padded with blanks, so text pushed past the end is lost.
 */
#include "ladder/comment_editor_lines.h"

#include <algorithm>

namespace ladder {

namespace {

constexpr int kLastLine = diagram::kCommentLines - 1;
constexpr int kLast = diagram::kCommentLen - 1;  // index of character 71

// Searches from the end: for "AB" and 69 blanks it stops at index 1 and returns 2. A blank line
// gives 0, a full one 71.
int CaretAfterText(const CommentLine& line) {
    const auto last = std::find_if(line.rbegin(), line.rend(), [](uint8_t c) { return c != ' '; });
    return static_cast<int>(line.rend() - last);
}

void Insert(CommentLine& a, int& p, uint8_t ch) {
    if (p == diagram::kCommentLen) {
        a[kLast] = ch;
        return;
    }
    // Moves the tail right, working from its end because the ranges overlap; the last character
    // drops out. At p = 70 there is no tail, and the caret goes on to 71.
    std::copy_backward(a.begin() + p, a.begin() + kLast, a.end());
    a[p++] = ch;
}

void Backspace(CommentLine& a, int& p) {
    if (p == 0) return;
    if (p == diagram::kCommentLen) {
        // At 71 the caret stands on the last character, so the first Backspace blanks it, the
        // second only steps back to 70, and the third removes the character at index 69.
        if (a[kLast] != ' ') {
            a[kLast] = ' ';
        } else {
            --p;
        }
        return;
    }
    std::copy(a.begin() + p, a.end(), a.begin() + p - 1);
    a[kLast] = ' ';
    --p;
}

// Removes the character after the caret; at 71 the caret stands on the last one.
void Delete(CommentLine& a, int p) {
    // From 70 on there is no tail to pull left, and at 71 the copy would start beyond the line's
    // end, so only the last character is blanked.
    if (p < kLast) std::copy(a.begin() + p + 1, a.end(), a.begin() + p);
    a[kLast] = ' ';
}

}  // namespace

CommentEdit StartCommentEdit(const diagram::LadderGrid& g, int row, bool existing) {
    CommentEdit e;
    for (int k = 0; k < diagram::kCommentLines; ++k) {
        CommentLine& line = e.lines[k];
        if (existing) {
            std::copy_n(g.comment(k, row), diagram::kCommentLen, line.begin());
        } else {
            line.fill(' ');
        }
        e.caret[k] = CaretAfterText(line);
    }
    return e;
}

CommentStep ApplyCommentKey(CommentEdit& e, screen::KeyCode key) {
    CommentLine& line = e.lines[e.line];
    int& p = e.caret[e.line];
    // Printable keys are taken before the switch; the range also ensures that the code fits the
    // single byte Insert stores.
    if (key >= 0x20 && key <= 0x7E) {
        Insert(line, p, key);
        return CommentStep::Continue;
    }
    switch (key) {
        case screen::KeyBackspace:
            Backspace(line, p);
            break;
        case screen::KeyDel:
            Delete(line, p);
            break;
        case screen::KeyLeft:
            p = std::max(p - 1, 0);
            break;
        case screen::KeyRight:
            p = std::min(p + 1, diagram::kCommentLen);
            break;
        case screen::KeyUp:
            e.line = std::max(e.line - 1, 0);
            break;
        case screen::KeyDown:
            e.line = std::min(e.line + 1, kLastLine);
            break;
        case screen::KeyEnter:
            if (e.line == kLastLine) return CommentStep::End;
            ++e.line;
            break;
        case screen::KeyShiftTab:
            return CommentStep::End;
        case screen::KeyEsc:
            return CommentStep::Cancel;
        default:
            break;
    }
    return CommentStep::Continue;
}

void StoreComment(const CommentEdit& e, diagram::LadderGrid& g, int row) {
    for (int k = 0; k < diagram::kCommentLines; ++k) {
        std::copy(e.lines[k].begin(), e.lines[k].end(), g.comment(k, row));
    }
}

}  // namespace ladder
