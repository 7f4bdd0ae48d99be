/*
 * Converts UTF-8 source text to single program bytes in two steps: decoding into code points, then
 * looking each one up. Which tables are consulted depends on the intended use, so a character may
 * be valid for one use and refused for another. A failure is handed back as an empty result, and
 * MapLine turns it into a message.
 */
#include "char_map.h"

#include <array>
#include <cstdio>

namespace mkaux {

namespace {

struct Pair {
    char32_t code_point;
    uint8_t byte;
};

// The bytes are those of the ASCII characters that IsNationalAscii refuses; the two lists must
// stay in step. Š takes 5B, the code of '['.
constexpr std::array<Pair, 10> kLetters = {{{U'Š', 0x5B},
                                            {U'Đ', 0x5C},
                                            {U'Ć', 0x5D},
                                            {U'Č', 0x5E},
                                            {U'Ž', 0x40},
                                            {U'š', 0x7B},
                                            {U'đ', 0x7C},
                                            {U'ć', 0x7D},
                                            {U'č', 0x7E},
                                            {U'ž', 0x60}}};

constexpr std::array<Pair, 4> kArrows = {{{U'↑', 0x18}, {U'↓', 0x19}, {U'→', 0x1A}, {U'←', 0x1B}}};

// Code page 437, B0h..DFh: shades, box drawing and blocks.
constexpr std::u32string_view kCp437B0 = U"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀";

// The glyph font draws its own piece at CBh instead of the code page's.
constexpr uint8_t kGlyphFontOwnPiece = 0xCB;

// In the 7-bit set these codes show as letters, so a source must write the letter itself.
bool IsNationalAscii(char32_t c) {
    return c == '[' || c == '\\' || c == ']' || c == '^' || c == '@' || c == '{' || c == '|' ||
           c == '}' || c == '~' || c == '`';
}

std::optional<uint8_t> Lookup(const Pair* begin, const Pair* end, char32_t c) {
    for (const Pair* p = begin; p != end; ++p) {
        if (p->code_point == c) return p->byte;
    }
    return std::nullopt;
}

std::optional<uint8_t> MapBoxDrawing(char32_t c) {
    // The position in the string is the offset from B0h, so the order of kCp437B0 must not change:
    // │ is at index 3 and gives B3h.
    const size_t i = kCp437B0.find(c);
    if (i == std::u32string_view::npos) return std::nullopt;
    return static_cast<uint8_t>(0xB0 + i);
}

std::string Describe(char32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
    return buf;
}

}  // namespace

// The lead byte tells how many continuation bytes follow, and each adds six bits. Example: Š is C5
// A0; the lead leaves 5, and (5 << 6) | 20h gives U+0160.
std::optional<std::u32string> DecodeUtf8(std::string_view text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<uint8_t>(text[i]);
        int extra = 0;
        char32_t c = 0;
        if (lead < 0x80) {
            c = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            c = lead & 0x1F, extra = 1;
        } else if ((lead & 0xF0) == 0xE0) {
            c = lead & 0x0F, extra = 2;
        } else if ((lead & 0xF8) == 0xF0) {
            c = lead & 0x07, extra = 3;
        } else {
            // Also reached by a continuation byte that stands where a lead byte is due.
            return std::nullopt;
        }
        // The last byte of the sequence is at i + extra, so this must be tested before the loop
        // reads ahead.
        if (i + extra >= text.size()) return std::nullopt;  // cut off
        for (int k = 1; k <= extra; ++k) {
            const auto b = static_cast<uint8_t>(text[i + k]);
            if ((b & 0xC0) != 0x80) return std::nullopt;
            c = (c << 6) | (b & 0x3F);
        }
        out.push_back(c);
        i += 1 + extra;
    }
    return out;
}

// Tries the tables from the narrowest use to the widest. Printable ASCII is handled first and
// alike for all uses; control characters and 7Fh fall through and find no entry.
std::optional<uint8_t> MapChar(char32_t c, CharUse use) {
    if (c >= 0x20 && c <= 0x7E) {
        if (IsNationalAscii(c)) return std::nullopt;
        return static_cast<uint8_t>(c);
    }
    if (use == CharUse::kPlain) return std::nullopt;
    const std::optional<uint8_t> box = MapBoxDrawing(c);
    // Returned even when empty, so letters and arrows have no byte for the printer.
    if (use == CharUse::kPrinter) return box;
    // Refused rather than mapped, as the screen would show a different shape from the ╦ in the
    // source. The printer still takes it.
    if (box && *box == kGlyphFontOwnPiece) return std::nullopt;
    if (box) return box;
    if (auto letter = Lookup(kLetters.begin(), kLetters.end(), c)) return letter;
    return Lookup(kArrows.begin(), kArrows.end(), c);
}

bool MapLine(std::string_view utf8, CharUse use, std::string& bytes, std::string& error) {
    const std::optional<std::u32string> chars = DecodeUtf8(utf8);
    if (!chars) {
        error = "malformed UTF-8";
        return false;
    }
    // Cleared only after decoding succeeds. If a later character has no byte, the caller is left
    // with the part mapped so far.
    bytes.clear();
    for (char32_t c : *chars) {
        const std::optional<uint8_t> b = MapChar(c, use);
        if (!b) {
            error = "character " + Describe(c) + " has no byte here";
            return false;
        }
        bytes.push_back(static_cast<char>(*b));
    }
    return true;
}

}  // namespace mkaux
