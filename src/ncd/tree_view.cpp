/*
 * Draws the whole screen from a FolderTree on every call: title, a window of tree rows, path line
 * and key help. The only things kept between calls are the window's first row and the text last
 * logged for each row. Text goes straight into the video buffer.
 */
#include "ncd/tree_view.h"

#include <algorithm>

namespace ncd {

namespace {

// The high digit is the background, the low one the text: 0x1F is white on blue.
constexpr uint8_t kTitleAttr = 0x70, kRowAttr = 0x07, kSelectedAttr = 0x1F, kPathAttr = 0x0E,
                  kKeysAttr = 0x30;
constexpr int kPathRow = 23, kKeysRow = 24;
constexpr char kTitle[] = " NCD - izbor direktorijuma";
// The escapes are the arrow glyphs of the PC character set. The blank after each also ends the
// escape.
constexpr char kKeys[] =
    " \x18\x19 izbor   \x1A otvori   \x1B zatvori   slova: skok   Enter: promena   Esc: odustanak";
constexpr int kLogLineHeight = 16;

std::string Fit(std::string s) {
    s.resize(kTextColumns, ' ');
    return s;
}

// The path with what has been typed; a long path keeps its end.
std::string PathLine(const std::string& path, const std::string& typed) {
    std::string tail = typed.empty() ? "" : "   trazi: " + typed;
    // The leading blank and the tail come off the width first. With 80 columns and nothing typed
    // room is 79, so a path of 100 characters shows "..." and its last 76. The limit on typed text
    // keeps this from going below zero.
    const size_t room = kTextColumns - 1 - tail.size();
    std::string shown = path.size() > room ? "..." + path.substr(path.size() - (room - 3)) : path;
    return " " + shown + tail;
}

}  // namespace

std::string FolderRowText(const FolderRow& row) {
    // Depth 2 gives 5 blanks. The indent stops growing at depth 30, which leaves room for a name.
    std::string text(static_cast<size_t>(1 + 2 * std::min(row.depth, 30)), ' ');
    text += row.open ? "- " : "+ ";
    text += row.name;
    return Fit(text);
}

void TreeView::PutRow(int row, const std::string& text, uint8_t attr) {
    const std::string line = Fit(text);
    // Each cell is two bytes, character then attribute.
    uint8_t* cells = pc_.vga.text_buffer() + row * kTextColumns * 2;
    for (int c = 0; c < kTextColumns; ++c) {
        cells[2 * c] = static_cast<uint8_t>(line[c]);
        cells[2 * c + 1] = attr;
    }
    // Only the text is compared, so moving the selection bar alone logs nothing.
    if (shown_[row] != line) {
        shown_[row] = line;
        pc_.log.text(0, row * kLogLineHeight, attr, line);
    }
}

void TreeView::Draw(const FolderTree& tree, const std::string& typed) {
    const int count = static_cast<int>(tree.rows().size());
    const int sel = tree.selected();
    // A negative first_ means not yet placed. The clamp below ends that state for good.
    if (first_ < 0) first_ = sel - kTreeRows / 2;  // the start: room for what lies below
    if (sel < first_) first_ = sel;
    // Scrolls just far enough to make the selection the bottom row.
    if (sel >= first_ + kTreeRows) first_ = sel - kTreeRows + 1;
    // After a folder is closed the list may be shorter, and this pulls the window back without
    // losing the selection.
    first_ = std::clamp(first_, 0, std::max(0, count - kTreeRows));
    PutRow(0, kTitle, kTitleAttr);
    for (int i = 0; i < kTreeRows; ++i) {
        const int r = first_ + i;
        if (r < count) {
            PutRow(kTreeTop + i, FolderRowText(tree.rows()[r]),
                   r == sel ? kSelectedAttr : kRowAttr);
        } else {
            // Blanks rows past the end, where closed folders may still be on the screen.
            PutRow(kTreeTop + i, "", kRowAttr);
        }
    }
    PutRow(kPathRow, PathLine(tree.selected_row().path, typed), kPathAttr);
    PutRow(kKeysRow, kKeys, kKeysAttr);
}

}  // namespace ncd
