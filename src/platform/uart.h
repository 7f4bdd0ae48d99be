// An 8250/16450 UART as the program sees it through its eight ports: the receive buffer and
// transmit holding register, the divisor latch under LCR bit 7, the line control register, the
// line status register and the registers the program may write but the model only keeps (IER,
// MCR, scratch). LSR bits 0 (data ready), 5 (holding register empty) and 6 (transmitter empty)
// follow the character time of the programmed rate and format in program time. No interrupts,
// no FIFO, no modem lines; overrun, parity and framing errors never occur.
#pragma once
#include <cstdint>
#include <optional>

#include "host_ports.h"
#include "serial_line.h"

namespace pc {

namespace uart {
constexpr uint16_t kCom1Base = 0x3F8, kCom2Base = 0x2F8;
constexpr uint16_t kData = 0, kIer = 1, kIir = 2, kLcr = 3, kMcr = 4, kLsr = 5, kMsr = 6, kScr = 7;
constexpr uint8_t kLcrDlab = 0x80;
constexpr uint8_t kLsrDataReady = 0x01, kLsrThrEmpty = 0x20, kLsrTxEmpty = 0x40;
constexpr uint32_t kClockBaud = 115200;  // 1.8432 MHz / 16
// Program time an LSR read costs when it finds no byte waiting or the transmitter busy, as on a
// 286-class machine.
constexpr uint64_t kEmptyPollUs = 1;
}  // namespace uart

class Uart {
public:
    Uart(Clock& clock, uint16_t base) : clock_(clock), base_(base) {}

    uint16_t base() const { return base_; }
    // The far end; nullptr (or never attached) is an unconnected line.
    void attach(SerialLine* line) {
        line_ = line ? line : &unconnected_;
        quiet_until_ns_ = 0;
    }
    SerialLine& line() { return *line_; }

    // offset 0..7 from the base.
    void write(uint16_t offset, uint8_t value);
    uint8_t read(uint16_t offset);
    // Up to max_looks further reads of the line status register after one that found no byte,
    // made in one step: each would find what that one found, because neither side can change
    // before the last of them. They cost their program time and the host's serial wait as one
    // such read after another would. Returns how many were made: 0 when the next read may find
    // something new, and then the program must read for itself.
    uint64_t repeat_empty_looks(uint64_t max_looks);

    uint16_t divisor() const { return divisor_; }
    uint8_t lcr() const { return lcr_; }
    // The programmed rate, bit/s (a divisor of 0 counts as 65536, as on the chip).
    uint32_t baud() const;
    // One character on the wire (start, data, parity and stop bits), in nanoseconds.
    uint64_t char_time_ns() const;

private:
    void update(uint64_t now_ns);
    void start_shift(uint8_t byte, uint64_t start_ns);
    uint8_t line_status();
    std::optional<uint64_t> tx_empty_us() const;

    Clock& clock_;
    uint16_t base_;
    UnconnectedLine unconnected_;
    SerialLine* line_ = &unconnected_;

    uint16_t divisor_ = 12;  // 9600 bit/s, as a BIOS leaves it
    uint8_t lcr_ = 0x03, ier_ = 0, mcr_ = 0, scr_ = 0;

    // Transmitter: the holding register and the shift register behind it.
    std::optional<uint8_t> holding_;
    std::optional<uint8_t> shifting_;
    uint64_t shift_end_ns_ = 0;

    // Receiver: one byte in the receive buffer.
    std::optional<uint8_t> received_;
    bool polling_ = false;  // the last LSR read found nothing: the program is waiting

    // Until then neither side can change by itself: a waiting program's looks need not bring
    // them up to date. Valid while the line counts no change of its own.
    uint64_t quiet_until_ns_ = 0;
    uint64_t quiet_changes_ = 0;
};

}  // namespace pc
