#include "plcemu/line_rate.h"

#include <cmath>

namespace plcemu {

namespace {

constexpr int kBitsPerChar = 10;

// The level of the sending line in bit cell c (1 idle and stop, 0 start, then the data bits).
int CellLevel(std::span<const uint8_t> sent, int64_t cell) {
    if (cell < 0 || cell >= static_cast<int64_t>(sent.size()) * kBitsPerChar) return 1;
    const int bit = static_cast<int>(cell % kBitsPerChar);
    if (bit == 0) return 0;
    if (bit == 9) return 1;
    return (sent[static_cast<size_t>(cell / kBitsPerChar)] >> (bit - 1)) & 1;
}

}  // namespace

std::vector<TimedByte> ReceiveAtOtherRate(std::span<const uint8_t> sent, uint32_t send_rate,
                                          uint32_t receive_rate) {
    std::vector<TimedByte> got;
    const double send_bit = 1e6 / send_rate;
    const double receive_bit = 1e6 / receive_rate;
    const int64_t cells = static_cast<int64_t>(sent.size()) * kBitsPerChar;
    auto level_at = [&](double t) {
        return CellLevel(sent, static_cast<int64_t>(std::floor(t / send_bit)));
    };
    double hunt = 0;
    for (;;) {
        // The first low level at or after hunt starts a character.
        int64_t cell = static_cast<int64_t>(std::floor(hunt / send_bit));
        while (cell < cells && CellLevel(sent, cell) != 0) ++cell;
        if (cell >= cells) break;
        const double start = std::max(hunt, static_cast<double>(cell) * send_bit);
        uint8_t byte = 0;
        for (int k = 0; k < 8; ++k) {
            if (level_at(start + (k + 1.5) * receive_bit)) byte |= 1 << k;
        }
        const double stop_sample = start + 9.5 * receive_bit;
        got.push_back({static_cast<uint64_t>(stop_sample), byte});
        hunt = stop_sample;
    }
    return got;
}

}  // namespace plcemu
