// A COM port's far end on a real serial device of the host: a tty (a USB adapter, a built-in
// port) or a pty. Opened on first use, raw 8N1 with no flow control at the UART's rate (any rate,
// through the arbitrary-rate interface), locked against a second user. A device that cannot be
// used gets one line on stderr saying why and what to do, and the port then behaves as if
// nothing were plugged in. A device that goes away (a write or read error, a hang-up) is
// reported once and closed; the line is opened again at the program's next InitPort (its next
// line-control write).
#pragma once
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "platform/serial_line.h"

namespace pc {
struct Pc;
}

namespace serialdev {

// open(2) as the line calls it; tests put failures in here.
using OpenDevice = std::function<int(const char* path, int flags)>;

enum class DeviceProblem {
    kMissing,
    kNoPermission,
    kBusy,
    kNotSerial,
    kSettings,
    kWriteFailed,
    kGone,  // went away while open: an adapter pulled out, a pty whose far end ended
};

// Where a device problem goes: its kind and why ("no such device; ..."). By default it goes on
// stderr as "plcdesk: COM1 (/dev/ttyUSB9): why".
using ProblemReport = std::function<void(DeviceProblem problem, const std::string& why)>;

class TtySerialLine final : public pc::SerialLine {
public:
    // port_name "COM1" or "COM2" for the messages; trace (may be null) gets one line per byte.
    TtySerialLine(std::string port_name, std::string device, std::FILE* trace = nullptr,
                  OpenDevice open_device = {});
    ~TtySerialLine() override;
    TtySerialLine(const TtySerialLine&) = delete;
    TtySerialLine& operator=(const TtySerialLine&) = delete;

    void configure(uint32_t baud, uint8_t lcr) override;
    void transmit(uint8_t byte, uint64_t now_us) override;
    std::optional<uint8_t> receive(uint64_t now_us) override;
    std::optional<uint64_t> next_arrival_us() const override;
    bool wall_paced() const override { return true; }
    bool wait_readable(uint64_t max_wall_us) override;

    bool is_open() const { return fd_ >= 0; }
    const std::string& device() const { return device_; }
    // Problems go to report instead of stderr; setting is where the user named the device
    // (PLCDESK_COM1, --port), which the advice names.
    void set_problem_report(ProblemReport report, std::string setting);
    // Told the device's state in a few words whenever it changes: "/dev/ttyUSB9 not found",
    // "/dev/ttyUSB0 busy", ...; empty once the device is open and set.
    void set_state_watch(std::function<void(const std::string& state)> watch);

private:
    bool open_device();
    bool apply_format(uint32_t baud, uint8_t lcr);
    void report(DeviceProblem problem, const std::string& why);
    void tell_state(std::string state);
    void fail(DeviceProblem problem, const std::string& why);  // reported, the device closed
    void close_device();
    void read_waiting();
    void trace(char direction, uint8_t byte, uint64_t now_us);

    std::string port_name_;
    std::string device_;
    std::FILE* trace_;
    OpenDevice open_;
    ProblemReport report_;
    std::function<void(const std::string&)> watch_;
    std::string state_;
    std::string setting_;
    int fd_ = -1;
    uint64_t last_read_us_ = 0;
    bool read_due_ = true;
    std::deque<uint8_t> received_;
};

// The serial devices of a run: COM1 and COM2 from PLCDESK_COM1 and PLCDESK_COM2 (no default
// device: unset means unconnected), and the byte trace of PLCDESK_SERIAL_TRACE.
class SerialDevices {
public:
    SerialDevices();  // from the environment
    ~SerialDevices();
    SerialDevices(const SerialDevices&) = delete;
    SerialDevices& operator=(const SerialDevices&) = delete;
    void attach(pc::Pc& machine);
    // watch(port, state) whenever a port's device changes state (TtySerialLine's watch).
    void set_state_watch(
        std::function<void(const std::string& port, const std::string& state)> watch);

private:
    std::FILE* trace_ = nullptr;
    std::optional<TtySerialLine> com1_, com2_;
};

}  // namespace serialdev
