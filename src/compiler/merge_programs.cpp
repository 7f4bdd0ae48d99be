#include "compiler/merge_programs.h"

#include <functional>
#include <optional>

#include "compiler/code_file.h"
#include "compiler/compile_diagram.h"
#include "compiler/compile_messages.h"
#include "compiler/pending_output.h"
#include "diagram/diagram_name.h"
#include "platform/disk_error.h"
#include "platform/dos_file.h"
#include "plc/instruction_set.h"

namespace compiler {

namespace {

using pc::doserr::kOk;

inline constexpr char kBadFormatPrefix[] = "LO[ FORMAT FAJLA ";
inline constexpr char kNoSpaceText[] = "NEDOVOLJNO PROSTORA NA DISKU !";
inline constexpr char kNoSpaceForListingText[] =
    "NEDOVOLJNO PROSTORA NA DISKU ZA MULTIPL#.LST LISTING!";

MergeResult Failed(MergeFailure failure, std::string file = {}) {
    MergeResult r;
    r.failure = failure;
    r.file = std::move(file);
    return r;
}

// Size of an existing file, nullopt when it cannot be opened.
std::optional<uint32_t> SizeOf(const std::string& file_name) {
    pc::DosFile f;
    f.assign(file_name);
    f.reset();
    if (f.io_result() != kOk) return std::nullopt;
    const uint32_t size = f.file_size();
    const bool sized = f.io_result() == kOk;
    f.close();
    f.io_result();
    return sized ? std::optional(size) : std::nullopt;
}

// A merged program keeps one END, at its very end, so each part must hold exactly that: a
// dropped last record that is not END would lose an instruction, an END inside would cut the
// program short.
bool EndsWithItsOnlyEnd(std::span<const uint8_t> code) {
    for (size_t at = 0; at < code.size(); at += plc::kRecordSize) {
        const bool last = at + plc::kRecordSize == code.size();
        if ((code[at] == plc::OpEnd) != last) return false;
    }
    return true;
}

// Reads the whole code file into buffer; its size, or nullopt when it is not a code file that
// can be merged.
std::optional<uint32_t> ReadCodeFile(const std::string& file_name, std::span<uint8_t> buffer) {
    pc::DosFile f;
    f.assign(file_name);
    f.reset();
    if (f.io_result() != kOk) return std::nullopt;
    const uint32_t size = f.file_size();
    bool ok = f.io_result() == kOk && size > 0 && size <= kMaxMergeCodeSize &&
              size % plc::kRecordSize == 0 && size <= buffer.size();
    if (ok) {
        uint32_t got = 0;
        f.block_read(buffer.data(), size, &got);
        ok = f.io_result() == kOk && got == size;
    }
    f.close();
    f.io_result();
    if (!ok || !EndsWithItsOnlyEnd(buffer.first(size))) return std::nullopt;
    return size;
}

// Feeds every line of a text file (without its CR LF) to take, reading through chunk; false
// when the file cannot be read or take refuses a line. A line is cut off after limit bytes:
// take sees that it is too long without the rest being kept.
bool ForEachLine(const std::string& file_name, std::span<uint8_t> chunk, size_t limit,
                 const std::function<bool(std::string_view)>& take) {
    pc::DosFile f;
    f.assign(file_name);
    f.reset();
    if (f.io_result() != kOk) return false;
    std::string line;
    bool ok = true;
    auto end_line = [&] {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ok = take(line);
        line.clear();
    };
    while (ok) {
        uint32_t got = 0;
        f.block_read(chunk.data(), static_cast<uint32_t>(chunk.size()), &got);
        if (f.io_result() != kOk) {
            ok = false;
            break;
        }
        if (got == 0) break;
        for (uint32_t i = 0; i < got && ok; ++i) {
            if (chunk[i] == '\n') {
                end_line();
            } else if (line.size() <= limit + 1) {  // one more for the CR
                line += static_cast<char>(chunk[i]);
            }
        }
    }
    if (ok && !line.empty()) end_line();
    f.close();
    f.io_result();
    return ok;
}

struct CodeCheck {
    MergeResult failure;  // kNone when every file can be merged
    uint32_t total = 0;   // bytes of all the code files
};

CodeCheck CheckCodeFiles(const MergeRequest& req) {
    CodeCheck check;
    for (const std::string& name : req.names) {
        const std::string file_name = CodeFileName(name);
        const auto size = ReadCodeFile(file_name, req.work_buffer);
        if (!size) {
            check.failure = Failed(MergeFailure::kBadCodeFile, file_name);
            return check;
        }
        check.total += *size;
    }
    return check;
}

std::optional<uint32_t> ListingsSize(std::span<const std::string> names) {
    uint32_t total = 0;
    for (const std::string& name : names) {
        const auto size = SizeOf(ListingFileName(name));
        if (!size) return std::nullopt;
        total += *size;
    }
    return total;
}

// Each file is read and checked again as it is copied: it may have changed since the check.
MergeResult WriteCode(const MergeRequest& req, PendingOutput& out, uint32_t& records) {
    records = 0;
    if (!out.Open(kMergedCodeName)) return Failed(MergeFailure::kDiskError);
    for (size_t i = 0; i < req.names.size(); ++i) {
        const std::string file_name = CodeFileName(req.names[i]);
        const auto size = ReadCodeFile(file_name, req.work_buffer);
        if (!size) return Failed(MergeFailure::kBadCodeFile, file_name);
        const bool last = i + 1 == req.names.size();
        const uint32_t kept = last ? *size : *size - plc::kRecordSize;
        if (!out.Write(req.work_buffer.first(kept))) return Failed(MergeFailure::kDiskError);
        records += kept / plc::kRecordSize;
    }
    return out.Finish() ? MergeResult{} : Failed(MergeFailure::kDiskError);
}

// Returns kDiskError when the output failed, kBadListing when a listing did.
MergeResult WriteListing(const MergeRequest& req, PendingOutput& out) {
    if (!out.Open(kMergedListingName, req.text_buffer)) return Failed(MergeFailure::kDiskError);
    unsigned n = 0;
    bool output_failed = false;
    const auto take = [&](std::string_view line) {
        if (line.size() < kMinMergeLineLength || line.size() > kMaxMergeLineLength) return false;
        if (line[5] == 'E') return true;  // the END of each part; one closes the whole
        const bool written = out.Write(plc::FourDigits(n)) && out.Write(line.substr(4)) &&
                             out.Write(std::string_view("\r\n"));
        ++n;
        output_failed = !written;
        return written;
    };
    for (const std::string& name : req.names) {
        if (!ForEachLine(ListingFileName(name), req.work_buffer, kMaxMergeLineLength, take)) {
            if (output_failed) return Failed(MergeFailure::kDiskError);
            return Failed(MergeFailure::kBadListing, diagram::DiagramName::FromField(name).str());
        }
    }
    if (!out.Write(ListingLine(n, "END")) || !out.Finish()) return Failed(MergeFailure::kDiskError);
    return MergeResult{};
}

void EraseQuietly(const std::string& file_name) {
    pc::DosFile f;
    f.assign(file_name);
    f.erase();
    f.io_result();
}

}  // namespace

std::string MergeMessage(const MergeResult& result) {
    switch (result.failure) {
        case MergeFailure::kNone:
            return "";
        case MergeFailure::kBadCodeFile:
            return kBadFormatPrefix + result.file;
        case MergeFailure::kNoSpace:
            return kNoSpaceText;
        case MergeFailure::kNoSpaceForListing:
            return kNoSpaceForListingText;
        case MergeFailure::kBadListing:
            return "GRE[KA U FAJLU " + result.file + ".LST ILI DISK ERROR !";
        case MergeFailure::kDiskError:
            return pc::kDiskErrorText;
    }
    return "";
}

bool FileExistsHere(const std::string& file_name) { return SizeOf(file_name).has_value(); }

bool AllListingsExist(std::span<const std::string> names) {
    return ListingsSize(names).has_value();
}

MergeResult MergePrograms(const MergeRequest& req) {
    const CodeCheck code = CheckCodeFiles(req);
    if (!code.failure.ok()) return code.failure;
    if (req.disk_free < static_cast<int64_t>(code.total)) return Failed(MergeFailure::kNoSpace);
    // The old files stay until the new ones are complete, so both must fit beside them.
    const std::optional<uint32_t> listings =
        req.with_listing ? ListingsSize(req.names) : std::nullopt;
    if (listings && req.disk_free < static_cast<int64_t>(code.total) + *listings) {
        return Failed(MergeFailure::kNoSpaceForListing);
    }

    MergeResult result;
    PendingOutput code_out, listing_out;
    if (MergeResult r = WriteCode(req, code_out, result.records); !r.ok()) return r;
    if (listings) {
        if (MergeResult r = WriteListing(req, listing_out); !r.ok()) return r;
    }
    PendingOutput* outputs[] = {&code_out, &listing_out};
    if (const auto unreplaced = CommitTogether(std::span(outputs, listings ? 2 : 1))) {
        return Failed(MergeFailure::kDiskError, *unreplaced);
    }
    result.listing_made = listings.has_value();
    result.listing_dropped = req.with_listing && !listings;
    // A listing of an earlier merge would no longer match the new program.
    if (result.listing_dropped) EraseQuietly(kMergedListingName);
    return result;
}

}  // namespace compiler
