#include "uart.h"

#include <algorithm>

namespace pc {

uint32_t Uart::baud() const { return uart::kClockBaud / (divisor_ ? divisor_ : 65536u); }

uint64_t Uart::char_time_ns() const {
    const unsigned data_bits = 5 + (lcr_ & 0x03);
    const unsigned parity_bits = (lcr_ & 0x08) ? 1 : 0;
    // Two stop bits are one and a half with five data bits: counted in half bits.
    const unsigned stop_halves = (lcr_ & 0x04) ? (data_bits == 5 ? 3 : 4) : 2;
    const unsigned halves = 2 * (1 + data_bits + parity_bits) + stop_halves;
    const uint64_t divisor = divisor_ ? divisor_ : 65536u;
    // bit time = divisor / 115200 s
    return halves * divisor * 1000000000ull / (2ull * uart::kClockBaud);
}

void Uart::start_shift(uint8_t byte, uint64_t start_ns) {
    shifting_ = byte;
    shift_end_ns_ = start_ns + char_time_ns();
}

// Brings transmitter and receiver up to now: bytes whose stop bit has gone reach the line, the
// holding register moves into the idle shift register, an arrived byte enters the buffer.
void Uart::update(uint64_t now_ns) {
    if (now_ns < quiet_until_ns_ && line_->changes() == quiet_changes_) return;
    while (shifting_ && shift_end_ns_ <= now_ns) {
        line_->transmit(*shifting_, shift_end_ns_ / 1000);
        shifting_.reset();
        if (holding_) {
            start_shift(*holding_, shift_end_ns_);
            holding_.reset();
        }
    }
    if (!received_) received_ = line_->receive(now_ns / 1000);
    uint64_t quiet = shifting_ ? shift_end_ns_ : UINT64_MAX;
    if (!received_) {
        const uint64_t line_quiet_us = line_->quiet_until_us(now_ns / 1000);
        quiet =
            std::min(quiet, line_quiet_us >= UINT64_MAX / 1000 ? UINT64_MAX : line_quiet_us * 1000);
    }
    quiet_until_ns_ = quiet;
    quiet_changes_ = line_->changes();
}

std::optional<uint64_t> Uart::tx_empty_us() const {
    if (!shifting_) return std::nullopt;
    const uint64_t end_ns = shift_end_ns_ + (holding_ ? char_time_ns() : 0);
    return (end_ns + 999) / 1000;
}

uint8_t Uart::line_status() {
    uint8_t lsr = 0;
    if (received_) lsr |= uart::kLsrDataReady;
    if (!holding_) lsr |= uart::kLsrThrEmpty;
    if (!holding_ && !shifting_) lsr |= uart::kLsrTxEmpty;
    return lsr;
}

void Uart::write(uint16_t offset, uint8_t value) {
    const uint64_t now_ns = clock_.now_us() * 1000;
    update(now_ns);
    quiet_until_ns_ = 0;  // whatever the program writes, the next look sees its effect
    const bool dlab = lcr_ & uart::kLcrDlab;
    switch (offset & 7) {
        case uart::kData:
            if (dlab) {
                divisor_ = static_cast<uint16_t>((divisor_ & 0xFF00) | value);
            } else if (!shifting_) {
                start_shift(value, now_ns);
                polling_ = false;
            } else {
                holding_ = value;  // a byte still waiting there is overwritten, as on the chip
                polling_ = false;
            }
            break;
        case uart::kIer:
            if (dlab) {
                divisor_ = static_cast<uint16_t>((divisor_ & 0x00FF) | (value << 8));
            } else {
                ier_ = value & 0x0F;
            }
            break;
        case uart::kLcr:
            lcr_ = value;
            line_->configure(baud(), lcr_);
            break;
        case uart::kMcr:
            mcr_ = value & 0x1F;
            break;
        case uart::kScr:
            scr_ = value;
            break;
        default:  // IIR has no write side on the 16450; LSR and MSR writes are for factory tests
            break;
    }
}

uint64_t Uart::repeat_empty_looks(uint64_t max_looks) {
    if (!polling_ || max_looks == 0 || line_->changes() != quiet_changes_) return 0;
    const uint64_t now_us = clock_.now_us();
    // A read at t finds the same while t is before the quiet end: update() leaves all as it is.
    const uint64_t quiet_us = quiet_until_ns_ / 1000 + (quiet_until_ns_ % 1000 != 0);
    if (now_us >= quiet_us) return 0;
    const uint64_t looks =
        std::min(max_looks, (quiet_us - now_us + uart::kEmptyPollUs - 1) / uart::kEmptyPollUs);
    clock_.serial_wait(*line_, {now_us + looks * uart::kEmptyPollUs, false, tx_empty_us()});
    return looks;
}

uint8_t Uart::read(uint16_t offset) {
    const uint64_t now_us = clock_.now_us();
    update(now_us * 1000);
    const bool dlab = lcr_ & uart::kLcrDlab;
    switch (offset & 7) {
        case uart::kData: {
            if (dlab) return static_cast<uint8_t>(divisor_);
            const uint8_t byte = received_.value_or(0);
            received_.reset();
            quiet_until_ns_ = 0;
            update(now_us * 1000);
            return byte;
        }
        case uart::kIer:
            return dlab ? static_cast<uint8_t>(divisor_ >> 8) : ier_;
        case uart::kIir:
            return 0x01;  // no interrupt pending
        case uart::kLcr:
            return lcr_;
        case uart::kMcr:
            return mcr_;
        case uart::kLsr: {
            // A look that finds the receiver empty or the transmitter busy is a polling loop
            // waiting for one of them: it costs program time, so the wait always progresses.
            const uint8_t lsr = line_status();
            constexpr uint8_t kBothReady = uart::kLsrDataReady | uart::kLsrTxEmpty;
            if ((lsr & kBothReady) == kBothReady) {
                polling_ = false;
            } else {
                clock_.serial_wait(*line_, {now_us + uart::kEmptyPollUs, !polling_, tx_empty_us()});
                polling_ = !(lsr & uart::kLsrDataReady);
            }
            return lsr;
        }
        case uart::kMsr:
            return 0;  // no modem lines
        default:
            return scr_;
    }
}

}  // namespace pc
