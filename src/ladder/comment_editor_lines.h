// The work copy of a comment row while it is edited: three lines of 71 characters and a caret
// per line. The caret p (0..71) stands after character p; at 71 it stands on the last
// character, which typing then replaces. No screen here: comment_editor.h draws it. Lines never
// entered stay as they were loaded, so storing all three keeps the untouched ones of an existing
// comment.
#pragma once
#include <array>
#include <cstdint>

#include "diagram/ladder_grid.h"
#include "screen/key_codes.h"

namespace ladder {

using CommentLine = std::array<uint8_t, diagram::kCommentLen>;

struct CommentEdit {
    std::array<CommentLine, diagram::kCommentLines> lines{};
    std::array<int, diagram::kCommentLines> caret{};  // remembered per line
    int line = 0;                                     // the line being typed in, 0..2
};

enum class CommentStep { Continue, End, Cancel };

// The work copy of row `row`: its stored lines for an existing comment, each caret after the
// line's last non-blank character; blank lines with the carets at 0 for a new one.
CommentEdit StartCommentEdit(const diagram::LadderGrid& g, int row, bool existing);

// One key of the comment edit (codes of WaitKey); unknown keys change nothing.
CommentStep ApplyCommentKey(CommentEdit& e, screen::KeyCode key);

// The work copy into the row's comment lines.
void StoreComment(const CommentEdit& e, diagram::LadderGrid& g, int row);

}  // namespace ladder
