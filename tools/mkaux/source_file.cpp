/*
 * Reads a source file into lines and cuts a line into words. StripComment runs first and
 * SplitTokens takes its result, so both must treat quotes and backslashes alike.
 */
#include "source_file.h"

#include <fstream>
#include <sstream>

#include "source_error.h"

namespace mkaux {

SourceFile ReadSourceFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SourceError(path, 0, "cannot read");
    std::ostringstream all;
    all << in.rdbuf();
    SourceFile file{path, {}};
    std::istringstream text(all.str());
    for (std::string line; std::getline(text, line);) {
        // The file is opened in binary, so a CR LF line end leaves its CR here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        file.lines.push_back(line);
    }
    return file;
}

std::string StripComment(std::string_view line) {
    bool quoted = false;
    size_t end = line.size();
    for (size_t i = 0; i < line.size(); ++i) {
        // Skipping the escaped character keeps \" from ending the quoted part, so the # in "a\"#b"
        // is still text.
        if (quoted && line[i] == '\\') {
            ++i;
        } else if (line[i] == '"') {
            quoted = !quoted;
        } else if (!quoted && line[i] == '#') {
            end = i;
            break;
        }
    }
    std::string_view s = line.substr(0, end);
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const size_t last = s.find_last_not_of(' ');
    return std::string(s.substr(first, last - first + 1));
}

// Only blanks separate words; a tab becomes part of one. An empty pair of quotes gives an empty
// token, not nothing.
bool SplitTokens(std::string_view line, std::vector<std::string>& tokens) {
    tokens.clear();
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ') {
            ++i;
            continue;
        }
        std::string token;
        if (line[i] == '"') {
            ++i;
            while (i < line.size() && line[i] != '"') {
                if (line[i] == '\\' && i + 1 < line.size()) ++i;
                token.push_back(line[i++]);
            }
            // The line ran out before the closing quote. Tokens found so far stay in the vector,
            // so a caller must look at the result first.
            if (i == line.size()) return false;
            ++i;
        } else {
            while (i < line.size() && line[i] != ' ') token.push_back(line[i++]);
        }
        tokens.push_back(token);
    }
    return true;
}

}  // namespace mkaux
