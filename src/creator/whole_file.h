// Writing a whole output file so that the old one is never lost: the bytes go under the
// pending name beside the target, which takes the target's place only once complete.
#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace creator {

// False when any step failed; the pending file is then erased and the old target stays.
bool WriteWholeFile(const std::string& target, std::span<const uint8_t> bytes);

}  // namespace creator
