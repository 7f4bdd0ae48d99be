/*
 * Builds and searches the in-memory table of diagram names. A scan collects the directory's
 * entries in a separate list, sorts them by time stamp and only then copies the names into the
 * table; a search or an append afterwards moves the table's current index. Names are held as
 * exactly 8 blank-padded characters without a terminator, so every name given by a caller goes
 * through the same padding before it is stored or compared.
 */
#include "diagram/sav_table.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "diagram/diagram_name.h"
#include "platform/dos_system.h"

namespace diagram {

namespace {

struct ScanRecord {
    std::array<char, kNameLen> name;
    uint32_t stamp;  // packed DOS date (high word) and time: ordered as date, then time
};

// The cast matters: std::toupper is undefined for negative values, which a plain char above 7Fh
// can have.
char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

bool SameLetter(char a, char b) { return Upper(a) == Upper(b); }

// The part of a directory entry's name before the dot, as DOS lists it: upper case.
std::array<char, kNameLen> NameBeforeDot(const std::string& file_name) {
    std::array<char, kNameLen> name;
    // The blanks go in first and stay wherever the base name is shorter: "ab.sav" gives AB and six
    // blanks. A name without a dot is taken whole, then cut to 8.
    name.fill(' ');
    const std::string base = file_name.substr(0, file_name.find('.'));
    const size_t n = std::min(base.size(), name.size());
    std::transform(base.begin(), base.begin() + n, name.begin(), Upper);
    return name;
}

void StoreName(std::array<char, kNameLen>& slot, const std::string& name8) {
    const std::string padded = PadName(name8);
    std::copy(padded.begin(), padded.end(), slot.begin());
}

}  // namespace

std::string PadName(const std::string& name) {
    std::string padded = name.substr(0, kNameLen);
    padded.resize(kNameLen, ' ');
    return padded;
}

std::string SavFileName(const std::string& name8) {
    return DiagramName::FromField(name8).File(kSavExtension);
}

// The index is not checked; the caller keeps it within 0..count-1.
std::string SavName(const SavTable& t, int index) {
    return std::string(t.names[index].begin(), t.names[index].end());
}

ScanStatus ScanSavFiles(pc::DosSystem& dos, SavTable& t) {
    std::vector<ScanRecord> records;
    pc::SearchRec rec;
    for (int rc = dos.find_first("*.SAV", 0, rec); rc == 0; rc = dos.find_next(rec)) {
        if (rec.attr & pc::attr::kDirectory) continue;
        records.push_back({NameBeforeDot(rec.name), rec.time});
        // The 1001st file ends the scan here, before anything in t has been written.
        if (records.size() > size_t{kSavMaxNames}) return ScanStatus::TooManyFiles;
    }
    t.count = static_cast<int>(records.size());
    if (t.count == 0) return ScanStatus::Ok;
    std::stable_sort(records.begin(), records.end(),
                     [](const ScanRecord& a, const ScanRecord& b) { return a.stamp < b.stamp; });
    for (int i = 0; i < t.count; ++i) t.names[i] = records[i].name;
    t.current = t.count - 1;
    return ScanStatus::Ok;
}

bool FindInSavTable(SavTable& t, const std::string& name8) {
    const std::string padded = PadName(name8);
    for (int i = 0; i < t.count; ++i) {
        // Letter case is ignored because scanned names are upper case while appended ones keep the
        // case they came in.
        if (std::equal(padded.begin(), padded.end(), t.names[i].begin(), SameLetter)) {
            t.current = i;
            return true;
        }
    }
    return false;
}

void AppendToSavTable(SavTable& t, const std::string& name8) {
    if (t.count >= kSavMaxNames) return;
    StoreName(t.names[t.count], name8);
    // The old count is the new name's index: with 3 names it goes to slot 3, current becomes 3 and
    // count 4.
    t.current = t.count++;
}

}  // namespace diagram
