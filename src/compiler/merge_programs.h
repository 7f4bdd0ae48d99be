// Merging compiled diagrams: the code files of 2 to 12 diagrams, in the order chosen, joined
// into one program "multipl#.cod" with a single END at its end, and on request their listings
// into "MULTIPL#.LST", renumbered from 0000 and closed with one END line. The editor's merge
// screen and plctool share it.
//
// Everything is checked before anything is replaced: each code file must exist, be readable,
// hold 1..14400 bytes in whole records and end with its only END. Both new files are written
// whole under their pending names first and put in place only when both are complete, so on
// any failure the old merged files keep every byte.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace compiler {

constexpr int kMinMergeFiles = 2;
constexpr int kMaxMergeFiles = 12;
constexpr uint32_t kMaxMergeCodeSize = 14400;
// A listing line without its CR LF is refused outside these lengths.
constexpr size_t kMinMergeLineLength = 7, kMaxMergeLineLength = 19;

// Room for the merged listing's lines, so that it goes out in a few writes.
constexpr size_t kMergeTextBytes = 65520;

// Said when a listing was wanted but one of the diagrams has none.
inline constexpr char kMergeNoListingWarning[] =
    "UPOZORENJE: LISTING NE POSTOJI - NE]E BITI KREIRAN MULTIPL#.LST";

inline constexpr char kMergedCodeName[] = "multipl#.cod";
inline constexpr char kMergedListingName[] = "MULTIPL#.LST";

enum class MergeFailure {
    kNone,
    kBadCodeFile,        // missing, unreadable, wrong size or not ending in its only END
    kNoSpace,            // less free space than the code files need
    kNoSpaceForListing,  // less free space than the code files and the listings need
    kBadListing,         // a listing line of the wrong length, or a listing that cannot be read
    kDiskError,          // a merged file could not be written or put in place
};

struct MergeRequest {
    std::span<const std::string> names;  // diagram names, trailing blanks allowed
    bool with_listing = false;           // ListingWanted
    int64_t disk_free = 0;               // bytes free on the current drive
    std::span<uint8_t> work_buffer;      // at least kMaxMergeCodeSize bytes: one code file
    std::span<uint8_t> text_buffer;      // the merged listing's lines: kMergeTextBytes
};

struct MergeResult {
    MergeFailure failure = MergeFailure::kNone;
    // The file the failure names ("A.cod", "A"; for kDiskError the merged file that could not
    // be replaced, empty when writing failed), else empty.
    std::string file;
    bool listing_made = false;  // MULTIPL#.LST was written
    // A listing was wanted but one of the diagrams has none: only the code was merged.
    bool listing_dropped = false;
    uint32_t records = 0;  // records in the merged code file
    bool ok() const { return failure == MergeFailure::kNone; }
};

// The message the program shows for a failed merge (7-bit text); empty on success.
std::string MergeMessage(const MergeResult& result);

// True when the file can be opened in the current directory.
bool FileExistsHere(const std::string& file_name);

// True when every chosen diagram has its listing in the current directory.
bool AllListingsExist(std::span<const std::string> names);

// Merges the named diagrams' files of the current directory.
MergeResult MergePrograms(const MergeRequest& req);

}  // namespace compiler
