// Any bytes from the workbench's side into the virtual PLC, in virtual time: it must never
// leave its state, its answers must arrive in order and one character time apart at least,
// and what it stores must fit its EEPROM. The first byte picks the EEPROM and a fault.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "plcemu/line_rate.h"
#include "plcemu/virtual_plc.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

constexpr std::string_view kFaults[] = {"none@any",   "cut@block",   "digit@line", "nonhex@status",
                                        "odd@mblock", "length@any",  "long@echo",  "endless@status",
                                        "crlf@any",   "nul3@select", "stale@any",  "address@any",
                                        "echo@any",   "eE@block2",   "eX@write",   "baud@mblock"};

// The longest exchange worth having fits: filling the largest EEPROM (seven block lines of timer
// words, some 1,800 bytes) or a whole download with its four preset blocks and an upload after.
// Longer inputs only repeat exchanges and cost time in proportion, so the rest is left out.
constexpr size_t kMaxInput = 2048;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    size = std::min(size, kMaxInput);
    plcemu::PlcOptions o;
    o.size_class = data[0] & 3;
    o.write_time_us = 20000;
    const size_t fault = (data[0] >> 2) % (std::size(kFaults) + 1);
    if (fault < std::size(kFaults)) o.faults.push_back(*plcemu::ParseFault(kFaults[fault]).spec);
    plcemu::VirtualPlc plc(o);
    const uint32_t rate = 57600;
    plc.configure(rate, 0x03);
    const uint64_t char_us = plcemu::CharactersUs(1, rate);

    uint64_t now = 0;
    uint64_t last_arrival = 0;
    size_t received = 0;
    auto drain = [&](uint64_t until) {
        while (received < 4000) {
            const auto t = plc.next_arrival_us();
            if (!t || *t > until) return;
            Check(*t >= last_arrival);
            last_arrival = *t;
            Check(plc.receive(std::max(now, *t)).has_value());
            ++received;
        }
    };
    for (size_t i = 1; i < size; ++i) {
        // A byte of 0FFh stands for a pause of a second, long enough for timed answers.
        now += data[i] == 0xFF ? 1000000 : char_us;
        drain(now);
        if (data[i] != 0xFF) plc.transmit(data[i], now);
    }
    drain(now + 5000000);
    const plcemu::PlcMemory& m = plc.memory();
    int bytes = 0;
    for (uint16_t w : m.program) bytes += plcemu::EepromBytes(w);
    Check(plcemu::FitsEeprom(bytes, m.size_class));
    for (uint8_t bit : m.engine->relay_image) Check(bit <= 1);
    return 0;
}
