// Reading a data source as lines, and the small token helpers the source formats share.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace mkaux {

struct SourceFile {
    std::string path;
    std::vector<std::string> lines;  // without line ends; line n (from 1) is lines[n - 1]
};

// Throws SourceError when the file cannot be read.
SourceFile ReadSourceFile(const std::string& path);

// The line without a '#' comment (outside double quotes) and without surrounding blanks.
std::string StripComment(std::string_view line);

// Splits at runs of blanks, keeping a double-quoted token whole (quotes removed, the escapes
// \" and \\ undone); false when a quote is not closed.
bool SplitTokens(std::string_view line, std::vector<std::string>& tokens);

}  // namespace mkaux
