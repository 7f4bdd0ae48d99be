// Files that belong together (a code file and its listing, a diagram and its listing) replaced
// as a unit: each was written whole under its pending name (PendingName of its target) and
// closed; either every target gets its new contents or every target keeps its old ones.
//
// Every target is checked first (a folder, a read-only file or a folder that cannot be written
// in is refused before anything is touched). Each old target is kept under a hard link (or a
// copy) beside it while the renames run; if a later rename still fails, the earlier targets get
// their old files back and those that did not exist are removed again. A run killed in between
// leaves every file whole, old or new, and only names of the pending form (kPendingPattern)
// that start-up removes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace pc {

class DosFile;

struct ReplaceOutcome {
    bool ok = true;
    size_t failed = 0;  // when !ok: the index of the target that could not be replaced
    int code = 0;       // when !ok: the DOS error code
};

// Replaces every target by its pending file, or none. On failure every pending file of the
// set is erased as well, so nothing of the attempt is left.
ReplaceOutcome ReplaceTogether(std::span<const std::string> targets);

}  // namespace pc
