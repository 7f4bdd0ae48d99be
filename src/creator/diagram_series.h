// The diagrams of one run: the cell stream of the diagram being built, written out and a new
// diagram begun whenever the next block or blank row would pass 400 rows or the stream's
// 43200 bytes. A block is never split between two diagrams.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "creator/block_emit.h"
#include "creator/create_diagrams.h"
#include "creator/creator_dialogs.h"

namespace pc {
class DosSystem;
}

namespace creator {

class DiagramSeries {
public:
    DiagramSeries(pc::DosSystem& dos, CreatorDialogs& dialogs, CreateResult& result,
                  const std::string& first_name);

    ~DiagramSeries();
    DiagramSeries(const DiagramSeries&) = delete;
    DiagramSeries& operator=(const DiagramSeries&) = delete;

    CreatorStatus AppendBlock(const EmittedRows& block);
    CreatorStatus InsertBlankRows(int rows);
    // Writes the diagram being built (at the first END) beside its old file; it takes that
    // file's place together with the listing (PlaceWithListing).
    CreatorStatus Finish() { return WriteCreatedDiagram(false); }
    // The last diagram and the listing text written as listing, both in place or neither.
    CreatorStatus PlaceWithListing(const std::string& listing, std::string_view text);

    int number() const { return number_; }

private:
    CreatorStatus MakeRoom(int rows, size_t bytes);
    CreatorStatus WriteCreatedDiagram(bool in_place);
    void Written();
    CreatorStatus StartNextDiagram();

    pc::DosSystem& dos_;
    CreatorDialogs& dialogs_;
    CreateResult& result_;
    std::string name_;
    std::vector<uint8_t> stream_;
    int rows_ = 0;
    int number_ = 1;
    bool last_pending_ = false;  // the last diagram waits under its pending name
};

// Whether the current drive has room for the creator's files.
bool EnoughDiskSpace(pc::DosSystem& dos);

}  // namespace creator
