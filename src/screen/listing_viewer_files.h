// The listing files of the current directory as the listing viewer lists them: one 16-byte entry
// per file (name without extension, packed DOS time, size) in a table inside a caller's buffer,
// oldest file first. FormatFileTime is the program's one way of writing a file time.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace pc {
class DosSystem;
}

namespace screen {

constexpr int kMaxListingFiles = 1000;
constexpr size_t kListingEntrySize = 16;
constexpr size_t kListingTableBytes = 16384;  // room for 1024 entries
constexpr int kListingNameLen = 8;

inline constexpr char kTooManyListingsMessage[] =
    "Maksimum od 1000 fajlova istog tipa po direktorijumu je predjen !";

enum class ListingKind {
    kCompiled,
    kCreated
};  // NAME.LST of the compiler, NAME.L$T of the creator

const char* ListingExtension(ListingKind kind);  // ".LST" or ".L$T"

struct ListingFileEntry {
    std::array<char, kListingNameLen> name{};  // upper case, blank-filled
    uint32_t time = 0;                         // packed DOS date (high word) and time
    uint32_t size = 0;                         // bytes
};

// The file name of an entry: its name without trailing blanks and the kind's extension.
std::string ListingFileName(const ListingFileEntry& e, ListingKind kind);
std::string TrimmedListingName(const ListingFileEntry& e);

// Entries stored 16 bytes each in a byte buffer (the WorkBuffer), as the viewer keeps them.
class ListingEntryTable {
public:
    explicit ListingEntryTable(std::span<uint8_t> bytes) : bytes_(bytes) {}
    ListingFileEntry Get(int i) const;
    void Set(int i, const ListingFileEntry& e);
    int count() const { return count_; }
    void set_count(int n) { count_ = n; }

private:
    std::span<uint8_t> bytes_;
    int count_ = 0;
};

enum class CollectStatus { kOk, kTooManyFiles };

// Fills the table with the listings of one kind in the current directory, in directory order.
// Names that DOS could not hold (empty, longer than 8 characters, with a blank or a '\') are passed
// over, since the viewer could never open them under the name it shows. A 1001st file gives
// kTooManyFiles; the caller ends the program with kTooManyListingsMessage.
CollectStatus CollectListings(pc::DosSystem& dos, ListingKind kind, ListingEntryTable& table);

// Oldest first by the packed time; entries with equal times keep their order.
void SortByTime(ListingEntryTable& table);

// "HH:MM, DD.MM.YYYY." from a packed DOS date and time.
std::string FormatFileTime(uint32_t packed);

}  // namespace screen
