/*
 * Finds the listing files of one kind and keeps them as packed records in a byte buffer the caller
 * provides. CollectListings filters the directory search, fills the table and sets its count,
 * which SortByTime relies on, so collecting comes first. Names are stored blank-padded without
 * their extension, and the file name is rebuilt from the record and the same kind.
 */
#include "screen/listing_viewer_files.h"

#include <cstdio>
#include <cstring>

#include "platform/dos_system.h"

namespace screen {

namespace {

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// The name before the last full stop, when DOS could have listed it.
bool EntryName(const std::string& file_name, std::array<char, kListingNameLen>& name) {
    // Cuts at the last full stop, so "A.B.LST" gives "A.B"; a name without one is taken whole.
    const std::string base = file_name.substr(0, file_name.rfind('.'));
    // A '\\' would part the name into a folder and a file when the viewer opens it.
    if (base.empty() || base.size() > name.size() ||
        base.find_first_of(" \\") != std::string::npos) {
        return false;
    }
    name.fill(' ');
    for (size_t i = 0; i < base.size(); ++i) name[i] = Upper(base[i]);
    return true;
}

void PutWord(uint8_t* p, uint32_t v) {
    // Stores the low byte first whatever the host's byte order; GetWord reads it back the same
    // way.
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t GetWord(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

}  // namespace

const char* ListingExtension(ListingKind kind) {
    return kind == ListingKind::kCompiled ? ".LST" : ".L$T";
}

std::string TrimmedListingName(const ListingFileEntry& e) {
    std::string name(e.name.begin(), e.name.end());
    // For an all-blank name the search gives npos, and npos + 1 wraps to 0, so the whole string is
    // erased.
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
}

std::string ListingFileName(const ListingFileEntry& e, ListingKind kind) {
    return TrimmedListingName(e) + ListingExtension(kind);
}

ListingFileEntry ListingEntryTable::Get(int i) const {
    // The index is not checked here; callers keep it within the table. The record is 8 name bytes,
    // then time at 8 and size at 12.
    const uint8_t* p = &bytes_[static_cast<size_t>(i) * kListingEntrySize];
    ListingFileEntry e;
    std::memcpy(e.name.data(), p, kListingNameLen);
    e.time = GetWord(p + 8);
    e.size = GetWord(p + 12);
    return e;
}

void ListingEntryTable::Set(int i, const ListingFileEntry& e) {
    uint8_t* p = &bytes_[static_cast<size_t>(i) * kListingEntrySize];
    std::memcpy(p, e.name.data(), kListingNameLen);
    PutWord(p + 8, e.time);
    PutWord(p + 12, e.size);
}

CollectStatus CollectListings(pc::DosSystem& dos, ListingKind kind, ListingEntryTable& table) {
    const std::string mask = std::string("*") + ListingExtension(kind);
    int count = 0;
    pc::SearchRec rec;
    for (int rc = dos.find_first(mask, pc::attr::kArchive, rec); rc == 0; rc = dos.find_next(rec)) {
        if (rec.attr & pc::attr::kDirectory) continue;
        ListingFileEntry e;
        if (!EntryName(rec.name, e.name)) continue;
        // Tested after the filters, so skipped entries don't count and a table filled exactly to
        // the limit still succeeds. On this return the table's count is not updated.
        if (count == kMaxListingFiles) return CollectStatus::kTooManyFiles;
        e.time = rec.time;
        e.size = rec.size;
        table.Set(count++, e);
    }
    table.set_count(count);
    return CollectStatus::kOk;
}

void SortByTime(ListingEntryTable& table) {
    for (int i = 1; i < table.count(); ++i) {
        const ListingFileEntry moving = table.Get(i);
        int j = i;
        for (; j > 0; --j) {
            const ListingFileEntry before = table.Get(j - 1);
            // Stopping at equal times keeps such files in the order they were found. Packed times
            // compare as plain numbers because the year is in the top bits and the minute lies
            // below the hour.
            if (before.time <= moving.time) break;
            table.Set(j, before);
        }
        table.Set(j, moving);
    }
}

std::string FormatFileTime(uint32_t packed) {
    const unsigned minute = (packed >> 5) & 0x3F, hour = (packed >> 11) & 0x1F;
    const unsigned day = (packed >> 16) & 0x1F, month = (packed >> 21) & 0x0F;
    // The top seven bits count years from 1980, so 14 means 1994. The text is at most 18
    // characters, which fits the buffer.
    const unsigned year = 1980 + (packed >> 25);
    char text[24];
    std::snprintf(text, sizeof text, "%02u:%02u, %02u.%02u.%u.", hour, minute, day, month, year);
    return text;
}

}  // namespace screen
