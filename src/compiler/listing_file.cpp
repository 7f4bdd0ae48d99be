#include "compiler/listing_file.h"

#include <algorithm>

#include "plc/instruction_set.h"

namespace compiler {

std::string ListingLine(unsigned number, std::string_view text) {
    std::string line = plc::FourDigits(number);
    line += ' ';
    line += text;
    line += "\r\n";
    return line;
}

bool ListingFile::Create(const std::string& dos_name, std::span<uint8_t> buffer) {
    buffer_ = buffer;
    used_ = 0;
    target_ = dos_name;
    file_.assign(pc::PendingName(dos_name));
    file_.rewrite();
    return file_.io_result() == pc::doserr::kOk;
}

bool ListingFile::Write(std::string_view line) {
    if (used_ + line.size() > buffer_.size() && !Flush()) return false;
    if (line.size() > buffer_.size()) {
        file_.block_write(line.data(), static_cast<uint32_t>(line.size()));
        return file_.io_result() == pc::doserr::kOk;
    }
    std::copy(line.begin(), line.end(), buffer_.begin() + used_);
    used_ += line.size();
    return true;
}

bool ListingFile::WriteLine(unsigned number, plc::Instruction ins, std::string_view relay_text) {
    constexpr size_t kLongest = 4 + 1 + plc::kMaxMnemonicText + 2;
    if (used_ + kLongest > buffer_.size() && !Flush()) return false;
    if (kLongest > buffer_.size()) {
        return Write(ListingLine(number, plc::MnemonicText(ins, relay_text)));
    }
    char* out = reinterpret_cast<char*>(buffer_.data() + used_);
    plc::FormatFourDigits(number, out);
    out[4] = ' ';
    const size_t text = plc::FormatMnemonic(ins, relay_text, out + 5);
    out[5 + text] = '\r';
    out[6 + text] = '\n';
    used_ += 7 + text;
    return true;
}

bool ListingFile::Flush() {
    if (used_ == 0) return true;
    file_.block_write(buffer_.data(), static_cast<uint32_t>(used_));
    used_ = 0;
    return file_.io_result() == pc::doserr::kOk;
}

bool ListingFile::Close() {
    if (!file_.is_open()) return true;
    const bool flushed = Flush();
    file_.flush();
    const bool synced = file_.io_result() == pc::doserr::kOk;
    file_.close();
    return file_.io_result() == pc::doserr::kOk && flushed && synced;
}

bool ListingFile::Commit() {
    file_.replace(target_);
    return file_.io_result() == pc::doserr::kOk;
}

void ListingFile::Erase() {
    used_ = 0;
    file_.assign(pc::PendingName(target_));
    file_.erase();
    file_.io_result();
}

}  // namespace compiler
