// The far end of a COM port as the stand-in PC's UART sees it: a real tty, a scripted fake in a
// test, or a virtual PLC running in the same process. Times are program time (Clock::now_us).
#pragma once
#include <cstdint>
#include <optional>

namespace pc {

class SerialLine {
public:
    virtual ~SerialLine() = default;
    // The program set the line's rate or format (the UART's divisor or line control register).
    // lcr is the line control register as written (bits 0-1 word length, 2 stop bits, 3-5 parity).
    virtual void configure(uint32_t baud, uint8_t lcr) = 0;
    // A byte has left the UART's transmitter completely at now_us.
    virtual void transmit(uint8_t byte, uint64_t now_us) = 0;
    // The oldest byte that has arrived completely by now_us, if any; taking it removes it.
    virtual std::optional<uint8_t> receive(uint64_t now_us) = 0;
    // When the next byte will have arrived completely (it may already have), or nothing when no
    // byte is on its way; lets a waiting host sleep until then instead of polling.
    virtual std::optional<uint64_t> next_arrival_us() const = 0;
};

}  // namespace pc
