#include "link/serial_port.h"

#include <algorithm>

namespace plclink {

namespace {
constexpr uint8_t kLcrSetup = 0x83;  // divisor latch open, 8N1
constexpr uint8_t kLcr8N1 = 0x03;
constexpr unsigned kSecondsPerMinute = 60;
}  // namespace

void SerialLink::InitPort(const LinkSettings& settings) {
    // The address is stored even when the port or rate below is refused.
    st_.select_message[1] = static_cast<char>(settings.plc_address);
    if ((settings.com_port != 1 && settings.com_port != 2) || settings.baud_index >= kBaudCount) {
        return;
    }
    const uint16_t base = settings.com_port == 1 ? pc::uart::kCom1Base : pc::uart::kCom2Base;
    st_.port.uart_base = base;
    pc_.outb(static_cast<uint16_t>(base + pc::uart::kLcr), kLcrSetup);
    // While the latch is open, the base address takes the 16-bit divisor. The next write closes it
    // again, without which data bytes would go into the divisor.
    pc_.outw(base, kBaudDivisors[settings.baud_index]);
    pc_.outb(static_cast<uint16_t>(base + pc::uart::kLcr), kLcr8N1);
    while (lsr() & pc::uart::kLsrDataReady) pc_.inb(base);
}

void SerialLink::SendChar(uint8_t c) {
    WaitTransmitterEmpty();
    pc_.outb(st_.port.uart_base, c);
}

void SerialLink::WaitTransmitterEmpty() {
    while (!(lsr() & pc::uart::kLsrTxEmpty)) RepeatLooks(UINT64_MAX);
}

uint64_t SerialLink::RepeatLooks(uint64_t max_looks) {
    pc::Uart* uart = pc_.uart_at(st_.port.uart_base);
    return uart ? uart->repeat_empty_looks(max_looks) : 0;
}

void SerialLink::SendLine(std::string_view s) {
    for (char c : s) SendChar(static_cast<uint8_t>(c));
    SendChar(kLineFeed);
    WaitTransmitterEmpty();
}

unsigned SerialLink::ClockSecond() {
    const uint64_t us = pc_.clock.time_of_day_at_start_us() + pc_.clock.now_us();
    // Only the seconds field is kept, so time differences must be taken modulo 60.
    return static_cast<unsigned>((us / 1000000) % kSecondsPerMinute);
}

uint64_t SerialLink::RepeatsUntil(uint32_t poll) {
    const uint64_t pass_left = kPollsPerPass - 1 - poll;
    if (!wait_hook_) return pass_left;
    // Each look costs its time: the hook is due at the first look of its polls that ends at
    // least kWaitLookUs after its last call.
    const uint64_t since = pc_.clock.now_us() - last_look_us_;
    const uint64_t looks_due =
        since >= kWaitLookUs
            ? 1
            : (kWaitLookUs - since + pc::uart::kEmptyPollUs - 1) / pc::uart::kEmptyPollUs;
    const uint64_t due_poll =
        (poll + looks_due + kLookAroundPolls - 1) / kLookAroundPolls * kLookAroundPolls;
    return std::min(pass_left, due_poll - poll);
}

void SerialLink::LookAround() {
    const uint64_t now = pc_.clock.now_us();
    if (now - last_look_us_ < kWaitLookUs) return;
    last_look_us_ = now;
    wait_hook_();
}

RxStatus SerialLink::ReceiveBytes(const std::function<void(uint8_t)>& on_byte) {
    size_t count = 0;
    bool window_started = false;
    unsigned start_second = 0;
    for (;;) {
        bool ready = false;
        for (uint32_t poll = 0; poll < kPollsPerPass && !ready; ++poll) {
            ready = lsr() & pc::uart::kLsrDataReady;
            if (ready) break;
            if (wait_hook_ && poll % kLookAroundPolls == 0) LookAround();
            // The looks after an empty one that must find the same, up to the pass's end or the
            // first look the hook is due at, as one.
            const uint64_t repeats = RepeatLooks(RepeatsUntil(poll));
            poll += static_cast<uint32_t>(repeats);
            if (wait_hook_ && repeats > 0 && poll % kLookAroundPolls == 0) LookAround();
        }
        if (ready) {
            const uint8_t byte = pc_.inb(st_.port.uart_base);
            if (byte == kLineFeed) return RxStatus::kOk;
            if (++count > kMaxLineBytes) return RxStatus::kMalformed;
            on_byte(byte);
            if (wait_hook_) LookAround();
            window_started = false;
            continue;
        }
        if (!window_started) {
            start_second = ClockSecond();
            window_started = true;
        }
        // At least rx_timeout seconds since the start second, the minute's wrap included: a pass
        // that runs over the exact second must not wait another minute.
        const unsigned elapsed =
            (ClockSecond() + kSecondsPerMinute - start_second) % kSecondsPerMinute;
        if (elapsed >= st_.port.rx_timeout) return RxStatus::kTimedOut;
    }
}

TextLine SerialLink::ReceiveLine() {
    TextLine line;
    line.status = ReceiveBytes([&line](uint8_t b) { line.text.push_back(static_cast<char>(b)); });
    return line;
}

}  // namespace plclink
