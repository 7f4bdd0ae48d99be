// Any bytes as a file offered to the listing window: the line table must not depend on where
// the reads were cut, every line it holds must end in CR LF inside the file, the check must
// refuse what the window could not show, and reading the lines of an accepted file back from
// the disk must give each line's bytes up to its first CR and never more.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_folder.h"
#include "platform/pc.h"
#include "screen/listing_window_lines.h"
#include "screen/screen.h"
#include "support/quiet_ports.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

struct Machine {
    plc_test::QuietPorts host;
    pc::Pc pc{host.host()};
    screen::ScreenState st;
    screen::Screen scr{pc, st};
    Machine() {
        st.fatal_exit = [](const std::string&) { std::abort(); };
    }
};

// The table built from the bytes read in pieces of `piece` bytes.
bool ScanInPieces(screen::ListingLineTable& t, const uint8_t* data, size_t size, size_t piece) {
    t.Reset();
    for (size_t at = 0; at < size; at += piece) {
        if (!t.Scan({data + at, std::min(piece, size - at)})) return false;
    }
    return true;
}

void CheckLines(const screen::ListingLineTable& t, const uint8_t* data, size_t size) {
    Check(t.lines() >= 0 && t.lines() <= screen::kMaxListingLines);
    uint32_t start = t.start(0), longest = 0;
    Check(start == 0);
    for (int k = 0; k < t.lines(); ++k) {
        const uint32_t end = t.start(k + 1);
        Check(end >= start + 2 && end <= size);
        Check(data[end - 2] == '\r' && data[end - 1] == '\n');
        longest = std::max(longest, end - start);
        start = end;
    }
    Check(t.longest() == longest);
}

constexpr int kEndLines = 32, kSpreadLines = 32;

void CheckReadBack(Machine& m, const uint8_t* data, size_t size,
                   const screen::ListingLineTable& whole) {
    static const std::string path = fuzz::ScratchPath("LISTING.LST");
    FILE* f = std::fopen(path.c_str(), "wb");
    Check(f != nullptr);
    Check(std::fwrite(data, 1, size, f) == size);
    std::fclose(f);
    screen::OpenListing listing(m.st.screen_save_buffer);
    const screen::ListingCheck check = screen::OpenListingFile(m.scr, path, listing);
    if (check == screen::ListingCheck::kListing) {
        Check(screen::CheckListingLines(listing.table) == check);
        Check(listing.table.lines() == whole.lines());
        // Each line read back costs a seek and a read: of a long listing, the first and the
        // last lines and an even spread between them, the spread shifted by the input.
        const int lines = listing.table.lines();
        const int stride = std::max(1, lines / kSpreadLines);
        const int phase = size > 1 ? data[1] % stride : 0;
        for (int k = 0; k < lines; ++k) {
            if (k >= kEndLines && k < lines - kEndLines && k % stride != phase) continue;
            const uint32_t start = listing.table.start(k);
            Check(listing.table.length(k) <= screen::kMaxListingLineBytes);
            const uint8_t* line = data + start;
            const uint8_t* cr = std::find(line, data + start + listing.table.length(k), '\r');
            Check(screen::ReadListingLine(m.scr, listing, k) == std::string(line, cr));
        }
        listing.file.close();
    } else {
        Check(!listing.file.is_open());
        Check(check != screen::ListingCheck::kEmpty || size == 0);
    }
    std::remove(path.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Machine* machine = new Machine;
    // Both tables' storage lives as long as the process: a table needs no clearing, its
    // Reset() and Scan() write every entry it reads.
    static std::vector<uint8_t>* storage = new std::vector<uint8_t>(screen::kLineTableBytes);
    static std::vector<uint8_t>* other = new std::vector<uint8_t>(screen::kLineTableBytes);
    screen::ListingLineTable whole(*storage);
    const bool fits = whole.Scan({data, size});
    if (fits) CheckLines(whole, data, size);

    // The first byte picks where the reads are cut; the table must come out the same.
    const size_t piece = size == 0 ? 1 : 1 + data[0] % 37;
    screen::ListingLineTable cut(*other);
    Check(ScanInPieces(cut, data, size, piece) == fits);
    if (fits) {
        Check(cut.lines() == whole.lines());
        // Every line start the same, as the tables store them.
        const size_t used = 4 * size_t(whole.lines() + 1);
        Check(std::memcmp(storage->data(), other->data(), used) == 0);
    }
    CheckReadBack(*machine, data, size, whole);
    return 0;
}
