// The code file (NAME.cod) as the compiler and merging write it: the program's records
// (plc/code_record.h) in execution order.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "compiler/pending_output.h"
#include "plc/code_record.h"

namespace compiler {

// Room for every record a full diagram can produce, so that a compile writes its code file in
// one write; a longer program goes out in several.
constexpr int kCodeBufferRecords = 9216;

// Writes a code file record by record through a buffer of its own, under the pending name of
// the file, which takes the file's place only at Commit: a compile that fails or is killed
// never leaves half a program.
class CodeFile {
public:
    // Creates or truncates the pending file; false when it cannot be created.
    bool Create(const std::string& dos_name);
    // Appends one record; false on an I/O error (of writing out a full buffer).
    bool Append(plc::Instruction ins);
    // Writes out what the buffer holds; false on an I/O error.
    bool Flush();
    bool is_open() const { return out_.is_open(); }
    uint32_t records() const { return records_; }
    bool Close();  // writes out the buffer, flushes to the disk and closes; false on an error
    bool Commit() { return out_.Commit(); }  // the closed file in place of the old one
    void Erase() { out_.Discard(); }         // the pending file

private:
    PendingOutput out_;
    uint32_t records_ = 0;
    std::array<uint8_t, kCodeBufferRecords * plc::kRecordSize> buffer_{};
};

}  // namespace compiler
