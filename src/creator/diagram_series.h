// The diagrams of one run: the cell stream of the diagram being built, written out and a new
// diagram begun whenever the next block or blank row would pass 400 rows or the stream's
// 43200 bytes. A block is never split between two diagrams.
#pragma once
#include <string>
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

    CreatorStatus AppendBlock(const EmittedRows& block);
    CreatorStatus InsertBlankRows(int rows);
    // Writes the diagram being built (at the first END).
    CreatorStatus Finish() { return WriteCreatedDiagram(); }

    int number() const { return number_; }

private:
    CreatorStatus MakeRoom(int rows, size_t bytes);
    CreatorStatus WriteCreatedDiagram();
    CreatorStatus StartNextDiagram();

    pc::DosSystem& dos_;
    CreatorDialogs& dialogs_;
    CreateResult& result_;
    std::string name_;
    std::vector<uint8_t> stream_;
    int rows_ = 0;
    int number_ = 1;
};

// Whether the current drive has room for the creator's files.
bool EnoughDiskSpace(pc::DosSystem& dos);

}  // namespace creator
