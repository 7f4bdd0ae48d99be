// The listing file (NAME.LST): one text line per instruction, in the order of the code file:
// the instruction number as four digits ("****" above 9999), a blank, the instruction text
// and CR LF. No header, no blank lines, nothing after the last line.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "compiler/pending_output.h"
#include "plc/instruction_set.h"

namespace compiler {

// One line with its CR LF.
std::string ListingLine(unsigned number, std::string_view text);

// Room for a full diagram's listing lines, so that a compile writes its listing in a few
// writes at most.
constexpr size_t kListingTextBytes = 43206;

// A listing written through a caller's text buffer, so that a whole listing normally goes
// to the disk in a few writes. Write errors show when the buffer is written out. The lines go
// to the pending name of the file, which takes the file's place only at Commit.
class ListingFile {
public:
    // Creates or truncates the pending file; false when it cannot be created.
    bool Create(const std::string& dos_name, std::span<uint8_t> buffer);
    // Appends the line's bytes; false on an I/O error.
    bool Write(std::string_view line);
    // Appends the line of an instruction, formatted straight into the buffer: the same bytes
    // as Write(ListingLine(number, MnemonicText(ins, relay_text))).
    bool WriteLine(unsigned number, plc::Instruction ins, std::string_view relay_text);
    // Writes out what the buffer holds; false on an I/O error.
    bool Flush() { return out_.Flush(); }
    bool is_open() const { return out_.is_open(); }
    // Flushes onto the disk and closes; false when a write or the close failed.
    bool Close() { return !out_.is_open() || out_.Finish(); }
    bool Commit() { return out_.Commit(); }  // the closed file in place of the old one
    void Erase() { out_.Discard(); }         // the pending file

private:
    PendingOutput out_;
};

}  // namespace compiler
