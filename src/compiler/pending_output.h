// A file written whole beside its target, under its pending name, and put in the target's place
// in one atomic replace only once every byte is on the disk. Until CommitTogether the target
// keeps its old contents; a writer given up (Discard, or destroyed uncommitted) erases the
// pending file.
#pragma once
#include <cstdint>
#include <optional>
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
    // Writes out the buffer, forces the file onto the disk and closes it; false on any error.
    bool Finish();
    // Closes and erases the pending file; the target stays as it was.
    void Discard();

private:
    friend std::optional<std::string> CommitTogether(std::span<PendingOutput* const> outputs);
    bool WriteOut();
    pc::DosFile file_;
    std::string target_;
    std::span<uint8_t> buffer_;
    size_t used_ = 0;
    bool failed_ = false;
    bool pending_ = false;  // a pending file exists that is not yet in place
};

// The finished files take their targets' places, all of them or none (pc::ReplaceTogether):
// the name of the target that could not be replaced, or nothing. The pending files are gone
// afterwards either way.
std::optional<std::string> CommitTogether(std::span<PendingOutput* const> outputs);

}  // namespace compiler
