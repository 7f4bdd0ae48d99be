/*
 * Small writes gather in the caller's buffer and go to the pending file when the next one would
 * not fit. Callers go through Open, the writes, Finish and then Commit; failed_ blocks further
 * writes and the commit, while pending_ says whether there is still a file to erase.
 */
#include "compiler/pending_output.h"

#include <algorithm>

namespace compiler {

PendingOutput::~PendingOutput() {
    if (pending_) Discard();
}

bool PendingOutput::Open(const std::string& target, std::span<uint8_t> buffer) {
    target_ = target;
    buffer_ = buffer;
    used_ = 0;
    failed_ = false;
    file_.assign(pc::PendingName(target));
    file_.rewrite();
    pending_ = file_.io_result() == pc::doserr::kOk;
    failed_ = !pending_;
    return pending_;
}

bool PendingOutput::Flush() {
    if (used_ == 0) return !failed_;
    file_.block_write(buffer_.data(), static_cast<uint32_t>(used_));
    // Emptied before the result is known, so bytes of a failed write are not tried again.
    used_ = 0;
    if (file_.io_result() != pc::doserr::kOk) failed_ = true;
    return !failed_;
}

bool PendingOutput::Write(std::span<const uint8_t> bytes) {
    if (failed_) return false;
    // With a 512-byte buffer holding 500, 12 more bytes still fit; 20 force a flush and then start
    // the buffer afresh. Flushing first also keeps the order when a large block bypasses the
    // buffer below.
    if (used_ + bytes.size() > buffer_.size() && !Flush()) return false;
    if (bytes.size() > buffer_.size()) {
        file_.block_write(bytes.data(), static_cast<uint32_t>(bytes.size()));
        if (file_.io_result() != pc::doserr::kOk) failed_ = true;
        return !failed_;
    }
    std::copy(bytes.begin(), bytes.end(), buffer_.begin() + used_);
    used_ += bytes.size();
    return true;
}

bool PendingOutput::Write(std::string_view text) {
    return Write(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

bool PendingOutput::Finish() {
    if (!pending_ || !Flush()) return false;
    file_.flush();
    file_.close();
    if (file_.io_result() != pc::doserr::kOk) failed_ = true;
    return !failed_;
}

bool PendingOutput::Commit() {
    // An open file is refused, so Finish has to come first.
    if (!pending_ || failed_ || file_.is_open()) return false;
    file_.replace(target_);
    if (file_.io_result() != pc::doserr::kOk) {
        Discard();
        return false;
    }
    pending_ = false;
    return true;
}

void PendingOutput::Discard() {
    file_.io_result();  // a failure waiting would keep the close and the erase from running
    if (file_.is_open()) file_.close();
    file_.io_result();
    if (pending_) {
        file_.assign(pc::PendingName(target_));
        file_.erase();
        file_.io_result();
    }
    pending_ = false;
    failed_ = true;
    used_ = 0;
}

}  // namespace compiler
