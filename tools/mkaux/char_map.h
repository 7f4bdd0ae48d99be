// From the UTF-8 of the data sources to the program's bytes: the Serbo-Croatian letters become
// the 7-bit Yugoslav codes, arrows and box-drawing characters their code page 437 codes. The
// ASCII characters that the 7-bit set reuses for letters ([ \ ] ^ @ { | } ~ `) are refused:
// written in a source they would come out as letters.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mkaux {

enum class CharUse {
    kScreen,   // glyph text: letters, ASCII, arrows, box drawing as the glyph font has them
    kPrinter,  // printer pictures: ASCII and the printer's graphic characters 128..255
    kPlain,    // the title notice, drawn with the graphics library's 8 x 8 font: ASCII only
};

// Decodes UTF-8; nullopt when malformed.
std::optional<std::u32string> DecodeUtf8(std::string_view text);

// The byte for one character, or nullopt when it has none for that use.
std::optional<uint8_t> MapChar(char32_t c, CharUse use);

// Maps a whole line; the message names the first character that has no byte.
bool MapLine(std::string_view utf8, CharUse use, std::string& bytes, std::string& error);

}  // namespace mkaux
