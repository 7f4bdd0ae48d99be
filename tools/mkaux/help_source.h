// The help texts, from one UTF-8 source each, in the form the help shows them: lines ended by
// CR LF, runs of blanks packed into TAB (8 blanks) and 'W' (4 blanks).
#pragma once
#include <string>

#include "source_file.h"

namespace mkaux {

// A full 80-column line would leave the cursor at the start of the next screen line, where the
// CR would open one more: lines stay within 79 columns.
constexpr int kHelpMaxColumns = 79;
// The help's text screen holds 32 KB: 204 lines of 160 bytes.
constexpr int kHelpMaxLines = 204;

// Throws SourceError for a character the glyph font cannot show, the help mark '%', the letter
// 'W' (which stands for blanks), a tab, a line that is too long, or too many lines.
std::string EncodeHelpText(const SourceFile& source);

}  // namespace mkaux
