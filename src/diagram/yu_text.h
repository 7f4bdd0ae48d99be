// The program's texts are in the 7-bit Yugoslav set, where ten ASCII punctuation bytes stand
// for the letters with diacritics; a terminal wants UTF-8.
#pragma once
#include <string>
#include <string_view>

namespace diagram {

// [ Š, \ Đ, ] Ć, ^ Č, @ Ž, { š, | đ, } ć, ~ č, ` ž; other bytes 20h..7Eh as they are, the
// rest (glyphs of the program's font) as '?'.
std::string YuToUtf8(std::string_view text);

}  // namespace diagram
