// What the serial link benchmarks share: the rate's index in plc.h51, a program as large as the
// EEPROM takes, and a virtual PLC that counts the characters on the wire.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/serial_line.h"
#include "plcemu/virtual_plc.h"

namespace link_bench {

inline uint8_t BaudIndex(uint32_t rate) { return rate == 9600 ? 3 : 6; }

// LD and OUT pairs up to 2046 bytes, then END.
inline std::vector<uint8_t> FullSizeCode() {
    std::vector<uint8_t> code;
    for (int i = 0; i < 1022; ++i) {
        const uint16_t w = static_cast<uint16_t>(0x8700 + i % 1024);
        code.insert(code.end(), {static_cast<uint8_t>(i % 2 ? 4 : 1), static_cast<uint8_t>(w),
                                 static_cast<uint8_t>(w >> 8)});
    }
    code.insert(code.end(), {0, 0, 0});
    return code;
}

class CountingLine : public pc::SerialLine {
public:
    explicit CountingLine(const plcemu::PlcOptions& options = {}) : plc(options) {}
    void configure(uint32_t baud, uint8_t lcr) override { plc.configure(baud, lcr); }
    void transmit(uint8_t byte, uint64_t now_us) override {
        ++chars;
        plc.transmit(byte, now_us);
    }
    std::optional<uint8_t> receive(uint64_t now_us) override {
        const auto b = plc.receive(now_us);
        if (b) ++chars;
        return b;
    }
    std::optional<uint64_t> next_arrival_us() const override { return plc.next_arrival_us(); }
    uint64_t quiet_until_us(uint64_t now_us) const override { return plc.quiet_until_us(now_us); }
    plcemu::VirtualPlc plc;
    uint64_t chars = 0;
};

}  // namespace link_bench
