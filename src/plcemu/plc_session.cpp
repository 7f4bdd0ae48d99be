/*
 * Answers the workbench line by line, with a phase that decides what the next line means. A select
 * message for one of our addresses opens a transaction, a command letter then starts a download,
 * upload or monitor exchange or switches run and stop. Each exchange keeps its progress in members
 * of its own and goes back to the selected phase when it ends. Lines that do not fit the phase get
 * no answer. A download reaches PlcMemory as a program only after its last preset block.
 */
#include "plcemu/plc_session.h"

#include <algorithm>

#include "plcemu/hex_line.h"

namespace plcemu {

namespace {

constexpr size_t kUploadLineWords = 63;  // 126 data bytes, the longest line of the protocol
constexpr int kPresetBlocks = 4;
constexpr size_t kPresetBlockBytes = 64;

bool IsLetter(std::string_view line, char c) { return line.size() == 1 && line[0] == c; }

}  // namespace

// The session keeps a reference, so memory must outlive it. With no addresses configured, no
// select message matches and the PLC stays silent.
PlcSession::PlcSession(PlcMemory& memory, SessionOptions options)
    : m_(memory), opt_(std::move(options)) {
    if (!opt_.addresses.empty()) address_ = opt_.addresses.front();
}

std::vector<Answer> PlcSession::on_line(std::string_view line) {
    // Tested before the phase, so a select message breaks off whatever exchange is under way. An
    // unfinished download then leaves the stored program as it was.
    if (!line.empty() && line[0] == kSelectMark) return select(line);
    switch (phase_) {
        case Phase::Idle:
            return {};
        case Phase::Selected:
            return command(line);
        case Phase::Download:
            return download_block(line);
        case Phase::UploadStart:
        case Phase::Upload:
            return upload(line);
        case Phase::MonitorStart:
        case Phase::Monitor:
            return monitor(line);
    }
    return {};
}

// The phase stays the same and nothing is sent; the error shows in the next monitor status.
void PlcSession::on_overlong_line() { comm_error(); }

void PlcSession::comm_error() { m_.errors_since_monitor |= kStatusCommError; }

std::string PlcSession::address_line() const { return {kSelectMark, static_cast<char>(address_)}; }

Answer PlcSession::answer(Step step, int index, std::vector<std::string> lines) const {
    Answer a;
    a.step = step;
    a.index = index;
    a.lines = std::move(lines);
    return a;
}

// Any other address, the release included, leaves the line to another PLC.
std::vector<Answer> PlcSession::select(std::string_view line) {
    const bool ours =
        line.size() == 2 && std::find(opt_.addresses.begin(), opt_.addresses.end(),
                                      static_cast<uint8_t>(line[1])) != opt_.addresses.end();
    if (!ours) {
        phase_ = Phase::Idle;
        return {};
    }
    address_ = static_cast<uint8_t>(line[1]);
    phase_ = Phase::Selected;
    ++transactions_;
    return {answer(Step::Select, 1, {address_line()})};
}

// k and r finish within their answer and leave the PLC selected, so another command can follow
// without a new select message.
std::vector<Answer> PlcSession::command(std::string_view line) {
    if (line.size() != 1) return {};
    switch (line[0]) {
        case 's':
            start_download();
            phase_ = Phase::Download;
            return {answer(Step::Echo, 1, {address_line() + 's'})};
        case 'u':
            phase_ = Phase::UploadStart;
            return {answer(Step::Echo, 1, {address_line() + 'u'})};
        case 'm':
            phase_ = Phase::MonitorStart;
            return {answer(Step::Echo, 1, {address_line() + 'm'})};
        case 'k':
            SetRunning(m_, false);
            return {answer(Step::Stop, 1, {address_line(), "K"})};
        case 'r':
            SetRunning(m_, true);
            return {answer(Step::Resume, 1, {address_line(), "R"})};
        default:
            return {};
    }
}

// Clears what a broken-off download may have left; the zeroed table also gives defined presets
// when a preset block comes short.
void PlcSession::start_download() {
    dl_words_.clear();
    dl_program_done_ = false;
    dl_blocks_ = 0;
    dl_preset_blocks_ = 0;
    dl_bytes_ = 0;
    dl_table_.fill(0);
}

// The block is confirmed by the workbench going on to the next one: it compares the reply with
// the checksum it sent. So a block whose own checksum fails here is still taken, and only
// counted as a communication error; a wrong reply stops the workbench before the write.
std::vector<Answer> PlcSession::download_block(std::string_view line) {
    const DecodedHexLine block = DecodeHexLine(line);
    if (!block.checksum_good) comm_error();
    const std::span<const uint8_t> data = block.data();
    ++dl_blocks_;
    Answer reply = answer(Step::Block, dl_blocks_, {HexPair(Checksum(data))});
    if (!dl_program_done_) {
        // Words come high byte first, so 60 05 is 0x6005, and an odd last byte is dropped. The
        // loop ends at END: the rest of that block is ignored and the next block is taken as
        // presets.
        for (size_t at = 0; at + 1 < data.size() && !dl_program_done_; at += 2) {
            const uint16_t word = static_cast<uint16_t>(data[at] << 8 | data[at + 1]);
            dl_words_.push_back(word);
            dl_bytes_ += EepromBytes(word);
            dl_program_done_ = OpcodeOf(word) == kPlcEnd;
        }
        // dl_bytes_ counts EEPROM bytes, not line bytes: a TIM word is 2 bytes here but 5 there.
        // With size class 0 the limit is 255. The refusal comes before StoreProgram, so the old
        // program stays.
        if (!FitsEeprom(dl_bytes_, m_.size_class)) {
            m_.size_alarm = true;
            phase_ = Phase::Selected;
            return {answer(Step::Block, dl_blocks_, {"eE"})};
        }
        return {reply};
    }
    // The four blocks land at 0, 64, 128 and 192, so the first two hold timer presets and the last
    // two counter presets.
    const size_t from = kPresetBlockBytes * static_cast<size_t>(dl_preset_blocks_);
    std::copy_n(data.begin(), std::min(data.size(), kPresetBlockBytes), dl_table_.begin() + from);
    if (++dl_preset_blocks_ < kPresetBlocks) return {reply};

    // A program the engine cannot run is stored and counted too; StoreProgram notes that in
    // m_.valid.
    StoreProgram(m_, dl_words_, PresetsFromDownload(dl_table_));
    m_.size_alarm = false;
    ++programs_written_;
    phase_ = Phase::Selected;
    Answer done = answer(Step::Write, 1, {address_line()});
    done.delay_us = opt_.write_time_us;
    // Two answers to one line: the checksum reply for the last block at once, then the address
    // line after the write time.
    return {reply, done};
}

Answer PlcSession::upload_line(int index) const {
    return answer(Step::UploadLine, index, {ul_lines_[static_cast<size_t>(index - 1)]});
}

std::vector<Answer> PlcSession::upload(std::string_view line) {
    if (phase_ == Phase::UploadStart) {
        if (!IsLetter(line, 'U')) return {};
        // All lines are made once at the start, so the repeats asked for with h are identical. 100
        // words give lines of 63 and 37 words, then four preset lines, numbered 3 to 6.
        const std::vector<uint16_t> words = UploadWords(m_);
        ul_lines_.clear();
        for (size_t at = 0; at < words.size(); at += kUploadLineWords) {
            std::vector<uint8_t> bytes;
            for (size_t i = at; i < std::min(words.size(), at + kUploadLineWords); ++i) {
                bytes.push_back(words[i] >> 8);
                bytes.push_back(words[i] & 0xFF);
            }
            ul_lines_.push_back(EncodeHexLine(bytes));
        }
        ul_program_lines_ = static_cast<int>(ul_lines_.size());
        const auto table = UploadPresetTable(m_);
        for (int k = 0; k < kPresetBlocks; ++k) {
            ul_lines_.push_back(EncodeHexLine(
                std::span<const uint8_t>(table).subspan(kPresetBlockBytes * k, kPresetBlockBytes)));
        }
        phase_ = Phase::Upload;
        ul_at_ = 1;
        return {upload_line(ul_at_)};
    }
    const int total = static_cast<int>(ul_lines_.size());
    if (IsLetter(line, 'h')) return {upload_line(ul_at_)};
    // Steps through program lines only; passing on to the table takes the letter below.
    if (IsLetter(line, '?') && ul_at_ < ul_program_lines_) return {upload_line(++ul_at_)};
    if (IsLetter(line, '!') && ul_at_ < total) {
        // "!" after any program line skips the rest: the workbench has seen the END word.
        ul_at_ = std::max(ul_at_, ul_program_lines_) + 1;
        return {upload_line(ul_at_)};
    }
    if (IsLetter(line, '^') || line == "jJ") phase_ = Phase::Selected;
    return {};
}

std::vector<Answer> PlcSession::monitor(std::string_view line) {
    if (phase_ == Phase::MonitorStart) {
        if (!IsLetter(line, 'M')) return {};
        // Taking the status clears the kept errors, so it happens only once M has arrived.
        const auto status = TakeStatus(m_);
        phase_ = Phase::Monitor;
        mon_last_ = -1;
        return {answer(Step::Status, 1, {EncodeHexLine(status)})};
    }
    // After the last block a further request gets no answer, and the monitor phase goes on until
    // the closing letter.
    if (IsLetter(line, '.') && mon_last_ + 1 < kMonitorBlocks) {
        ++mon_last_;
    } else if (IsLetter(line, '?') && mon_last_ >= 0) {
        // the same block again
    } else {
        if (IsLetter(line, '-')) phase_ = Phase::Selected;
        return {};
    }
    // The block is read from memory now, so a repeat may show newer values than the first sending.
    // Steps count from 1, hence the + 1.
    return {
        answer(Step::MonitorBlock, mon_last_ + 1, {EncodeHexLine(MonitorBlock(m_, mon_last_))})};
}

}  // namespace plcemu
