/*
 * Spells bits, program names, comment text and times as IEC source text, keeping no state between
 * calls. The bit names and locations are all cut from what IndexToRelayText returns, so they rely
 * on the form of that text.
 */
#include "iec/iec_names.h"

#include "plc/relay_address.h"

namespace iec {

using namespace plc;

std::string VariableName(int bit) {
    const std::string text = IndexToRelayText(bit);
    if (bit < kRelayCount) return "R" + text;
    return std::string{static_cast<char>(text[0] - 'a' + 'A'),
                       static_cast<char>(text[1] - 'a' + 'A')} +
           text.substr(2);
}

std::string BitReference(int bit) {
    if (bit >= kTimerBitBase) {
        return VariableName(bit) + ".Q";
    }
    return VariableName(bit);
}

std::string RelayLocation(int bit, bool output) {
    const std::string text = IndexToRelayText(bit);
    const size_t lead = text.find_first_not_of('0');
    // "0100" has lead 1 and gives byte "10". "0001" has lead 3 and "0000" has npos, and both give
    // "0".
    std::string byte = lead >= 3 ? "0" : text.substr(lead, 3 - lead);
    return std::string(output ? "%QX" : "%IX") + byte + "." + text[3];
}

std::string PouName(std::string_view program_name) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string name = "P_";
    for (const char c : program_name) {
        // Unsigned, so that a byte from 80h up still gives a kHex index of 0 to 15.
        const auto u = static_cast<unsigned char>(c);
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            name += c;
        } else if (c >= 'a' && c <= 'z') {
            name += static_cast<char>(c - 'a' + 'A');
        } else if (c != ' ') {
            // Can happen only right after the prefix: "#1" gives P_X_231. An underscore in the
            // name is itself written _5F.
            if (name.back() == '_') name += 'X';  // never two underscores in a row
            name += '_';
            name += kHex[u >> 4];
            name += kHex[u & 15];
        }
    }
    return name;
}

std::string CommentText(std::string_view utf8) {
    std::string out;
    for (const char c : utf8) {
        // Tests the end of out, not the previous input character; "(*)" becomes "( * )".
        if ((c == '*' && !out.empty() && out.back() == '(') ||
            (c == ')' && !out.empty() && out.back() == '*')) {
            out += ' ';
        }
        out += c;
    }
    return out;
}

std::string TimeLiteral(long long ms) { return "T#" + std::to_string(ms) + "ms"; }

}  // namespace iec
