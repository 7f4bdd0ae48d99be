// The characters a diagram or program name may hold, shared by both name inputs.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace screen {

inline bool IsNameCharacter(uint8_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
           c == '#' || c == '!' || c == '(' || c == ')' || c == '\'' || c == '$';
}

// A typed blank is kept as '_' so that the name has no inner blanks.
inline char StoredNameCharacter(uint8_t c) { return c == ' ' ? '_' : static_cast<char>(c); }

inline std::string_view WithoutTrailingBlanks(std::string_view s) {
    const size_t end = s.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : s.substr(0, end + 1);
}

}  // namespace screen
