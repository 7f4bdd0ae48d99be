// The lowest layer of the PLC link: the UART of COM1 or COM2 programmed from the link settings,
// characters and text lines sent, one line received at a time with the seconds time-out. All by
// polling the UART's ports, as the machine did; no interrupts, buffers or flow control.
//
// A text line is 0..255 bytes and one line feed; no carriage return is sent and a received one
// is an ordinary byte. A received line that reaches 256 bytes without its line feed ends as
// kMalformed, so a device streaming without line feeds cannot hold a receive open.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "link/link_settings.h"
#include "platform/pc.h"

namespace plclink {

inline constexpr uint8_t kLineFeed = 0x0A;
inline constexpr size_t kMaxLineBytes = 255;  // a 256th byte before the line feed: malformed
inline constexpr uint32_t kPollsPerPass = 65536;
inline constexpr uint32_t kLookAroundPolls = 64;  // a receive tries the wait hook every so many
// Half a frame of the window: a key that arrives during an exchange is acted on within one.
inline constexpr uint64_t kWaitLookUs = 8000;

// SerialPort: where the UART is and how long a receiver waits.
struct SerialPort {
    uint16_t uart_base = pc::uart::kCom1Base;
    uint8_t rx_timeout = 0;  // RxTimeout, seconds: 2 at every transaction's start, 4 for one reply
};

// The link's memory between commands: the port and the address messages InitPort fills in.
struct LinkState {
    SerialPort port;
    std::string select_message = std::string("#\0", 2);  // SelectMessage: '#', PlcAddress
};

enum class RxStatus { kOk, kMalformed, kTimedOut };

struct TextLine {
    RxStatus status = RxStatus::kTimedOut;
    std::string text;  // without its line feed
};

class SerialLink {
public:
    SerialLink(pc::Pc& pc, LinkState& state) : pc_(pc), st_(state) {}

    // Programs the UART of settings.com_port at the rate of settings.baud_index, 8N1, and puts
    // the address into the select message. Out-of-range settings leave the UART alone. What
    // waits in the receiver (a late answer to an earlier request) is then read and dropped, so
    // it cannot pass for the first reply of this command.
    void InitPort(const LinkSettings& settings);
    // Waits (without limit) for the transmitter to be empty, then sends c.
    void SendChar(uint8_t c);
    // Each byte, the line feed, then waits for the last stop bit to leave.
    void SendLine(std::string_view s);
    void WaitTransmitterEmpty();
    TextLine ReceiveLine();
    // The receive loop under every receiver: each byte but the line feed goes to on_byte and
    // restarts the time-out. kOk at the line feed; kTimedOut after rx_timeout seconds of silence
    // by the time-of-day clock's seconds field; kMalformed at the 256th byte of a line.
    RxStatus ReceiveBytes(const std::function<void(uint8_t)>& on_byte);

    // Called while a receive waits or bytes stream in, once every kWaitLookUs of program time,
    // so that a screen can take its keys during a long exchange. Empty: never.
    void set_wait_hook(std::function<void()> hook) { wait_hook_ = std::move(hook); }

    void set_rx_timeout(uint8_t seconds) { st_.port.rx_timeout = seconds; }
    uint8_t rx_timeout() const { return st_.port.rx_timeout; }
    const std::string& select_message() const { return st_.select_message; }
    uint8_t plc_address() const { return static_cast<uint8_t>(st_.select_message[1]); }
    pc::Pc& pc() { return pc_; }

private:
    uint8_t lsr() { return pc_.inb(static_cast<uint16_t>(st_.port.uart_base + pc::uart::kLsr)); }
    unsigned ClockSecond();  // the seconds field of the time of day, 0..59
    void LookAround();       // the wait hook, when its time has come
    // The looks after an empty one that must find the same (the UART can tell), up to
    // max_looks, made at once as the loop would make them one by one; how many.
    uint64_t RepeatLooks(uint64_t max_looks);
    // How many looks a receive's pass may make at once after its empty look at poll: to the
    // pass's end, or to the look at which the wait hook is due.
    uint64_t RepeatsUntil(uint32_t poll);

    pc::Pc& pc_;
    LinkState& st_;
    std::function<void()> wait_hook_;
    uint64_t last_look_us_ = 0;
};

}  // namespace plclink
