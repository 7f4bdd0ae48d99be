/*
 * Reads the picture source in groups of four lines: a code line, then three rows. ParsePictures
 * owns the line counter and moves it through each group, while ParseCode yields the table index
 * and ParseRow fills six bytes of that record. The first error throws, so no partly filled table
 * is returned.
 */
#include "picture_source.h"

#include <cstdlib>
#include <string>

#include "char_map.h"
#include "source_error.h"

namespace mkaux {

namespace {

bool IsSkipped(const std::string& line) {
    const size_t first = line.find_first_not_of(' ');
    return first == std::string::npos || line[first] == '#';
}

// Returns the table index, not the code: 7B is 123, less the first code 20h (32), which gives 91.
// The number must end right after the second character, so "7" and "07B" are refused, and a blank
// or the line end must follow.
int ParseCode(const SourceFile& source, int line_no, const std::string& line) {
    char* end = nullptr;
    const long code = std::strtol(line.c_str(), &end, 16);
    const bool ok = end == line.c_str() + 2 && (*end == '\0' || *end == ' ');
    const int first = auxfile::aux::kFirstPictureCode;
    if (!ok || code < first || code >= first + auxfile::aux::kPictureCount) {
        throw SourceError(source.path, line_no,
                          "expected a cell code 20..7B in hex and a description");
    }
    return static_cast<int>(code) - first;
}

// One picture line: "|" six characters "|", mapped to printer bytes.
void ParseRow(const SourceFile& source, int line_no, const std::string& line, uint8_t* out) {
    // The outermost bars delimit the row, so a bar between them is passed to MapLine like other
    // content. A single bar makes open and close equal and is refused.
    const size_t open = line.find('|');
    const size_t close = line.rfind('|');
    if (open == std::string::npos || close == open || line.find_first_not_of(' ') != open ||
        close + 1 != line.size()) {
        throw SourceError(source.path, line_no, "expected a picture line |......|");
    }
    std::string bytes, error;
    if (!MapLine(line.substr(open + 1, close - open - 1), CharUse::kPrinter, bytes, error)) {
        throw SourceError(source.path, line_no, error);
    }
    // Counted after mapping, because one character such as a box line takes several bytes in UTF-8
    // but one printer byte. It also keeps the copy below within the six bytes out must have room
    // for.
    if (bytes.size() != static_cast<size_t>(auxfile::aux::kPictureLineLength)) {
        throw SourceError(source.path, line_no, "a picture line has 6 characters");
    }
    for (size_t i = 0; i < bytes.size(); ++i) out[i] = static_cast<uint8_t>(bytes[i]);
}

}  // namespace

PictureTable ParsePictures(const SourceFile& source) {
    PictureTable table;
    // Codes the source leaves out keep these blanks.
    for (PictureRecord& r : table) r.fill(' ');
    std::array<bool, auxfile::aux::kPictureCount> given{};
    const auto& lines = source.lines;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (IsSkipped(lines[i])) continue;
        const int line_no = static_cast<int>(i + 1);
        const int index = ParseCode(source, line_no, lines[i]);
        if (given[index]) throw SourceError(source.path, line_no, "cell code given twice");
        given[index] = true;
        for (int row = 0; row < 3; ++row) {
            // Takes the row lines directly, past the IsSkipped test, so a comment or empty line
            // inside a picture is an error. A picture cut off is reported at its code line.
            if (++i >= lines.size()) throw SourceError(source.path, line_no, "picture cut off");
            ParseRow(source, static_cast<int>(i + 1), lines[i],
                     &table[index][row * auxfile::aux::kPictureLineLength]);
        }
    }
    return table;
}

}  // namespace mkaux
