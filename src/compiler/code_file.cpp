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
    used_ = 0;
    return file_.io_result() == pc::doserr::kOk;
}

bool CodeFile::Append(Instruction ins) {
    if (used_ == buffer_.size() && !Flush()) return false;
    EncodeRecord(ins, &buffer_[used_]);
    used_ += kRecordSize;
    ++records_;
    return true;
}

bool CodeFile::Flush() {
    if (used_ == 0) return true;
    file_.block_write(buffer_.data(), static_cast<uint32_t>(used_));
    used_ = 0;
    return file_.io_result() == pc::doserr::kOk;
}

bool CodeFile::Close() {
    if (!file_.is_open()) return true;
    const bool written = Flush();
    file_.flush();
    const bool synced = file_.io_result() == pc::doserr::kOk;
    file_.close();
    return file_.io_result() == pc::doserr::kOk && written && synced;
}

void CodeFile::Erase() {
    used_ = 0;
    file_.assign(pc::PendingName(target_));
    file_.erase();
    file_.io_result();
}

}  // namespace compiler
