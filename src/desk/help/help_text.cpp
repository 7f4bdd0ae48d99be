/*
 * Lays a help text out as character and attribute pairs and works out the smooth scroll over it.
 * LoadHelpText clears the buffer, writes the text through TextScreenWriter and returns how far the
 * start may move, which the caller must put into start_max before scrolling. SteerHelpScroll then
 * turns a key into direction and speed, and MoveHelpScroll advances the position by one frame.
 */
#include "desk/help/help_text.h"

#include <algorithm>
#include <cstring>

namespace desk {

namespace {

// A help text cannot show a capital W, as that byte stands for blanks.
constexpr uint8_t kCr = 0x0D, kTab = 0x09, kFourBlanks = 'W';

// Writes cells in order and stops at end_: for a 32768-byte buffer that is 204 * 160 = 32640, so
// the last 128 bytes are just cleared. A line over 80 cells runs on into the next.
class TextScreenWriter {
public:
    explicit TextScreenWriter(std::span<uint8_t> buffer)
        : buffer_(buffer),
          end_(std::min<size_t>(buffer.size(), size_t{kHelpBufferLines} * kTextLineBytes)) {}

    void Put(uint8_t ch, int count = 1) {
        for (int i = 0; i < count && pos_ < end_; ++i, pos_ += 2) {
            buffer_[pos_] = ch;
            buffer_[pos_ + 1] = kHelpAttribute;
        }
    }
    // Goes to the next multiple of 160: from 170 to 320, and also to 320 from 160, where a first
    // line of exactly 80 cells ends.
    void NewLine() { pos_ = std::min(end_, (pos_ / kTextLineBytes + 1) * kTextLineBytes); }
    // The line the text ended on, never beyond the last whole line of the buffer.
    size_t Line() const {
        return std::min(pos_ / kTextLineBytes, end_ / kTextLineBytes - (end_ > 0 ? 1 : 0));
    }
    bool Full() const { return pos_ >= end_; }

private:
    std::span<uint8_t> buffer_;
    size_t end_;
    size_t pos_ = 0;
};

}  // namespace

uint32_t LoadHelpText(std::span<const uint8_t> text, std::span<uint8_t> text_buffer) {
    // The first cell, then what is done copied after itself: a few copies, not a loop over
    // sixteen thousand cells.
    const size_t cells_bytes = text_buffer.size() & ~size_t{1};
    if (cells_bytes > 0) {
        text_buffer[0] = 0;
        text_buffer[1] = kHelpAttribute;
    }
    // Each copy doubles the filled part without overlapping its source; 32768 bytes take 14
    // copies.
    for (size_t done = 2; done < cells_bytes; done *= 2)
        std::memcpy(text_buffer.data() + done, text_buffer.data(),
                    std::min(done, cells_bytes - done));
    TextScreenWriter out(text_buffer);
    for (size_t i = 0; i < text.size() && !out.Full(); ++i) {
        const uint8_t b = text[i];
        if (b == kCr) {
            out.NewLine();
            ++i;  // the LF; a CR at the very end has none
        } else if (b == kTab) {
            out.Put(' ', 8);
        } else if (b == kFourBlanks) {
            out.Put(' ', 4);
        } else {
            out.Put(b);
        }
    }
    const size_t last = out.Line();
    return last > kHelpScreenLines - 1
               ? static_cast<uint32_t>((last - (kHelpScreenLines - 1)) * kTextLineBytes)
               : 0;
}

void SteerHelpScroll(HelpScroll& s, screen::KeyCode key) {
    switch (key) {
        case screen::KeyNone:
            return;
        case screen::KeyUp:
        case screen::KeyPgUp:
            s.step = key == screen::KeyUp ? 1 : 4;
            // A key against the current motion stops it; a second press then reverses it.
            s.direction = s.direction == ScrollDirection::kDown ? ScrollDirection::kStill
                                                                : ScrollDirection::kUp;
            return;
        case screen::KeyDown:
        case screen::KeyPgDn:
            s.step = key == screen::KeyDown ? 1 : 4;
            s.direction = s.direction == ScrollDirection::kUp ? ScrollDirection::kStill
                                                              : ScrollDirection::kDown;
            return;
        case screen::KeyHomePolled:
            s.start = 0;
            s.fine = 0;
            s.direction = ScrollDirection::kStill;
            return;
        case screen::KeyEnd:
            s.start = s.start_max;
            s.fine = 0;
            s.direction = ScrollDirection::kStill;
            return;
        default:
            s.direction = ScrollDirection::kStill;
    }
}

// Crossing a line drops what is left of the step: by 4, down runs 0, 4, 8, 12, then 0 of the next
// line, and up runs 15, 11, 7, 3, then 15 of the line before. ShowScrollFrame relies on meeting 0
// and 15 to move the start address.
void MoveHelpScroll(HelpScroll& s) {
    if (s.direction == ScrollDirection::kUp) {
        if (s.start > 0 || s.fine > 0) {
            s.fine -= s.step;
            if (s.fine < 0) {
                if (s.start > 0) {
                    s.fine = kScanLinesPerRow - 1;
                    s.start -= kTextLineBytes;
                } else {
                    s.fine = 0;
                }
            }
        }
        if (s.start == 0 && s.fine == 0) s.direction = ScrollDirection::kStill;
    } else if (s.direction == ScrollDirection::kDown) {
        if (s.start < s.start_max) {
            s.fine += s.step;
            if (s.fine >= kScanLinesPerRow) {
                s.start += kTextLineBytes;
                s.fine = 0;
            }
        }
        if (s.start >= s.start_max) s.direction = ScrollDirection::kStill;
    }
}

}  // namespace desk
