#include "compiler/code_file.h"

namespace compiler {

void EncodeRecord(Instruction ins, uint8_t out[kRecordSize]) {
    out[0] = ins.opcode;
    out[1] = static_cast<uint8_t>(ins.operand & 0xFF);
    out[2] = static_cast<uint8_t>(ins.operand >> 8);
}

Instruction DecodeRecord(const uint8_t in[kRecordSize]) {
    return Instruction{in[0], static_cast<uint16_t>(in[1] | (in[2] << 8))};
}

bool CodeFile::Create(const std::string& dos_name) {
    target_ = dos_name;
    file_.assign(pc::PendingName(dos_name));
    file_.rewrite();
    records_ = 0;
    return file_.io_result() == pc::doserr::kOk;
}

bool CodeFile::Append(Instruction ins) {
    uint8_t record[kRecordSize];
    EncodeRecord(ins, record);
    file_.block_write(record, kRecordSize);
    if (file_.io_result() != pc::doserr::kOk) return false;
    ++records_;
    return true;
}

bool CodeFile::Close() {
    if (!file_.is_open()) return true;
    file_.flush();
    const bool flushed = file_.io_result() == pc::doserr::kOk;
    file_.close();
    return file_.io_result() == pc::doserr::kOk && flushed;
}

bool CodeFile::Commit() {
    file_.replace(target_);
    return file_.io_result() == pc::doserr::kOk;
}

void CodeFile::Erase() {
    file_.assign(pc::PendingName(target_));
    file_.erase();
    file_.io_result();
}

}  // namespace compiler
