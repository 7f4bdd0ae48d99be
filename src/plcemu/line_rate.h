// Bytes sent at one bit rate as a UART listening at another receives them: start bit, eight
// data bits low bit first and a stop bit on the sending side; on the receiving side a start on
// the first low level, data sampled in the middle of its own bit times, and the byte taken
// whatever its stop bit shows, as a receiver that never reads its error flags does.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace plcemu {

struct TimedByte {
    uint64_t at_us;  // when the receiver has the byte, from the start of the first start bit
    uint8_t byte;
};

std::vector<TimedByte> ReceiveAtOtherRate(std::span<const uint8_t> sent, uint32_t send_rate,
                                          uint32_t receive_rate);

// Microseconds of n characters of 10 bits at rate, rounded down.
constexpr uint64_t CharactersUs(uint64_t n, uint32_t rate) { return n * 10000000 / rate; }

}  // namespace plcemu
