// A file written whole beside its target, under its pending name, and put in the target's place
// in one atomic replace only once every byte is on the disk. Until Commit the target keeps its
// old contents; a writer given up (Discard, or destroyed uncommitted) erases the pending file.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "platform/dos_file.h"

namespace compiler {

class PendingOutput {
public:
    PendingOutput() = default;
    ~PendingOutput();
    PendingOutput(const PendingOutput&) = delete;
    PendingOutput& operator=(const PendingOutput&) = delete;

    // Creates the pending file of target; writes gather in buffer (none: each write goes out
    // at once). False when it cannot be created.
    bool Open(const std::string& target, std::span<uint8_t> buffer = {});
    // False on an I/O error; the first error stays until the writer is given up.
    bool Write(std::span<const uint8_t> bytes);
    bool Write(std::string_view text);
    // Writes out what the buffer holds; false on an I/O error (now or before).
    bool Flush();
    bool is_open() const { return file_.is_open(); }
    // Writes out the buffer, forces the file onto the disk and closes it; false on any error.
    bool Finish();
    // The finished file takes the target's place; false (and the pending file erased) when
    // the replace fails.
    bool Commit();
    // Closes and erases the pending file; the target stays as it was.
    void Discard();

private:
    pc::DosFile file_;
    std::string target_;
    std::span<uint8_t> buffer_;
    size_t used_ = 0;
    bool failed_ = false;
    bool pending_ = false;  // a pending file exists that is not yet in place
};

}  // namespace compiler
