// Glyph text ORs its rows into the screen in one call; every plane byte, the latches and the
// count of writes must be what a read and a write of each row's word through the graphics
// controller give, whatever the map mask, set/reset, bit mask and read plane are.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/fakes.h"
#include "platform/vga.h"

namespace {

void Gc(pc::Vga& vga, uint8_t index, uint8_t value) {
    vga.outb(0x3CE, index);
    vga.outb(0x3CF, value);
}

TEST(VgaOrRows, MatchesAReadAndAWriteOfEachRowsWord) {
    std::mt19937 rng(30);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    pc_test::FakeClock clock_a, clock_b;
    pc::Vga fast(clock_a), slow(clock_b);
    fast.set_mode(0x12);
    slow.set_mode(0x12);
    for (int i = 0; i < 300; ++i) {
        if (i % 30 == 0) {
            for (int p = 0; p < 4; ++p) {
                for (auto& byte : fast.planes()[p]) byte = static_cast<uint8_t>(pick(0, 255));
                slow.planes()[p] = fast.planes()[p];
            }
        }
        const uint8_t registers[] = {
            static_cast<uint8_t>(pick(0, 15)),                   // set/reset
            static_cast<uint8_t>(pick(0, 1) ? 0 : pick(0, 15)),  // its enable
            static_cast<uint8_t>(pick(0, 3)),                    // read map
            static_cast<uint8_t>(pick(0, 1) ? 0xFF : pick(0, 255))};
        const auto map_mask = static_cast<uint8_t>(pick(0, 1) ? 0x0F : pick(0, 15));
        for (pc::Vga* vga : {&fast, &slow}) {
            Gc(*vga, 0, registers[0]);
            Gc(*vga, 1, registers[1]);
            Gc(*vga, 4, registers[2]);
            Gc(*vga, 8, registers[3]);
            vga->outb(0x3C4, 2);
            vga->outb(0x3C5, map_mask);
        }
        // Anywhere in the plane, the last bytes before the wrap included, rows as a glyph's or
        // closer together than a word.
        const auto offset = static_cast<uint32_t>(pick(0, 1) ? pick(0, 38400) : pick(65000, 65535));
        const auto stride = static_cast<uint32_t>(pick(0, 3) ? 80 : pick(1, 3));
        std::vector<uint16_t> bits(static_cast<size_t>(pick(1, 16)));
        for (auto& b : bits) b = static_cast<uint16_t>(pick(0, 0xFFFF));
        const uint64_t fast_writes = fast.picture_writes(), slow_writes = slow.picture_writes();
        fast.mem_or16_rows(offset, stride, bits.data(), static_cast<int>(bits.size()));
        for (size_t r = 0; r < bits.size(); ++r) {
            const auto at = static_cast<uint32_t>(offset + r * stride);
            slow.mem_write16(at, static_cast<uint16_t>(slow.mem_read16(at) | bits[r]));
        }
        ASSERT_EQ(fast.picture_writes() - fast_writes, slow.picture_writes() - slow_writes);
        const pc::Vga& fast_view = fast;
        const pc::Vga& slow_view = slow;
        ASSERT_EQ(fast_view.planes(), slow_view.planes()) << "case " << i;
        // The latches show in a write that takes every bit from them.
        for (pc::Vga* vga : {&fast, &slow}) {
            Gc(*vga, 8, 0x00);
            vga->outb(0x3C4, 2);
            vga->outb(0x3C5, 0x0F);
            vga->mem_write(70000, 0);
        }
        for (int p = 0; p < 4; ++p) {
            ASSERT_EQ(fast_view.planes()[p][70000 % 65536], slow_view.planes()[p][70000 % 65536])
                << "latch of plane " << p << ", case " << i;
        }
    }
}

}  // namespace
