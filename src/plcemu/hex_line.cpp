/*
 * Converts bytes to checksummed hex text and back. Both directions start from the same seed, so
 * the decoder's running XOR returns to 0 on a line the encoder made. Decoding always yields a
 * result and reports problems through its flags.
 */
#include "plcemu/hex_line.h"

namespace plcemu {

char HexDigit(unsigned nibble) { return "0123456789ABCDEF"[nibble & 0x0F]; }

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string HexPair(uint8_t byte) { return {HexDigit(byte & 0x0F), HexDigit(byte >> 4)}; }

uint8_t Checksum(std::span<const uint8_t> data) {
    uint8_t sum = kChecksumSeed;
    for (uint8_t b : data) sum ^= b;
    return sum;
}

// The single byte 12h has checksum A5h XOR 12h = B7h and gives "217B"; no data gives "5A".
std::string EncodeHexLine(std::span<const uint8_t> data) {
    std::string text;
    text.reserve(2 * data.size() + 2);
    // Digit by digit into the one string: a pair's own string would be made for every byte.
    const auto append = [&text](uint8_t b) {
        text += HexDigit(b & 0x0F);
        text += HexDigit(b >> 4);
    };
    for (uint8_t b : data) append(b);
    append(Checksum(data));
    return text;
}

std::span<const uint8_t> DecodedHexLine::data() const {
    // Without this check, size() - 1 would wrap on an empty line.
    if (bytes.empty()) return {};
    // The span points into bytes, so it is valid only while this object lives and bytes is
    // unchanged.
    return std::span<const uint8_t>(bytes).first(bytes.size() - 1);
}

DecodedHexLine DecodeHexLine(std::string_view text) {
    DecodedHexLine line;
    line.well_formed = text.size() % 2 == 0;
    uint8_t sum = kChecksumSeed;
    bool all_valid = true;
    line.bytes.reserve(text.size() / 2);
    // A last odd digit is left out of bytes; well_formed tells of it.
    for (size_t at = 0; at + 1 < text.size(); at += 2) {
        const int low = DigitValue(text[at]);
        const int high = DigitValue(text[at + 1]);
        const uint8_t byte = static_cast<uint8_t>((low < 0 ? 0 : low) | (high < 0 ? 0 : high) << 4);
        // A bad pair is stored too, so the bytes after it keep their positions.
        line.bytes.push_back(byte);
        if (low < 0 || high < 0) {
            all_valid = false;
        } else {
            sum ^= byte;
        }
    }
    // The sum includes the checksum byte itself, which cancels the XOR of the seed and data to 0.
    line.checksum_good = line.well_formed && all_valid && !line.bytes.empty() && sum == 0;
    return line;
}

}  // namespace plcemu
