#include "compiler/code_file.h"

namespace compiler {

bool CodeFile::Create(const std::string& dos_name) {
    in_memory_ = false;
    target_ = dos_name;
    file_.assign(pc::PendingName(dos_name));
    file_.rewrite();
    records_ = 0;
    used_ = 0;
    return file_.io_result() == pc::doserr::kOk;
}

void CodeFile::CreateInMemory() {
    in_memory_ = true;
    target_.clear();
    records_ = 0;
    used_ = 0;
}

bool CodeFile::Append(plc::Instruction ins) {
    if (used_ == buffer_.size() && (in_memory_ || !Flush())) return false;
    plc::EncodeRecord(ins, &buffer_[used_]);
    used_ += plc::kRecordSize;
    ++records_;
    return true;
}

bool CodeFile::Flush() {
    if (used_ == 0 || in_memory_) return true;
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
