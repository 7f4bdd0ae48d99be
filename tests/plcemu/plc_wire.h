// A workbench's end of the line to a VirtualPlc in virtual time: lines sent byte by byte at the
// line's rate, and whatever the PLC answers taken as it arrives.
#pragma once
#include <algorithm>
#include <string>
#include <string_view>

#include "plcemu/line_rate.h"
#include "plcemu/virtual_plc.h"

namespace plcemu_test {

class PlcWire {
public:
    explicit PlcWire(plcemu::PlcOptions options = {})
        : period(options.scan_period_us), plc(std::move(options)) {
        plc.configure(rate, 0x03);
    }

    void send(std::string_view line) {
        for (char c : std::string(line) + "\n") {
            now += plcemu::CharactersUs(1, rate);
            plc.transmit(static_cast<uint8_t>(c), now);
        }
    }
    // What arrives until the line has been quiet for quiet_us, at most cap bytes.
    std::string take(uint64_t quiet_us = 500000, size_t cap = 4096) {
        std::string got;
        while (got.size() < cap) {
            const auto t = plc.next_arrival_us();
            if (!t || *t > now + quiet_us) break;
            now = std::max(now, *t);
            if (const auto b = plc.receive(now)) got += static_cast<char>(*b);
        }
        return got;
    }
    std::string ask(std::string_view line) {
        send(line);
        return take();
    }
    // Lets n scan periods pass.
    void scans(int n) {
        plc.advance(now);
        now = std::max(now, plc.next_scan_us() + static_cast<uint64_t>(n - 1) * period);
        plc.advance(now);
    }

    uint32_t rate = 19200;
    uint64_t now = 0;
    uint64_t period;
    plcemu::VirtualPlc plc;
};

}  // namespace plcemu_test
