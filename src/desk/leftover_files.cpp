/*
 * Finds the pending files by pattern search and erases them one at a time.
 */
#include "desk/leftover_files.h"

#include <string>
#include <vector>

#include "platform/dos_file.h"

namespace desk {

namespace {

// Gathers all names before the first erase, so the search never runs over a directory that is
// being changed.
void CollectMatches(pc::DosSystem& dos, const std::string& pattern, std::vector<std::string>& out) {
    pc::SearchRec rec;
    for (int r = dos.find_first(pattern, 0, rec); r == pc::doserr::kOk; r = dos.find_next(rec)) {
        out.push_back(rec.name);
    }
}

}  // namespace

int RemoveLeftoverFiles(pc::DosSystem& dos) {
    std::vector<std::string> names;
    CollectMatches(dos, pc::kPendingPattern, names);
    int removed = 0;
    pc::DosFile file;
    for (const std::string& name : names) {
        file.assign(name);
        file.erase();
        // A file that cannot be erased is left uncounted, and the loop goes on.
        removed += file.io_result() == pc::doserr::kOk;
    }
    return removed;
}

}  // namespace desk
