// The window host's link waits, on a simulated real-time clock: looks at the UART cost about a
// microsecond each, a byte ends the sleep, and events are taken at least every 16 ms.
#include "host/link_wait_pacing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/scripted_line.h"

namespace host {
namespace {

class PacedHost {
public:
    RealTimeWait wait{[this] { return now; }, [this] { pumps.push_back(now); },
                      [this](uint64_t us) { now += us; }};
    uint64_t now = 0;
    std::vector<uint64_t> pumps;

    uint64_t LongestGapBetweenPumps(uint64_t end) const {
        uint64_t longest = 0, last = 0;
        for (uint64_t p : pumps) {
            longest = std::max(longest, p - last);
            last = p;
        }
        return std::max(longest, end - last);
    }
};

// A device whose bytes come in wall time: here one byte at ready_at.
class FakeDevice final : public plc_test::ScriptedLine {
public:
    explicit FakeDevice(PacedHost& host) : host_(host) {}
    bool wall_paced() const override { return true; }
    bool wait_readable(uint64_t max_wall_us) override {
        chunks.push_back(max_wall_us);
        if (host_.now + max_wall_us >= ready_at) {
            host_.now = std::max(host_.now, ready_at);
            return true;
        }
        host_.now += max_wall_us;
        return false;
    }
    uint64_t ready_at = UINT64_MAX;
    std::vector<uint64_t> chunks;

private:
    PacedHost& host_;
};

TEST(LinkWaitPacer, APassOfLooksCostsItsTimeAndKeepsTheWindowAlive) {
    PacedHost host;
    plc_test::ScriptedLine silent;
    LinkWaitPacer pacer;
    for (uint32_t i = 0; i < 65536; ++i) pacer.poll(silent, i == 0, host.wait);
    EXPECT_NEAR(static_cast<double>(host.now), 65536.0, 1000.0);
    EXPECT_LE(host.LongestGapBetweenPumps(host.now), LinkWaitPacer::kPumpUs + 1000);
}

TEST(LinkWaitPacer, AByteEndsTheSleep) {
    PacedHost host;
    plc_test::ScriptedLine line;
    line.answer("#", 5000);  // arrives at 5000 us + one character
    LinkWaitPacer pacer;
    bool first = true;
    while (!line.receive(host.now)) {
        pacer.poll(line, first, host.wait);
        first = false;
        ASSERT_LT(host.now, 100000u);
    }
    EXPECT_NEAR(static_cast<double>(host.now), 5520.0, 1.0);
}

TEST(LinkWaitPacer, ADeviceIsSleptOnInStepsOfAFrameAtMost) {
    PacedHost host;
    FakeDevice device(host);
    device.ready_at = 40000;
    LinkWaitPacer pacer;
    // The program looks faster than its machine: the waits make up for it.
    for (uint32_t i = 0; i < 65536 && host.now < device.ready_at; ++i) {
        pacer.poll(device, i == 0, host.wait);
    }
    EXPECT_EQ(host.now, device.ready_at);
    ASSERT_FALSE(device.chunks.empty());
    EXPECT_LE(*std::max_element(device.chunks.begin(), device.chunks.end()),
              LinkWaitPacer::kPumpUs);
    EXPECT_LE(host.LongestGapBetweenPumps(host.now), LinkWaitPacer::kPumpUs + 1000);
}

}  // namespace
}  // namespace host
