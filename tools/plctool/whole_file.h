// A file plctool writes whole: under its pending name first, put in place in one rename, so
// that the old or the new file is there at every instant.
#pragma once
#include <string>

namespace plctool {

// False when it could not be written; the old file is then as it was.
bool WriteWholeFile(const std::string& path, const std::string& bytes);

}  // namespace plctool
