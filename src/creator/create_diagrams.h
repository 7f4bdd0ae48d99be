// The diagram creator as a whole: a code file NAME.cod read block by block, every block laid
// out and appended to diagram files of at most 400 rows (NAME.sav, then the names asked for),
// and the whole code file listed into NAME.L$T (multipl#.L$T when several diagrams were
// made). Nothing is erased: every file goes to disk complete or not at all.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "creator/block_tables.h"
#include "creator/creator_dialogs.h"
#include "creator/creator_status.h"
#include "plc/instruction_set.h"

namespace pc {
class DosSystem;
}

namespace creator {

constexpr int kMaxDiagrams = 12;
constexpr int64_t kNeededDiskSpace = 43520;

// The creator's working tables, kept between runs; every run sets what it uses.
struct CreatorState {
    BlockTables tables;
};

struct CreateResult {
    CreatorStatus status = status::kOk;
    std::string listing_base = "*";  // the listing's name, "*" before it is known
    std::string created_name = "*";  // the first diagram written, "*" before it is
    int diagrams_begun = 0;
    std::vector<std::string> written;  // the diagram names written, in order
    // After kDiagramWriteError or kListingWriteError: the file that could not be written or
    // replaced ("NAME.sav", "NAME.L$T").
    std::string unwritten_file;
};

// The run on NAME.cod of the current directory (name without trailing blanks).
CreateResult CreateDiagrams(pc::DosSystem& dos, const std::string& name, CreatorDialogs& dialogs,
                            CreatorState& st);

// The three-byte records of a code file; false when its size is 0, 65536 or more, or not a
// multiple of 3.
bool DecodeCodeFile(std::span<const uint8_t> bytes, std::vector<plc::Instruction>& out);

}  // namespace creator
