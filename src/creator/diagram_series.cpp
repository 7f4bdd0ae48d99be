/*
 * Gathers rows into one stream in memory and cuts it into diagram files. When the next rows do not
 * fit, the full diagram is written straight to its file, the next name is asked for and the stream
 * starts empty. The last diagram is instead written under a pending name and put in place together
 * with the listing; if that step is not reached, the destructor erases it.
 */
#include "creator/diagram_series.h"

#include "creator/created_diagram.h"
#include "platform/dos_file.h"
#include "platform/dos_system.h"
#include "platform/replace_together.h"

namespace creator {

bool EnoughDiskSpace(pc::DosSystem& dos) { return dos.disk_free() >= kNeededDiskSpace; }

DiagramSeries::DiagramSeries(pc::DosSystem& dos, CreatorDialogs& dialogs, CreateResult& result,
                             const std::string& first_name)
    : dos_(dos), dialogs_(dialogs), result_(result), name_(first_name) {
    stream_.reserve(kMaxCellStreamBytes);
    result_.diagrams_begun = 1;
}

CreatorStatus DiagramSeries::AppendBlock(const EmittedRows& block) {
    // A block is not split between diagrams: with 395 rows used, 5 more still fit, while a block
    // of 6 goes whole into the next one.
    if (const CreatorStatus s = MakeRoom(block.rows, block.bytes.size()); s != status::kOk) {
        return s;
    }
    // Only a block larger than a whole diagram could still not fit.
    if (rows_ + block.rows > kMaxDiagramRows ||
        stream_.size() + block.bytes.size() > kMaxCellStreamBytes) {
        return status::kBufferFull;
    }
    stream_.insert(stream_.end(), block.bytes.begin(), block.bytes.end());
    rows_ += block.rows;
    return status::kOk;
}

CreatorStatus DiagramSeries::InsertBlankRows(int rows) {
    for (int i = 0; i < rows; ++i) {
        // Room is made row by row, so unlike a block a gap may be divided: at 399 rows, 3 blank
        // rows leave 1 here and 2 in the next diagram.
        if (const CreatorStatus s = MakeRoom(1, 12); s != status::kOk) return s;
        stream_.insert(stream_.end(), 12, 0x20);
        ++rows_;
    }
    return status::kOk;
}

CreatorStatus DiagramSeries::MakeRoom(int rows, size_t bytes) {
    if (rows_ + rows <= kMaxDiagramRows && stream_.size() + bytes <= kMaxCellStreamBytes) {
        return status::kOk;
    }
    // Must come before StartNextDiagram, which replaces name_.
    if (const CreatorStatus s = WriteCreatedDiagram(true); s != status::kOk) return s;
    return StartNextDiagram();
}

CreatorStatus DiagramSeries::WriteCreatedDiagram(bool in_place) {
    const std::string file_name = name_ + ".sav";
    dialogs_.ShowStatus(WritingMessage(file_name));
    pc::DosFile file;
    const std::vector<uint8_t> bytes = CreatedDiagramFile(stream_);
    if (!(in_place ? pc::WriteWholeFile(file, file_name, bytes)
                   : pc::WritePendingFile(file, file_name, bytes))) {
        result_.unwritten_file = file_name;
        return status::kDiagramWriteError;
    }
    if (in_place) {
        Written();
    } else {
        // Not yet counted as written: result_ names a diagram only once it stands under its final
        // name.
        last_pending_ = true;
    }
    stream_.clear();
    rows_ = 0;
    return status::kOk;
}

void DiagramSeries::Written() {
    result_.written.push_back(name_);
    if (result_.written.size() == 1) result_.created_name = name_;
}

CreatorStatus DiagramSeries::PlaceWithListing(const std::string& listing, std::string_view text) {
    pc::DosFile file;
    // If this fails, last_pending_ is still set and the destructor removes the pending diagram.
    if (!pc::WritePendingFile(file, listing, text)) {
        result_.unwritten_file = listing;
        return status::kListingWriteError;
    }
    // The order matters: placed.failed indexes this array, and 0 is read below as the diagram.
    const std::string targets[] = {name_ + ".sav", listing};
    const pc::ReplaceOutcome placed = pc::ReplaceTogether(targets);
    last_pending_ = false;
    if (!placed.ok) {
        result_.unwritten_file = targets[placed.failed];
        return placed.failed == 0 ? status::kDiagramWriteError : status::kListingWriteError;
    }
    Written();
    return status::kOk;
}

DiagramSeries::~DiagramSeries() {
    if (!last_pending_) return;
    pc::DosFile file;
    file.assign(pc::PendingName(name_ + ".sav"));
    file.erase();
    file.io_result();
}

CreatorStatus DiagramSeries::StartNextDiagram() {
    dialogs_.ShowStatus(number_ == 1 ? "(dijagram je ve}i od 12x400, pa ne mo`e stati u editor)"
                                     : "(kraj " + std::to_string(number_) + ". bloka)");
    // Refused before a name is asked for; the twelve diagrams already written stay.
    if (number_ + 1 > kMaxDiagrams) return status::kTooManyDiagrams;
    ++number_;
    result_.diagrams_begun = number_;
    const std::optional<std::string> name = dialogs_.NextDiagramName(number_);
    if (!name) return status::kCancelled;
    name_ = *name;
    // Checked anew for each diagram, since the one just written has taken space.
    if (!EnoughDiskSpace(dos_)) return status::kNoDiskSpace;
    if (number_ == 2) result_.listing_base = kMultipleListingBase;
    dialogs_.ShowStatus(kWorking);
    return status::kOk;
}

}  // namespace creator
