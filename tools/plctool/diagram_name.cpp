/*
 * Turns a typed word into a bare upper-case name; the extension comes off first, so the length
 * limit and the character check see only what is left.
 */
#include "diagram_name.h"

#include "diagram/sav_table.h"

namespace plctool {

std::optional<std::string> DiagramName(std::string_view word, std::string_view extension) {
    // Strictly longer, so a word that is just ".sav" keeps its dot and is refused below.
    if (word.size() > extension.size()) {
        std::string ext(word.substr(word.size() - extension.size()));
        for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        if (ext == extension) word.remove_suffix(extension.size());
    }
    if (word.empty() || word.size() > diagram::kNameLen) return std::nullopt;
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
