#include "platform/printed_pages.h"

#include <algorithm>
#include <cstring>

namespace pc {

namespace {

constexpr uint8_t kBackSpace = 0x08, kLineFeed = 0x0A, kFormFeed = 0x0C, kReturn = 0x0D;

// 1 for the control codes, 0 for the bytes that print.
constexpr std::array<uint8_t, 256> kControl = [] {
    std::array<uint8_t, 256> t{};
    for (int b = 0; b < 0x20; ++b) t[b] = 1;
    t[0x7F] = 1;
    return t;
}();

// The high bit of each of eight bytes that is a control code: below 20h, or 7Fh.
uint64_t ControlBits(uint64_t eight) {
    constexpr uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
    const uint64_t below_20h = (eight - 0x20 * kOnes) & ~eight & kHighs;
    const uint64_t rubout = eight ^ (0x7F * kOnes);
    return below_20h | ((rubout - kOnes) & ~rubout & kHighs);
}

// Where the printable bytes from `at` end.
size_t PrintedRunEnd(std::span<const uint8_t> bytes, size_t at) {
    // Thirty-two and then eight at a time while none is a control code: most of a page prints,
    // and a line of it is 78 bytes.
    for (uint64_t w[4]; at + sizeof w <= bytes.size(); at += sizeof w) {
        std::memcpy(w, &bytes[at], sizeof w);
        if ((ControlBits(w[0]) | ControlBits(w[1]) | ControlBits(w[2]) | ControlBits(w[3])) != 0)
            break;
    }
    for (uint64_t eight; at + 8 <= bytes.size(); at += 8) {
        std::memcpy(&eight, &bytes[at], sizeof eight);
        if (ControlBits(eight) != 0) break;
    }
    while (at < bytes.size() && !kControl[bytes[at]]) ++at;
    return at;
}

class PrintHead {
public:
    // A byte that prints nothing: it moves the head, or does nothing at all.
    void control(uint8_t b) {
        switch (b) {
            case kReturn:
                column_ = 0;
                return;
            case kLineFeed:
                touch();
                if (++line_ == kPrinterLines) eject();
                return;
            case kFormFeed:  // at the top of a sheet already: nothing to eject
                if (page_open_) eject();
                return;
            case kBackSpace:
                if (column_ > 0) --column_;
                return;
            default:  // other control codes print nothing
                return;
        }
    }
    // Printable bytes, one after another on the line.
    void print(std::span<const uint8_t> run) {
        touch();
        // A line longer than the carriage is cut, as the printer's buffer would drop it.
        if (column_ < kPrinterColumns) {
            const size_t room = size_t(kPrinterColumns - column_);
            std::copy_n(run.begin(), std::min(run.size(), room),
                        pages_.back().chars.begin() + line_ * kPrinterColumns + column_);
        }
        column_ += int(run.size());
    }
    std::vector<PrintedPage> finish() { return std::move(pages_); }

private:
    // The page under the head exists once something lands on it or moves on it.
    void touch() {
        if (!page_open_) {
            pages_.emplace_back();
            page_open_ = true;
        }
    }
    void eject() {
        page_open_ = false;
        line_ = 0;
    }
    std::vector<PrintedPage> pages_;
    bool page_open_ = false;
    int line_ = 0;
    int column_ = 0;
};

}  // namespace

std::vector<PrintedPage> LayOutPrinterBytes(std::span<const uint8_t> bytes) {
    PrintHead head;
    // A line's printable bytes go to the page together: a page is thousands of bytes.
    // A control code is told at once: looking for a run's end there would find none.
    for (size_t at = 0; at < bytes.size();) {
        if (kControl[bytes[at]]) {
            head.control(bytes[at++]);
            continue;
        }
        const size_t end = PrintedRunEnd(bytes, at);
        head.print(bytes.subspan(at, end - at));
        at = end;
    }
    return head.finish();
}

}  // namespace pc
