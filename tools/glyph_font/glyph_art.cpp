// Reads the glyph art into the 4096-byte font table.
#include <sstream>

#include "glyph_sources.h"

namespace glyph_font_tool {

namespace {

bool ParseGlyphHeader(const std::string& line, int& code) {
    std::istringstream in(line);
    std::string word, hex;
    if (!(in >> word >> hex) || word != "glyph" || hex.size() != 2) return false;
    size_t used = 0;
    try {
        code = std::stoi(hex, &used, 16);
    } catch (...) {
        return false;
    }
    // std::stoi stops quietly at the first character that is no hex digit; "4G" would give 4 with
    // one character used, and this count refuses it.
    return used == 2;
}

bool ParseRow(const std::string& line, uint8_t& bits) {
    if (line.size() != 8) return false;
    bits = 0;
    for (char c : line) {
        if (c != '#' && c != '.') return false;
        // The leftmost pixel ends in bit 7, so "#..#...." becomes 0x90.
        bits = static_cast<uint8_t>((bits << 1) | (c == '#'));
    }
    return true;
}

}  // namespace

bool ParseGlyphArt(const std::string& text, std::array<uint8_t, 4096>& font, std::string& error) {
    std::array<bool, 256> seen{};
    std::istringstream in(text);
    std::string line;
    int line_no = 0;
    // Returns false so that callers can set the message and leave in one statement.
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(line_no) + ": " + what;
        return false;
    };
    while (std::getline(in, line)) {
        ++line_no;
        if (line.empty() || line[0] == '#') continue;
        int code = 0;
        if (!ParseGlyphHeader(line, code)) return fail("expected 'glyph HH name'");
        if (seen[code]) return fail("glyph drawn twice");
        seen[code] = true;
        // The 16 rows are consumed here, before the comment test above sees them, so a row may
        // begin with '#'. Blank lines and comments are not accepted between rows.
        for (int r = 0; r < 16; ++r) {
            ++line_no;
            // Each code owns 16 consecutive bytes: row 3 of glyph 41 hex goes to 65 * 16 + 3 =
            // 1043.
            if (!std::getline(in, line) || !ParseRow(line, font[code * 16 + r])) {
                return fail("expected a row of 8 '#' or '.'");
            }
        }
    }
    for (int c = 0; c < 256; ++c) {
        if (!seen[c]) {
            error = "glyph " + std::to_string(c) + " missing";
            return false;
        }
    }
    return true;
}

}  // namespace glyph_font_tool
