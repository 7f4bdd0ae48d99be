/*
 * Turns the lines of one help source into a single byte string. Each line is trimmed, mapped to
 * program bytes, checked and only then packed. The checks must see the unpacked bytes, because
 * packing itself writes 'W' and hides the true column count.
 */
#include "help_source.h"

#include "auxfile/aux_data_file.h"
#include "char_map.h"
#include "source_error.h"

namespace mkaux {

namespace {

constexpr char kTab = 0x09;
constexpr char kFourBlanks = 'W';

std::string TrimRight(const std::string& line) {
    const size_t last = line.find_last_not_of(' ');
    return last == std::string::npos ? std::string() : line.substr(0, last + 1);
}

// Expects mapped bytes, one per column, so the size is the width on screen.
void CheckLine(const SourceFile& source, int line_no, const std::string& bytes) {
    for (char c : bytes) {
        if (c == static_cast<char>(auxfile::aux::kHelpMark)) {
            throw SourceError(source.path, line_no, "'%' separates the help texts");
        }
        if (c == kFourBlanks) {
            throw SourceError(source.path, line_no, "'W' would be shown as four blanks");
        }
    }
    if (bytes.size() > static_cast<size_t>(kHelpMaxColumns)) {
        throw SourceError(source.path, line_no,
                          "longer than " + std::to_string(kHelpMaxColumns) + " columns");
    }
}

// Every run of blanks becomes TABs, then 'W's, then the blanks left over.
std::string PackBlanks(const std::string& bytes) {
    // A run of 13 blanks becomes one TAB (13 / 8), one 'W' (5 / 4) and one blank (13 % 4). The
    // division counts blanks in the run and ignores the column it starts in, so a TAB stands for
    // eight blanks anywhere.
    std::string out;
    for (size_t i = 0; i < bytes.size();) {
        if (bytes[i] != ' ') {
            out.push_back(bytes[i++]);
            continue;
        }
        size_t run = 0;
        while (i < bytes.size() && bytes[i] == ' ') ++run, ++i;
        out.append(run / 8, kTab);
        out.append(run % 8 / 4, kFourBlanks);
        out.append(run % 4, ' ');
    }
    return out;
}

}  // namespace

std::string EncodeHelpText(const SourceFile& source) {
    // Blank lines at the end are dropped before the line limit is applied; those between texts
    // stay and become a bare CR LF.
    size_t count = source.lines.size();
    while (count > 0 && TrimRight(source.lines[count - 1]).empty()) --count;
    if (count == 0) throw SourceError(source.path, 0, "empty help text");
    if (count > static_cast<size_t>(kHelpMaxLines)) {
        throw SourceError(source.path, 0, "more than " + std::to_string(kHelpMaxLines) + " lines");
    }
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        const int line_no = static_cast<int>(i + 1);
        // Tested on the raw line, since a TAB in the result has to come from PackBlanks alone.
        if (source.lines[i].find('\t') != std::string::npos) {
            throw SourceError(source.path, line_no, "tabs are not allowed, use blanks");
        }
        std::string bytes, error;
        if (!MapLine(TrimRight(source.lines[i]), CharUse::kScreen, bytes, error)) {
            throw SourceError(source.path, line_no, error);
        }
        CheckLine(source, line_no, bytes);
        text += PackBlanks(bytes);
        text += "\r\n";
    }
    return text;
}

}  // namespace mkaux
