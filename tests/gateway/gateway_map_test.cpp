// The register map against a snapshot, the checks every request passes, the latency buckets
// and the listen address.
#include <gtest/gtest.h>

#include "gateway/gateway_stats.h"
#include "gateway/modbus_server.h"
#include "gateway/register_map.h"
#include "link/monitor_texts.h"

namespace {

using namespace gateway;

// Each item gets a value of its own, so a register or input that reads the wrong place shows a
// wrong number. The relay areas are checked through PlcRelayOfInput, the words and flags through
// InputRegister.
TEST(RegisterMap, EveryItemOfASnapshotHasItsAddress) {
    plclink::MonitorSnapshot s;
    // The index is octal: 01777 is 1023, the discrete input expected first below.
    s.relays[01777] = 0xFF;                            // the last relay
    s.relays[plclink::kHoldingRelayBase + 63] = 0xFF;  // HR77
    s.relays[plclink::kTimerRelayBase + 5] = 0xFF;     // TIM05
    s.relays[plclink::kCounterRelayBase] = 0xFF;       // CNT00
    // A word is split over two blocks 100h apart, high byte in the lower one: 01h at 407h and 02h
    // at 507h make 0102h.
    s.data[0x400 + 7] = 0x01;                          // timer 7 preset 0102h
    s.data[0x500 + 7] = 0x02;
    s.data[0x600 + 7] = 0x00;  // timer 7 value 0030h
    s.data[0x700 + 7] = 0x30;
    s.data[0x000 + 63] = 0x12;  // counter 63 preset 1234h
    s.data[0x100 + 63] = 0x34;
    s.data[0x300 + 2] = 0x09;  // counter 2 value 9
    s.status[2] = plclink::kStatusRunning | plclink::kStatusSlowCycle | plclink::kStatusCommError;
    // The cycle count lies low byte first, the other way round from the timer words: 39h, 30h, 02h
    // give 3039h in the low register and 0002h in the high one.
    s.status[3] = 0x39;
    s.status[4] = 0x30;
    s.status[5] = 0x02;  // cycles 023039h

    std::vector<int> on;
    // Walking all the inputs, not just the four set, also catches a relay that shows up at a
    // second address.
    for (int a = 0; a < kDiscreteInputCount; ++a) {
        if (s.relay_on(PlcRelayOfInput(a))) on.push_back(a);
    }
    // The areas follow each other: 1024 relays, then holding relays from 1024, timers from 1088
    // and counters from 1152.
    EXPECT_EQ(on, (std::vector<int>{1023, 1024 + 63, 1088 + 5, 1152}));

    struct Case {
        int address;
        uint16_t value;
    };
    const Case cases[] = {
        {kTimerValueRegisters + 7, 0x30},
        {kTimerPresetRegisters + 7, 0x0102},
        {kCounterPresetRegisters + 63, 0x1234},
        {kCounterValueRegisters + 2, 9},
        {kCycleLowRegister, 0x3039},
        {kCycleHighRegister, 0x02},
        {kRunningRegister, 1},
        {kProgramValidRegister, 1},
        {kCycleTooLongRegister, 1},
        {kCommErrorRegister, 1},
        {kCycleErrorRegister, 0},
        {kSnapshotAgeRegister, 777},
        {kFailedReadsRegister, 3},
    };
    for (const Case& c : cases) {
        // The age 777 and the 3 failed reads are no part of the snapshot; they are passed in and
        // must come back in their own registers.
        EXPECT_EQ(InputRegister(s, c.address, 777, 3), c.value) << "register " << c.address;
    }
    // The last register is therefore 264, which is why the next test allows 65 registers from 200
    // and refuses 66.
    EXPECT_EQ(kInputRegisterCount, 265);
    EXPECT_TRUE(ProgramRunning(s));
    // The assignment replaces the whole status byte, so the running flag goes together with the
    // valid program.
    s.status[2] = plclink::kStatusInvalid;
    EXPECT_EQ(InputRegister(s, kProgramValidRegister, 0, 0), 0);
    EXPECT_FALSE(ProgramRunning(s));
}

// An expected 0 means that the request passes; another value is the exception code to send back.
TEST(RegisterMap, RequestChecks) {
    struct Case {
        RequestFields r;
        bool allow;
        uint8_t expected;
    };
    auto read = [](uint8_t f, uint16_t a, uint16_t n) {
        RequestFields r;
        r.function = f;
        r.address = a;
        r.count = n;
        return r;
    };
    auto coil = [](uint16_t a, uint16_t v) {
        RequestFields r;
        r.function = kWriteSingleCoil;
        r.address = a;
        r.count = 1;
        r.coil_value = v;
        return r;
    };
    auto coils = [](uint16_t a, uint16_t n, uint8_t bytes) {
        RequestFields r;
        r.function = kWriteMultipleCoils;
        r.address = a;
        r.count = n;
        r.byte_count = bytes;
        return r;
    };
    const Case cases[] = {
        {read(kReadDiscreteInputs, 0, 1216), false, 0},
        {read(kReadDiscreteInputs, 1215, 1), false, 0},
        {read(kReadDiscreteInputs, 1216, 1), false, kIllegalAddress},
        {read(kReadDiscreteInputs, 1000, 217), false, kIllegalAddress},
        {read(kReadDiscreteInputs, 0, 0), false, kIllegalValue},
        {read(kReadDiscreteInputs, 0, 2001), false, kIllegalValue},
        {read(kReadInputRegisters, 200, 65), false, 0},
        {read(kReadInputRegisters, 200, 66), false, kIllegalAddress},
        {read(kReadInputRegisters, 0, 126), false, kIllegalValue},
        {read(kReadCoils, 0, 1), false, 0},
        {read(kReadCoils, 0, 2), false, kIllegalAddress},
        {read(kReadCoils, 1, 1), false, kIllegalAddress},
        {read(0x03, 0, 1), true, kIllegalFunction},
        {read(0x06, 0, 1), true, kIllegalFunction},
        {coil(0, 0xFF00), false, kIllegalFunction},
        {coil(0, 0xFF00), true, 0},
        {coil(0, 0x0000), true, 0},
        {coil(0, 0x1234), true, kIllegalValue},
        {coil(1, 0xFF00), true, kIllegalAddress},
        {coils(0, 1, 1), false, kIllegalFunction},
        {coils(0, 1, 1), true, 0},
        {coils(0, 2, 1), true, kIllegalAddress},
        {coils(0, 9, 1), true, kIllegalValue},
        {coils(0, 0, 0), true, kIllegalValue},
    };
    // Some rows break two rules and so fix the order of the checks. 2001 inputs from 0 exceed both
    // the protocol's 2000 and the map, and nine coils in one byte also run past the only coil;
    // both must give the illegal value. Two coils do fit in one byte, so there the address is at
    // fault.
    for (const Case& c : cases) {
        EXPECT_EQ(CheckRequest(c.r, c.allow), c.expected)
            << "function " << int{c.r.function} << " address " << c.r.address << " count "
            << c.r.count << " allow " << c.allow;
    }
}

TEST(LatencyHistogram, PercentilesStayWithinAnEighthOfAnOctave) {
    LatencyHistogram h;
    // With no samples there is no largest value to report, and the answer is 0.
    EXPECT_EQ(h.Percentile(0.99), 0u);
    for (uint64_t us = 1; us <= 1000; ++us) h.Add(us * 1000);  // 1 ms .. 1 s, evenly
    EXPECT_EQ(h.count(), 1000u);
    const uint64_t p50 = h.Percentile(0.50), p99 = h.Percentile(0.99);
    EXPECT_GE(p50, 500'000u);
    // A percentile may be rounded up within its bucket but not down: for a true median of 500,000
    // us up to 562,500 passes.
    EXPECT_LE(p50, 500'000u * 9 / 8);
    EXPECT_GE(p99, 990'000u);
    // An eighth above 990,000 would be 1,113,750, more than any sample, so here the largest one is
    // the tighter bound.
    EXPECT_LE(p99, 1'000'000u);  // never above the largest seen
    EXPECT_EQ(h.max_us(), 1'000'000u);
    LatencyHistogram small;
    // Small values must come out exactly: half of the four samples is reached at the second, 3,
    // and all of them at the fourth, 7.
    for (uint64_t us : {0, 3, 3, 7}) small.Add(us);
    EXPECT_EQ(small.Percentile(0.5), 3u);
    EXPECT_EQ(small.Percentile(1.0), 7u);
}

TEST(ListenAddress, HostAndPort) {
    struct Case {
        const char* text;
        bool ok;
        const char* host;
        const char* port;
    };
    const Case cases[] = {
        {"127.0.0.1:1502", true, "127.0.0.1", "1502"},
        {"0.0.0.0:502", true, "0.0.0.0", "502"},
        {"[::1]:1502", true, "::1", "1502"},
        {"localhost:0", true, "localhost", "0"},
        {"::1:1502", false, "", ""},
        {"127.0.0.1", false, "", ""},
        {"127.0.0.1:", false, "", ""},
        {":1502", false, "", ""},
        {"127.0.0.1:65536", false, "", ""},
        {"127.0.0.1:15x2", false, "", ""},
    };
    // An IPv6 host needs its brackets, as its own colons would hide where the port begins. Port 0
    // is accepted, while a missing host, a missing port or one above 65535 is refused.
    for (const Case& c : cases) {
        std::string host, port;
        ASSERT_EQ(SplitListenAddress(c.text, host, port), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(host, c.host);
        EXPECT_EQ(port, c.port);
    }
}

}  // namespace
