// What the simulator quietly makes of a code file that is not as the compiler writes it: no END,
// a short last record, more records than the program area holds. It runs such a file as far as
// it can; a batch run says what it did.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace plc {

// One sentence for each finding, about code whose file is file_size bytes long (code may hold
// only its first bytes, at least kProgramCapacity + 1 records' worth when the file is longer).
std::vector<std::string> CodeFileWarnings(std::span<const uint8_t> code, uint64_t file_size);

}  // namespace plc
