// The code file (NAME.cod): the program's instructions as 3-byte records in execution order,
// the opcode byte and the operand as a little-endian word; nothing before or after them.
#pragma once
#include <cstdint>
#include <string>

#include "compiler/instruction_set.h"
#include "platform/dos_file.h"

namespace compiler {

constexpr int kRecordSize = 3;

void EncodeRecord(Instruction ins, uint8_t out[kRecordSize]);
Instruction DecodeRecord(const uint8_t in[kRecordSize]);

// Writes a code file one record per call, under the pending name of the file, which takes the
// file's place only at Commit: a compile that fails or is killed never leaves half a program.
class CodeFile {
public:
    // Creates or truncates the pending file; false when it cannot be created.
    bool Create(const std::string& dos_name);
    // Appends one record with one file call; false on an I/O error.
    bool Append(Instruction ins);
    bool is_open() const { return file_.is_open(); }
    uint32_t records() const { return records_; }
    bool Close();   // flushed to the disk and closed; false on an error
    bool Commit();  // the closed file in place of the old one; false on an error
    void Erase();   // the closed pending file

private:
    pc::DosFile file_;
    std::string target_;
    uint32_t records_ = 0;
};

}  // namespace compiler
