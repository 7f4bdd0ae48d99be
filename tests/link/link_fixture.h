// A stand-in PC with a scripted far end on COM1 (and COM2), the link state and its serial line,
// in virtual time. The time of day at program time 0 can be set, for the seconds time-out.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include "link/link_protocol.h"
#include "link/serial_port.h"
#include "platform/pc.h"
#include "support/quiet_ports.h"
#include "support/scripted_line.h"

namespace link_test {

class DayClockPorts : public plc_test::QuietPorts {
public:
    uint64_t time_of_day_at_start_us() override { return day_start_us; }
    uint64_t day_start_us = uint64_t{12} * 3600 * 1000000;
};

inline constexpr uint8_t kAddress = 'A';
inline constexpr plclink::LinkSettings kSettings{4, 1, kAddress};  // 19200 bit/s, COM1

class LinkFixture : public ::testing::Test {
protected:
    LinkFixture() {
        machine.com1.attach(&line);
        machine.com2.attach(&line2);
    }
    // The seconds field of the time of day now.
    unsigned Second() { return ((ports.day_start_us + ports.now) / 1000000) % 60; }

    DayClockPorts ports;
    pc::Pc machine{ports.host()};
    plc_test::ScriptedLine line, line2;
    plclink::LinkState state;
    plclink::SerialLink serial{machine, state};
};

}  // namespace link_test
