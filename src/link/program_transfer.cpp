/*
 * Runs the PLC's download, upload, stop and resume commands as exchanges of text lines over a
 * SerialLink. A download sends program blocks, then preset blocks, each confirmed by its checksum
 * digits, and waits for the EEPROM write. An upload collects program lines up to END, then four
 * table lines, and decodes them only when all are in. Bad upload lines are asked for again,
 * whereas a download block gets one attempt. The release is the last step of a successful command
 * and is not sent after a failure.
 */
#include "link/program_transfer.h"

#include <algorithm>
#include <cassert>

#include "diagram/diagram_name.h"
#include "link/link_protocol.h"
#include "platform/dos_file.h"
#include "plc/code_record.h"

namespace plclink {

namespace {

constexpr std::string_view kFullEeprom = "eE";
constexpr std::string_view kWriteFailed = "eX";
constexpr std::string_view kAbandon = "jJ";  // the workbench gives the upload up
constexpr size_t kMaxUploadLine = 127;       // data bytes and the checksum
// 64 preset bytes and the checksum; four such lines fill the 256-byte table.
constexpr size_t kTableLine = 65;

// One block and the PLC's answer, the block's checksum digits; full_eeprom_special: "eE" means
// the program does not fit.
LinkResult SendBlock(SerialLink& line, std::span<const uint8_t> block, bool full_eeprom_special) {
    const std::string digits = SendHexBlock(line, block);
    const TextLine answer = line.ReceiveLine();
    // Must be tested before the digits are compared, or a full EEPROM would be reported as a
    // communication error. Silence and a malformed answer do end as kCommunication.
    if (answer.status == RxStatus::kOk && full_eeprom_special && answer.text == kFullEeprom) {
        return LinkResult::kDoesNotFit;
    }
    if (answer.status != RxStatus::kOk || answer.text != digits) return LinkResult::kCommunication;
    return LinkResult::kSuccess;
}

// A time-out does not count as damage; LineVerdict reports it separately as kNoAnswer.
bool Damaged(const HexLine& h) {
    return h.status == RxStatus::kMalformed || (h.status == RxStatus::kOk && !h.checksum_good);
}

// Receives a line, asking for it again with "h" while it is bad, at most five times.
HexLine ReceiveRetried(SerialLink& line, bool (*bad_length)(const HexLine&)) {
    HexLine h = ReceiveHexLine(line);
    // A time-out is retried like a bad checksum, so a silent PLC costs the first wait and one more
    // for each retry. The line from the last retry is returned unchecked, and the caller has to
    // judge it.
    for (int retries = 0; retries < kUploadLineRetries; ++retries) {
        if (h.status == RxStatus::kOk && h.checksum_good && !(bad_length && bad_length(h))) break;
        line.SendLine("h");
        h = ReceiveHexLine(line);
    }
    return h;
}

// A program line carries whole PLC words: an odd count of data bytes would shift every word
// after it.
bool BadProgramLineLength(const HexLine& h) {
    // The count includes the checksum, so good lines have an odd count from 3 (one word) to 127
    // (63 words).
    return h.count < 2 || h.count > kMaxUploadLine || (h.count - 1) % 2 != 0;
}

// The verdict on a line still bad after its retries; kSuccess when it is good.
LinkResult LineVerdict(SerialLink& line, const HexLine& h) {
    // Nothing is sent to a PLC that stayed silent; only a damaged line is answered with the
    // abandon message. Length is not judged here, so callers check it afterwards.
    if (h.status == RxStatus::kTimedOut) return LinkResult::kNoAnswer;
    if (Damaged(h)) {
        line.SendLine(kAbandon);
        return LinkResult::kCommunication;
    }
    return LinkResult::kSuccess;
}

LinkResult ReceiveProgramLines(SerialLink& line, std::vector<uint8_t>& words) {
    for (;;) {
        const HexLine h = ReceiveRetried(line, BadProgramLineLength);
        if (const LinkResult r = LineVerdict(line, h); r != LinkResult::kSuccess) return r;
        // Also protects the indexing below: past this point data holds at least one whole word.
        if (BadProgramLineLength(h)) return LinkResult::kWrongFormat;
        const std::span<const uint8_t> data = h.decoded().first(h.count - 1);
        words.insert(words.end(), data.begin(), data.end());
        // Looks at the high byte of the line's last word, where zero means opcode 0. Being ahead
        // of the size check, it lets the final line pass the limit, and DecodeUpload's record
        // limit then applies.
        if (data[data.size() - 2] == 0) return LinkResult::kSuccess;  // the END word ends it
        if (words.size() > static_cast<size_t>(kEepromLimit)) {
            line.SendLine(kAbandon);
            return LinkResult::kTooLarge;
        }
        line.SendLine("?");
    }
}

LinkResult ReceiveTableLines(SerialLink& line, PresetTable& presets) {
    // Accepts the program lines and asks for the first table line. Each of the first three table
    // lines is answered with another request, the fourth with the closing "^".
    line.SendLine("!");
    for (size_t k = 0; k < 4; ++k) {
        // With no length test passed in, a table line of the wrong length is not asked for again
        // but ends the upload as kWrongFormat.
        const HexLine h = ReceiveRetried(line, nullptr);
        if (const LinkResult r = LineVerdict(line, h); r != LinkResult::kSuccess) return r;
        if (h.count != kTableLine) return LinkResult::kWrongFormat;
        std::copy_n(h.bytes.begin(), kPresetBlockBytes, presets.begin() + 64 * k);
        line.SendLine(k < 3 ? "!" : "^");
    }
    return LinkResult::kSuccess;
}

}  // namespace

LinkResult DownloadProgram(SerialLink& line, std::span<const uint8_t> words,
                           const PresetTable& presets) {
    if (const LinkResult r = StartCommand(line, 's'); r != LinkResult::kSuccess) return r;
    // 300 bytes go out as blocks of 126, 126 and 48. The block size is even, so no word is split
    // between blocks.
    for (size_t at = 0; at < words.size(); at += kProgramBlockBytes) {
        const size_t n = std::min(kProgramBlockBytes, words.size() - at);
        if (const LinkResult r = SendBlock(line, words.subspan(at, n), true);
            r != LinkResult::kSuccess) {
            return r;
        }
    }
    // All four blocks are sent, even for a program without timers or counters.
    for (size_t at = 0; at < presets.size(); at += kPresetBlockBytes) {
        if (const LinkResult r =
                SendBlock(line, std::span(presets).subspan(at, kPresetBlockBytes), false);
            r != LinkResult::kSuccess) {
            return r;
        }
    }
    // The next reply comes only after the EEPROM write, so it gets its own time-out. Success is
    // the select message sent back.
    line.set_rx_timeout(kEepromWriteTimeout);
    const TextLine answer = line.ReceiveLine();
    if (answer.status == RxStatus::kOk && answer.text == kWriteFailed) {
        return LinkResult::kEepromWrite;
    }
    if (answer.status != RxStatus::kOk || answer.text != line.select_message()) {
        return LinkResult::kCommunication;
    }
    SendRelease(line);
    return LinkResult::kSuccess;
}

UploadedProgram FetchProgram(SerialLink& line) {
    UploadedProgram up;
    up.result = StartCommand(line, 'u');
    if (up.result != LinkResult::kSuccess) return up;
    line.SendLine("U");
    up.result = ReceiveProgramLines(line, up.words);
    if (up.result != LinkResult::kSuccess) return up;
    up.result = ReceiveTableLines(line, up.presets);
    if (up.result != LinkResult::kSuccess) return up;
    // Runs after the table is in because timer and counter records take their presets from it. On
    // a refusal the words and presets stay in up, but records stays empty.
    Decoded decoded = DecodeUpload(up.words, up.presets);
    up.result = decoded.result;
    if (up.result == LinkResult::kSuccess) up.records = std::move(decoded.records);
    return up;
}

bool WriteCodeFile(const std::string& dos_name, std::span<const plc::Instruction> records) {
    std::vector<uint8_t> bytes(records.size() * plc::kRecordSize);
    for (size_t i = 0; i < records.size(); ++i) {
        plc::EncodeRecord(records[i], &bytes[i * plc::kRecordSize]);
    }
    pc::DosFile f;
    return pc::WriteWholeFile(f, dos_name, bytes);
}

LinkResult UploadProgram(SerialLink& line, const std::string& dos_name) {
    const UploadedProgram up = FetchProgram(line);
    if (up.result != LinkResult::kSuccess) return up.result;
    // The file is stored before the release, so a disk error returns with the transaction still
    // open on the PLC's side.
    if (!WriteCodeFile(dos_name, up.records)) return LinkResult::kDiskError;
    SendRelease(line);
    return LinkResult::kSuccess;
}

LinkResult RunStopCommand(SerialLink& line, PlcCommand command) {
    // Only kStop is compared below and everything else is sent as "r", so callers must pass one of
    // these two.
    assert(command == PlcCommand::kStop || command == PlcCommand::kResume);
    // The command's letter, and its capital that says the PLC did it.
    const bool stop = command == PlcCommand::kStop;
    if (PingPlc(line) != LinkResult::kSuccess) return LinkResult::kNoAnswer;
    line.SendLine(stop ? "k" : "r");
    // Two replies are due in this order: the select message, then the capital letter. Silence or a
    // malformed line gives kNoAnswer, a wrong text kCommunication.
    const TextLine selected = line.ReceiveLine();
    if (selected.status != RxStatus::kOk) return LinkResult::kNoAnswer;
    if (selected.text != line.select_message()) return LinkResult::kCommunication;
    const TextLine done = line.ReceiveLine();
    if (done.status != RxStatus::kOk) return LinkResult::kNoAnswer;
    if (done.text != (stop ? "K" : "R")) return LinkResult::kCommunication;
    SendRelease(line);
    return LinkResult::kSuccess;
}

CodeFileCheck CheckCodeFileSize(uint32_t size) {
    // Comes before the length test, so an oversized file with an incomplete record is reported as
    // bad format. kMissing cannot come from a size; the caller has to set it.
    if (size == 0 || size % plc::kRecordSize != 0) return CodeFileCheck::kBadFormat;
    if (size > kMaxCodeFileBytes) return CodeFileCheck::kTooLong;
    return CodeFileCheck::kFits;
}

std::string_view CodeFileCheckMessage(CodeFileCheck check) {
    switch (check) {
        case CodeFileCheck::kFits:
            return "";
        case CodeFileCheck::kMissing:
            return "FAJL NE POSTOJI ILI GRE[KA NA DISKU";
        case CodeFileCheck::kBadFormat:
            return "FAJL JE LO[EG FORMATA";
        case CodeFileCheck::kTooLong:
            return "FAJL NE SME BITI DUZI OD 4 K !";
    }
    // Reached only for a value outside the enumeration.
    return "";
}

std::string CodeFileName(std::string_view typed) {
    return diagram::DiagramName::FromField(typed).File(diagram::kCodeExtension);
}

}  // namespace plclink
