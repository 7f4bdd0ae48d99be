// The line table of a listing shown in the listing window: the file offset of every line start,
// 4 bytes each in a caller's buffer (ScreenSaveBuffer), found by reading the file in chunks of
// 32768 bytes (into the WorkBuffer). Lines end with CR LF; bytes after the last CR LF form no
// line. A file is shown only when it has 1..16377 lines of at most 19 bytes with their CR LF,
// which every listing of the compiler, of merging and of the diagram creator has.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "platform/dos_file.h"

namespace screen {

class Screen;

constexpr uint32_t kListingChunkSize = 32768;
constexpr int kMaxListingLines = 16377;
constexpr uint32_t kMaxListingLineBytes = 19;  // CR LF included
// Line starts the table holds at most: entry 0 and one after each line.
constexpr size_t kLineTableBytes = 4 * (kMaxListingLines + 1);

inline constexpr char kEmptyListingMessage[] = "FAJL NULTE DU@INE !";
inline constexpr char kTooManyLinesMessage[] = "FAJL IMA PREVI[E LINIJA !";
inline constexpr char kNotListingMessage[] = "FAJL NIJE PLC VORLAN LISTING FAJL !";
// CheckIO's end of the program after a failed file call.

class ListingLineTable {
public:
    // storage: at least kLineTableBytes.
    explicit ListingLineTable(std::span<uint8_t> storage);

    void Reset();  // no line; entry 0 is offset 0
    // The next bytes of the file, in order; chunks may end anywhere, also between CR and LF.
    // False once the file has more than kMaxListingLines lines (the rest is not scanned).
    bool Scan(std::span<const uint8_t> bytes);

    int lines() const { return lines_; }
    uint32_t start(int k) const;  // k = 0..lines(): entry lines() is the end of the last line
    uint32_t length(int k) const { return start(k + 1) - start(k); }  // CR LF included
    uint32_t longest() const { return longest_; }  // the longest line's length; 0 for none

private:
    void Put(int k, uint32_t offset);

    std::span<uint8_t> storage_;
    int lines_ = 0;
    uint32_t scanned_ = 0;   // bytes scanned so far
    bool after_cr_ = false;  // the last byte scanned was CR
    bool overflow_ = false;
    uint32_t last_start_ = 0;  // where the line after the last one begins
    uint32_t longest_ = 0;
};

enum class ListingCheck { kListing, kEmpty, kTooManyLines, kNotListing };

// The refusal's message; empty for kListing.
std::string ListingCheckMessage(ListingCheck check);

// After a complete scan: no line at all, or a line longer than 19 bytes, is not a listing.
ListingCheck CheckListingLines(const ListingLineTable& table);

// An open listing with its line table, as the listing window shows it.
struct OpenListing {
    OpenListing(std::span<uint8_t> table_storage) : table(table_storage) {}
    pc::DosFile file;
    ListingLineTable table;
};

// Opens dos_name (record size 1) and builds its line table, reading chunks into the screen
// state's WorkBuffer; the table goes into ScreenSaveBuffer. An open or read failure ends the
// program (CheckIO). A refused file is closed again.
ListingCheck OpenListingFile(Screen& scr, const std::string& dos_name, OpenListing& listing);

// Line k without its CR LF (the bytes before the first CR), never read beyond the line's end.
// A failed seek or read ends the program (CheckIO).
std::string ReadListingLine(Screen& scr, OpenListing& listing, int k);

}  // namespace screen
