// The PLC's side of the hex lines: each byte as two digits, low nibble first, then a checksum
// that makes A5h XOR every byte of the line 0. Written for the PLC alone, so that a fault in the
// workbench's codec cannot hide behind the same fault here.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plcemu {

constexpr uint8_t kChecksumSeed = 0xA5;

// The digit of a nibble 0..15: "0".."9", "A".."F".
char HexDigit(unsigned nibble);
// The value of an upper-case hex digit, or -1 for any other character.
int DigitValue(char c);

// The two digits of a byte, low nibble first.
std::string HexPair(uint8_t byte);
// A5h XOR every byte.
uint8_t Checksum(std::span<const uint8_t> data);
// The text of a hex line (no line feed): the data bytes and their checksum.
std::string EncodeHexLine(std::span<const uint8_t> data);

struct DecodedHexLine {
    bool well_formed = false;    // an even number of digits
    bool checksum_good = false;  // every pair a valid one and A5h XOR all bytes is 0
    std::vector<uint8_t> bytes;  // all pairs, checksum byte last; 0 for an invalid digit
    // The data bytes: all but the checksum byte (empty for a line of no pair).
    std::span<const uint8_t> data() const;
};

// A received line's text (without its line feed), digit pairs low nibble first.
DecodedHexLine DecodeHexLine(std::string_view text);

}  // namespace plcemu
