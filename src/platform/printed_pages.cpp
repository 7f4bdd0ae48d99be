#include "platform/printed_pages.h"

namespace pc {

namespace {

constexpr uint8_t kBackSpace = 0x08, kLineFeed = 0x0A, kFormFeed = 0x0C, kReturn = 0x0D;

class PrintHead {
public:
    void take(uint8_t b) {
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
            default:
                break;
        }
        if (b < 0x20 || b == 0x7F) return;  // other control codes print nothing
        touch();
        // A line longer than the carriage is cut, as the printer's buffer would drop it.
        if (column_ < kPrinterColumns) pages_.back().chars[line_ * kPrinterColumns + column_] = b;
        ++column_;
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
    for (const uint8_t b : bytes) head.take(b);
    return head.finish();
}

}  // namespace pc
