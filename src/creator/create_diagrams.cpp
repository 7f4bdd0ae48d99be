/*
 * Turns a code file into ladder diagrams and a listing. The whole program is decoded into memory,
 * then BlockLoop reads it block by block into the shared BlockTables, checks the branch balance,
 * and takes one or two networks through node analysis, layout and emission into the rows appended
 * to the DiagramSeries. The tables are refilled from index 1 for each block, so a block must be
 * drawn or blanked before the next is read. The last diagram and the listing are placed together,
 * and only after the loop has ended without error.
 */
#include "creator/create_diagrams.h"

#include <algorithm>

#include "compiler/code_file.h"
#include "creator/block_emit.h"
#include "creator/block_layout.h"
#include "creator/created_listing.h"
#include "creator/diagram_series.h"
#include "creator/node_analysis.h"
#include "platform/dos_file.h"
#include "platform/dos_system.h"

namespace creator {

using namespace compiler;
using namespace plc;

namespace {

// 65535 is itself a multiple of the three-byte record, so the largest file holds 21845
// instructions.
constexpr uint32_t kMaxCodeFileBytes = 65535;

// The instructions of one block as read: where it starts in the file, where it ends.
struct BlockRead {
    enum class Kind { Block, End, TooLong, Failed } kind = Kind::Block;
    CreatorStatus status = status::kOk;
    int first_address = 0;
    int last_address = 0;
};

// Walks the program with next_ as its only position. Blocks too long or too complicated become
// blank rows and the walk goes on; any other failure ends the run with its status.
class BlockLoop {
public:
    BlockLoop(std::span<const plc::Instruction> program, CreatorDialogs& dialogs,
              DiagramSeries& series, BlockTables& t)
        : program_(program), dialogs_(dialogs), series_(series), t_(t) {}

    // Runs up to the first END; the address after it in end_address().
    CreatorStatus Run() {
        for (;;) {
            const BlockRead read = ReadBlock();
            switch (read.kind) {
                case BlockRead::Kind::Failed:
                    return read.status;
                case BlockRead::Kind::End:
                    return series_.Finish();
                case BlockRead::Kind::TooLong:
                    if (const CreatorStatus s = Blank(read); s != status::kOk) return s;
                    break;
                case BlockRead::Kind::Block:
                    if (const CreatorStatus s = DrawBlock(read); s != status::kOk) return s;
                    break;
            }
        }
    }

    size_t end_address() const { return next_; }

private:
    // The next block into the tables, up to and including its output instruction. A block too
    // long for them is read on to its output all the same, so that reading always moves on.
    BlockRead ReadBlock() {
        BlockRead read;
        read.first_address = static_cast<int>(next_);
        int n = 0;
        bool too_long = false;
        for (;;) {
            if (next_ >= program_.size()) return {BlockRead::Kind::Failed, status::kEndMissing};
            // Tested before the read, so a block of exactly 511 instructions, output included,
            // still fits. From the 512th on, nothing more is stored and n stays at 511, which
            // keeps the table indices in range.
            if (n == kMaxBlockInstructions) too_long = true;
            const plc::Instruction ins = program_[next_++];
            const bool at_file_end = next_ == program_.size();
            // The last record must be an END that starts a block. An END there after unfinished
            // instructions reports kEndMissing, as an output or contact does; kEndInsideBlock is
            // left for an END with more records behind it.
            if (at_file_end && !(ins.opcode == plc::OpEnd && n == 0)) {
                return {BlockRead::Kind::Failed, status::kEndMissing};
            }
            if (ins.opcode == plc::OpEnd) {
                if (n == 0) return {BlockRead::Kind::End};
                return {BlockRead::Kind::Failed, status::kEndInsideBlock};
            }
            if (!too_long) {
                ++n;
                t_.op[n] = ins.opcode;
                t_.arg[n] = ins.operand;
            }
            if (IsOutput(ins.opcode)) break;
        }
        t_.count = n;
        // next_ already points past the output, so the last address is one less.
        read.last_address = static_cast<int>(next_) - 1;
        read.kind = too_long ? BlockRead::Kind::TooLong : BlockRead::Kind::Block;
        return read;
    }

    // Chooses between one and two networks from the number of branches left open. The first LD is
    // not counted; each later LD opens a branch and each AND LD or OR LD joins two into one. LD,
    // LD, AND LD, OUT leaves d = 0, one network; LD, LD, CNT leaves d = 1, a second network.
    CreatorStatus DrawBlock(const BlockRead& read) {
        const int n = t_.count;
        // Also catches a block that is nothing but an output, where op[1] is the output itself.
        if (PlainOpcode(t_.op[1]) != plc::OpLd) return status::kNoLoad;
        int d = 0;
        for (int i = 2; i <= n - 1; ++i) {
            const uint8_t p = PlainOpcode(t_.op[i]);
            if (p == plc::OpLd) ++d;
            if (p == plc::OpAndLd || p == plc::OpOrLd) --d;
        }
        const uint8_t out = t_.op[n];
        EmittedRows rows;
        StepResult r;
        if (d == 0) {
            if (out == plc::OpHr || plc::IsCnt(out)) return status::kNeedsSingleOutput;
            r = Network(BlockKind::Single, 1, n - 1, rows);
        } else if (d == 1) {
            if (!(out == plc::OpHr || plc::IsCnt(out))) return status::kNeedsTwoInputOutput;
            const int second = SecondNetwork(n);
            if (second == 0) return status::kNoSecondNetwork;
            r = Network(BlockKind::SetInput, 1, second - 1, rows);
            // Both networks emit into the same rows, the set input first, so the block is appended
            // as a whole. If the second proves too complicated, the rows of the first are dropped
            // with it and the entire block is blanked.
            if (r.done()) r = Network(BlockKind::ResetInput, second, n - 1, rows);
        } else {
            return status::kBadBranchCount;
        }
        if (r.kind == StepResult::Kind::Failed) return r.status;
        if (r.kind == StepResult::Kind::TooComplicated) return Blank(read);
        // Emission reports through the rows and not through the StepResult, so its status needs
        // this separate test before anything is appended.
        if (rows.status != status::kOk) return rows.status;
        return series_.AppendBlock(rows);
    }

    // Analysis must come first, as the layout works from the nodes it leaves in the tables. Each
    // network gets a fresh, empty matrix.
    StepResult Network(BlockKind kind, int first, int last, EmittedRows& rows) {
        const StepResult analysed = AnalyseNodes(t_, first, last);
        if (!analysed.done()) return analysed;
        BlockMatrix m;
        const StepResult laid = LayoutBlock(t_, kind, first, last, t_.count, m);
        if (laid.done()) EmitBlock(m, t_, rows);
        return laid;
    }

    // Where the reset network of an HR or CNT block begins; 0 when nowhere.
    int SecondNetwork(int n) const {
        int c = 1;
        for (int i = n - 1; i >= 2; --i) {
            const uint8_t p = PlainOpcode(t_.op[i]);
            if (p == plc::OpLd) --c;
            if (p == plc::OpAndLd || p == plc::OpOrLd) ++c;
            if (c == 0) return i;
        }
        return 0;
    }

    // Once an answer turns ask_ off, later blocks silently get the same number of rows. Until then
    // each question offers the previous answer.
    CreatorStatus Blank(const BlockRead& read) {
        if (ask_) {
            dialogs_.ShowStatus("Na|en previ{e komplikovan blok, instrukcije " +
                                std::to_string(read.first_address) + "-" +
                                std::to_string(read.last_address) + ".");
            const BlankRowsAnswer a =
                dialogs_.AskBlankRows(read.first_address, read.last_address, blank_rows_);
            // The answer comes from outside the loop, so it is forced into 0..17; 0 leaves the
            // block out without a gap.
            blank_rows_ = std::clamp(a.rows, 0, kMaxBlankRows);
            ask_ = a.ask_again;
        }
        const CreatorStatus s = series_.InsertBlankRows(blank_rows_);
        if (s == status::kOk) dialogs_.ShowStatus(kWorking);
        return s;
    }

    std::span<const plc::Instruction> program_;
    CreatorDialogs& dialogs_;
    DiagramSeries& series_;
    BlockTables& t_;
    size_t next_ = 0;
    bool ask_ = true;
    int blank_rows_ = kFirstBlankRows;
};

CreatorStatus ReadProgram(const std::string& name, std::vector<plc::Instruction>& program) {
    pc::DosFile file;
    file.assign(name + ".cod");
    file.reset();
    if (file.io_result() != pc::doserr::kOk) return status::kNoCodeFile;
    const uint32_t size = file.file_size();
    if (file.io_result() != pc::doserr::kOk) {
        file.close();
        return status::kNoCodeFile;
    }
    if (size == 0 || size > kMaxCodeFileBytes || size % plc::kRecordSize != 0) {
        file.close();
        file.io_result();
        return status::kBadSize;
    }
    std::vector<uint8_t> bytes(size);
    file.block_read(bytes.data(), size);
    // Taken before close(), whose own result is read and discarded, so the status returned tells
    // of the read alone.
    const bool read = file.io_result() == pc::doserr::kOk;
    file.close();
    file.io_result();
    if (!read) return status::kReadError;
    // The size was checked above against the same limits, so the decoder cannot refuse these
    // bytes.
    DecodeCodeFile(bytes, program);
    return status::kOk;
}

}  // namespace

bool DecodeCodeFile(std::span<const uint8_t> bytes, std::vector<plc::Instruction>& out) {
    // Emptied before the size check, so a refused file does not leave the records of an earlier
    // one.
    out.clear();
    if (bytes.empty() || bytes.size() > kMaxCodeFileBytes || bytes.size() % plc::kRecordSize != 0) {
        return false;
    }
    for (size_t at = 0; at < bytes.size(); at += plc::kRecordSize)
        out.push_back(plc::DecodeRecord(&bytes[at]));
    return true;
}

CreateResult CreateDiagrams(pc::DosSystem& dos, const std::string& name, CreatorDialogs& dialogs,
                            CreatorState& st) {
    CreateResult result;
    std::vector<plc::Instruction> program;
    result.status = ReadProgram(name, program);
    if (result.status != status::kOk) return result;
    // The old diagram and listing stay until their new contents are complete, so the space
    // for the new files is needed beside them.
    if (!EnoughDiskSpace(dos)) {
        result.status = status::kNoDiskSpace;
        return result;
    }
    result.listing_base = name;
    dialogs.ShowStatus(kWorking);
    // The series fills in result as it goes, so a run that fails later still returns the names
    // already written.
    DiagramSeries series(dos, dialogs, result, name);
    BlockLoop loop(program, dialogs, series, st.tables);
    result.status = loop.Run();
    if (result.status != status::kOk) return result;

    const std::string listing =
        (result.diagrams_begun > 1 ? std::string(kMultipleListingBase) : name) + ".L$T";
    dialogs.ShowStatus(WritingMessage(listing));
    // The listing describes the last diagram's program: both take their places or neither.
    result.status = series.PlaceWithListing(listing, ListingText(program));
    if (result.status != status::kOk) return result;
    // Judged only after the files are in place, so this status comes with a complete diagram and
    // listing. In a program of 10 instructions with END at address 6, end_address() is 7 and the
    // status is kEndBeforeFileEnd.
    result.status = loop.end_address() < program.size() ? status::kEndBeforeFileEnd : status::kOk;
    return result;
}

}  // namespace creator
