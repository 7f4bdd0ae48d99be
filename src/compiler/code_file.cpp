/*
 * Encodes instructions into fixed-size records and hands them to a pending output that fills this
 * object's buffer; closing succeeds at once when nothing is open.
 */
#include "compiler/code_file.h"

namespace compiler {

bool CodeFile::Create(const std::string& dos_name) {
    records_ = 0;
    return out_.Open(dos_name, buffer_);
}

bool CodeFile::Append(plc::Instruction ins) {
    uint8_t record[plc::kRecordSize];
    plc::EncodeRecord(ins, record);
    if (!out_.Write(std::span<const uint8_t>(record))) return false;
    ++records_;
    return true;
}

bool CodeFile::Flush() { return out_.Flush(); }

bool CodeFile::Close() { return !out_.is_open() || out_.Finish(); }

}  // namespace compiler
