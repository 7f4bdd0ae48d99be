// The build tools' one way of reading a whole source file.
#pragma once
#include <fstream>
#include <sstream>
#include <string>

namespace tools_common {

// The file's bytes, or false when it cannot be opened.
inline bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

}  // namespace tools_common
