// The PLC's serial line on a host tty (a USB adapter, a built-in port, a pty), as the stand-in
// PC's COM1 sees it. Opened at the link's InitPort, raw 8N1 at the programmed rate, locked
// against a second user. A device that disappears (an adapter pulled out, a pty whose far end
// ended) is closed and tried again at every InitPort until it is back; each change between
// usable and not is told once through the callback, never on every try.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "platform/serial_line.h"

namespace gateway {

class TtyDevice final : public pc::SerialLine {
public:
    // usable(true, "") when the device opens after it was not usable; usable(false, why) when it
    // stops being usable.
    using UsableChanged = std::function<void(bool usable, const std::string& why)>;

    TtyDevice(std::string path, UsableChanged changed);
    ~TtyDevice() override;
    TtyDevice(const TtyDevice&) = delete;
    TtyDevice& operator=(const TtyDevice&) = delete;

    void configure(uint32_t baud, uint8_t lcr) override;
    void transmit(uint8_t byte, uint64_t now_us) override;
    std::optional<uint8_t> receive(uint64_t now_us) override;
    std::optional<uint64_t> next_arrival_us() const override;
    bool wall_paced() const override { return true; }
    bool wait_readable(uint64_t max_wall_us) override;

    bool is_open() const { return fd_ >= 0; }

private:
    bool open_device(uint32_t baud, uint8_t lcr, std::string& why);
    void lost(const std::string& why);
    void read_waiting();

    std::string path_;
    UsableChanged changed_;
    int fd_ = -1;
    bool usable_ = true;  // as last told; the first failure is told
    uint64_t last_read_us_ = 0;
    bool read_due_ = true;
    std::deque<uint8_t> received_;
};

}  // namespace gateway
