/*
 * Checks, trims and pads diagram names, and joins them with extensions to find their files.
 * FromField takes what it is given and cuts it to fit, while FromWord refuses a word that is too
 * long or holds a character IsDosNameCharacter rejects. Case is changed for ASCII letters alone,
 * whatever the locale.
 */
#include "diagram/diagram_name.h"

#include "diagram/sav_table.h"
#include "platform/dos_file.h"

namespace diagram {

namespace {

char Upper(char c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c); }

bool EndsWithNoCase(std::string_view word, std::string_view tail) {
    // A word that is nothing but the extension does not count: ".sav" keeps its dot, and FromWord
    // then refuses it.
    if (word.size() <= tail.size()) return false;
    const std::string_view end = word.substr(word.size() - tail.size());
    for (size_t i = 0; i < tail.size(); ++i) {
        if (Upper(end[i]) != Upper(tail[i])) return false;
    }
    return true;
}

}  // namespace

bool IsDosNameCharacter(char c) {
    return c > 0x20 && c <= 0x7E &&
           std::string_view(".\"/\\[]:|<>+=;,*?").find(c) == std::string_view::npos;
}

DiagramName DiagramName::FromField(std::string_view field) {
    // A folder before the name (where a caller puts the files) is kept whole.
    const size_t slash = field.find_last_of('/');
    const size_t start = slash == std::string_view::npos ? 0 : slash + 1;
    std::string_view name = field.substr(start, kNameLen);
    // Trimmed after the cut, so "ABCDEFG HI" becomes "ABCDEFG" with no blank left at the end.
    name = name.substr(0, name.find_last_not_of(' ') + 1);
    return DiagramName(std::string(field.substr(0, start)) + std::string(name));
}

std::optional<DiagramName> DiagramName::FromWord(std::string_view word, std::string_view extension,
                                                 NameCase name_case) {
    if (!extension.empty() && EndsWithNoCase(word, extension)) {
        word.remove_suffix(extension.size());
    }
    // Measured without the extension, so "PUMPCTRL.sav" passes with its 8 characters.
    if (word.empty() || word.size() > size_t{kNameLen}) return std::nullopt;
    std::string name;
    for (const char c : word) {
        if (!IsDosNameCharacter(c)) return std::nullopt;
        name += name_case == NameCase::kUpper ? Upper(c) : c;
    }
    return DiagramName(std::move(name));
}

std::string DiagramName::Padded() const {
    std::string padded = name_;
    padded.resize(kNameLen, ' ');
    return padded;
}

std::string DiagramName::FoundFile(std::string_view extension) const {
    return pc::ResolveDosName(File(extension));
}

}  // namespace diagram
