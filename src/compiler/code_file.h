// The code file (NAME.cod) as the compiler and merging write it: the program's records
// (plc/code_record.h) in execution order.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "platform/dos_file.h"
#include "plc/code_record.h"

namespace compiler {

// Room for every record a full diagram can produce, so that a compile writes its code file in
// one write; a longer program goes out in several.
constexpr int kCodeBufferRecords = 9216;

// Writes a code file record by record through a buffer of its own, under the pending name of
// the file, which takes the file's place only once complete: a compile that fails or is killed
// never leaves half a program.
class CodeFile {
public:
    // Creates or truncates the pending file; false when it cannot be created.
    bool Create(const std::string& dos_name);
    // No file at all: the records stay in the buffer (a full diagram fits), for a comparison
    // that must not touch the disk. Appending past the buffer fails.
    void CreateInMemory();
    // The records of an in-memory compile, encoded as in the file.
    std::span<const uint8_t> memory_records() const { return {buffer_.data(), used_}; }
    // Appends one record; false on an I/O error (of writing out a full buffer).
    bool Append(plc::Instruction ins);
    // Writes out what the buffer holds; false on an I/O error.
    bool Flush();
    bool is_open() const { return file_.is_open(); }
    uint32_t records() const { return records_; }
    bool Close();  // writes out the buffer, flushes to the disk and closes; false on an error
    void Erase();  // the closed pending file
    // The file the pending one replaces (pc::ReplaceTogether puts it in place).
    const std::string& target() const { return target_; }

private:
    pc::DosFile file_;
    std::string target_;
    uint32_t records_ = 0;
    std::array<uint8_t, kCodeBufferRecords * plc::kRecordSize> buffer_{};
    size_t used_ = 0;
    bool in_memory_ = false;
};

}  // namespace compiler
