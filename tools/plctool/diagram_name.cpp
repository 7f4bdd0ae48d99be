#include "diagram_name.h"

#include "ladder/sav_table.h"

namespace plctool {

std::optional<std::string> DiagramName(std::string_view word) {
    if (word.size() > 4) {
        std::string ext(word.substr(word.size() - 4));
        for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        if (ext == ".sav") word.remove_suffix(4);
    }
    if (word.empty() || word.size() > ladder::kNameLen) return std::nullopt;
    std::string name;
    for (const char c : word) {
        if (c <= 0x20 || c > 0x7E ||
            std::string_view(".\"/\\[]:|<>+=;,*?").find(c) != std::string_view::npos) {
            return std::nullopt;
        }
        name += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    }
    return name;
}

}  // namespace plctool
