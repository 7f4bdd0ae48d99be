// The virtual PLC as the far end of a serial line, on program time: bytes the workbench's UART
// has sent reach the PLC when they have left the transmitter, and the PLC's answers arrive one
// character time after another at the rate of the line, so a link runs against it in virtual
// time exactly as it would against a PLC on a real line. The pty program drives the same
// object with real time.
#pragma once
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/serial_line.h"
#include "plcemu/line_rate.h"
#include "plcemu/plc_faults.h"
#include "plcemu/plc_memory.h"
#include "plcemu/plc_session.h"

namespace plcemu {

constexpr size_t kLineBufferBytes = 255;

struct PlcOptions {
    std::vector<uint8_t> addresses{'A'};
    int size_class = 3;                // 0..3: 256, 512, 1 K, 2 K bytes of EEPROM
    uint32_t fixed_rate = 0;           // the PLC's own rate; 0: whatever the line is set to
    uint32_t initial_rate = 19200;     // the line's rate until configure() says otherwise
    uint64_t scan_period_us = 100000;  // one scan each timer unit
    uint64_t write_time_us = 1500000;  // the EEPROM write at the end of a download
    // From a line's last byte to the answer's first bit. plcemu on a pty answers at once: a
    // pause there is wall time the workbench waits through on every answer.
    uint64_t turnaround_us = 1000;
    bool real_time = false;  // a scan run a period late counts as a slow cycle
    std::vector<FaultSpec> faults;
};

class VirtualPlc : public pc::SerialLine {
public:
    explicit VirtualPlc(PlcOptions options = {});

    void configure(uint32_t baud, uint8_t lcr) override;
    void transmit(uint8_t byte, uint64_t now_us) override;
    std::optional<uint8_t> receive(uint64_t now_us) override;
    std::optional<uint64_t> next_arrival_us() const override;
    // Until the next byte or the next scan, whichever is first.
    uint64_t quiet_until_us(uint64_t now_us) const override;

    // Runs the scans due by now_us. The serial calls do it themselves; a caller that only
    // watches the PLC (or switches its inputs) calls it to bring the PLC up to date.
    void advance(uint64_t now_us);
    // When the next scan is due, for a caller that sleeps until something happens (valid once
    // the PLC has been advanced).
    uint64_t next_scan_us() const { return next_scan_us_; }

    PlcMemory& memory() { return memory_; }
    const PlcMemory& memory() const { return memory_; }
    const PlcSession& session() const { return session_; }
    uint32_t line_rate() const { return line_rate_; }
    // The rate the PLC sends and receives at.
    uint32_t plc_rate() const { return options_.fixed_rate ? options_.fixed_rate : line_rate_; }

private:
    void take_byte(uint8_t byte, uint64_t now_us);
    void end_of_line(uint64_t now_us);
    void schedule(Answer a, uint64_t ready_us);
    void stop_babble(uint64_t now_us);
    uint64_t babble_time(uint64_t n) const;

    PlcOptions options_;
    PlcMemory memory_;
    PlcSession session_;
    FaultPlan faults_;
    uint32_t line_rate_;
    uint64_t next_scan_us_;
    bool powered_ = false;

    std::string line_;
    bool overlong_ = false;
    std::string previous_line_;
    std::deque<TimedByte> out_;
    uint64_t line_free_us_ = 0;  // when the PLC's transmitter has sent all it was given

    bool babbling_ = false;  // endless bytes without a line feed
    std::string babble_;
    uint64_t babble_start_us_ = 0;
    uint64_t babble_sent_ = 0;
};

}  // namespace plcemu
