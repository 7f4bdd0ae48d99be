/*
 * Finds where the lines of a listing begin and reads single lines back by those offsets.
 * OpenListingFile feeds the file chunk by chunk to ListingLineTable::Scan, which carries its
 * position and a pending CR from one chunk to the next. The finished table is then judged by line
 * count and longest line. Only an accepted file stays open, and ReadListingLine relies on both
 * that file and its table.
 */
#include "screen/listing_window_lines.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>
#include <vector>

#include "platform/disk_error.h"
#include "screen/screen.h"

namespace screen {

namespace {

constexpr uint8_t kCr = 0x0D, kLf = 0x0A;

// CheckIO: the file layer's failures end the program.
void CheckIO(Screen& scr, pc::DosFile& file) {
    if (file.io_result() != pc::doserr::kOk) scr.Fatal(pc::kDiskErrorFatalText);
}

// The next LF at or after `from` that follows a CR, the byte before `from` being in the chunk.
const uint8_t* LineEndFrom(const uint8_t* from, const uint8_t* end) {
    for (;;) {
        const auto* lf = static_cast<const uint8_t*>(std::memchr(from, kLf, size_t(end - from)));
        // A line feed without a CR before it does not end a line, so the search goes on behind it.
        // Reading lf[-1] is why `from` may not be the first byte of the chunk.
        if (lf == nullptr || lf[-1] == kCr) return lf;
        from = lf + 1;
    }
}

ListingCheck Refuse(Screen& scr, OpenListing& listing, ListingCheck why) {
    listing.file.close();
    CheckIO(scr, listing.file);
    return why;
}

}  // namespace

ListingLineTable::ListingLineTable(std::span<uint8_t> storage) : storage_(storage) {
    // Room for every entry up to the limit, so that entering one needs no check of its own.
    assert(storage_.size() >= kLineTableBytes);
    Reset();
}

void ListingLineTable::Reset() {
    lines_ = 0;
    scanned_ = 0;
    after_cr_ = false;
    overflow_ = false;
    last_start_ = 0;
    longest_ = 0;
    // Entry 0 exists even without lines, so the start of the first line is known before its end is
    // found.
    Put(0, 0);
}

// Stored low byte first, matching start(): offset 300 becomes 2C 01 00 00 in hex.
void ListingLineTable::Put(int k, uint32_t offset) {
    uint8_t* p = &storage_[static_cast<size_t>(k) * 4];
    p[0] = static_cast<uint8_t>(offset);
    p[1] = static_cast<uint8_t>(offset >> 8);
    p[2] = static_cast<uint8_t>(offset >> 16);
    p[3] = static_cast<uint8_t>(offset >> 24);
}

uint32_t ListingLineTable::start(int k) const {
    assert(k >= 0 && k <= lines_);
    const uint8_t* p = &storage_[static_cast<size_t>(k) * 4];
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

bool ListingLineTable::Scan(std::span<const uint8_t> bytes) {
    if (overflow_) return false;
    if (bytes.empty()) return true;
    // From line feed to line feed: only the byte before each decides whether a line ends.
    const uint8_t* const first = bytes.data();
    const uint8_t* const end = first + bytes.size();
    // A line feed in first place has its CR in the previous chunk, known only through after_cr_.
    // Otherwise the search begins at the second byte, whose predecessor can be read.
    const uint8_t* lf = after_cr_ && first[0] == kLf ? first : LineEndFrom(first + 1, end);
    for (; lf != nullptr; lf = LineEndFrom(lf + 1, end)) {
        if (lines_ == kMaxListingLines) {
            overflow_ = true;
            return false;
        }
        // scanned_ is still the file offset of this chunk's first byte. For a first chunk AB CR LF
        // C CR LF the line feeds at 3 and 6 give the starts 4 and 7, and the lengths 4 and 3.
        const uint32_t next = scanned_ + static_cast<uint32_t>(lf - first) + 1;
        longest_ = std::max(longest_, next - last_start_);
        last_start_ = next;
        Put(++lines_, next);
    }
    // Both carry over to the next chunk, and scanned_ may move on only after the loop has used it.
    after_cr_ = end[-1] == kCr;
    scanned_ += static_cast<uint32_t>(bytes.size());
    return true;
}

std::string ListingCheckMessage(ListingCheck check) {
    switch (check) {
        case ListingCheck::kEmpty:
            return kEmptyListingMessage;
        case ListingCheck::kTooManyLines:
            return kTooManyLinesMessage;
        case ListingCheck::kNotListing:
            return kNotListingMessage;
        case ListingCheck::kListing:
            break;
    }
    return "";
}

ListingCheck CheckListingLines(const ListingLineTable& table) {
    if (table.lines() == 0 || table.longest() > kMaxListingLineBytes)
        return ListingCheck::kNotListing;
    return ListingCheck::kListing;
}

ListingCheck OpenListingFile(Screen& scr, const std::string& dos_name, OpenListing& listing) {
    pc::DosFile& file = listing.file;
    file.assign(dos_name);
    file.reset();
    CheckIO(scr, file);
    const uint32_t size = file.file_size();
    CheckIO(scr, file);
    if (size == 0) return Refuse(scr, listing, ListingCheck::kEmpty);

    std::vector<uint8_t>& chunk = scr.state().work_buffer;
    listing.table.Reset();
    for (uint32_t done = 0; done < size;) {
        // A chunk of 32768 fits the work buffer of 43206 bytes; a file of 70000 bytes is read as
        // 32768, 32768 and 4464.
        const uint32_t want = std::min(kListingChunkSize, size - done);
        uint32_t got = 0;
        file.block_read(chunk.data(), want, &got);
        CheckIO(scr, file);
        if (got == 0) break;  // the file has become shorter since its size was taken
        if (!listing.table.Scan({chunk.data(), got})) {
            return Refuse(scr, listing, ListingCheck::kTooManyLines);
        }
        done += got;
    }
    const ListingCheck check = CheckListingLines(listing.table);
    if (check != ListingCheck::kListing) return Refuse(scr, listing, check);
    return check;
}

std::string ReadListingLine(Screen& scr, OpenListing& listing, int k) {
    std::array<uint8_t, kMaxListingLineBytes> bytes;
    // k must be below lines(), since the length needs entry k + 1. Accepted listings have no line
    // over 19 bytes; the minimum keeps the read inside the array regardless.
    const uint32_t want = std::min<uint32_t>(listing.table.length(k), bytes.size());
    listing.file.seek(listing.table.start(k));
    uint32_t got = 0;
    listing.file.block_read(bytes.data(), want, &got);
    CheckIO(scr, listing.file);
    // Only the bytes actually read are searched; if they hold no CR, all of them are returned.
    const auto end = std::find(bytes.begin(), bytes.begin() + got, kCr);
    return std::string(bytes.begin(), end);
}

}  // namespace screen
