/*
 * Translates a text byte by byte into a letter's two-byte UTF-8 sequence, the byte itself or a
 * question mark.
 */
#include "diagram/yu_text.h"

namespace diagram {

namespace {

const char* Letter(char c) {
    switch (c) {
        case '[':
            return "Š";
        case '\\':
            return "Đ";
        case ']':
            return "Ć";
        case '^':
            return "Č";
        case '@':
            return "Ž";
        case '{':
            return "š";
        case '|':
            return "đ";
        case '}':
            return "ć";
        case '~':
            return "č";
        case '`':
            return "ž";
        default:
            return nullptr;
    }
}

}  // namespace

std::string YuToUtf8(std::string_view text) {
    std::string out;
    for (const char c : text) {
        // The letters are tried first, since their ten codes also lie within 20h..7Eh and would
        // otherwise pass through as punctuation.
        if (const char* letter = Letter(c)) {
            out += letter;
        } else if (c >= 0x20 && c <= 0x7E) {
            out += c;
        } else {
            out += '?';
        }
    }
    return out;
}

}  // namespace diagram
