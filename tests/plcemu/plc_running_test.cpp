// Programs downloaded into the virtual PLC run on its scan period.
#include <gtest/gtest.h>

#include "plc_requests.h"
#include "plcemu/plc_memory.h"

namespace {

using plcemu_test::Download;
using plcemu_test::PlcWire;
using plcemu_test::StatusBytes;

TEST(PlcRunning, InputOnShowsTheOutputInTheNextStatusLine) {
    PlcWire w;
    Download(w, {0x1000, 0x4040, 0x0000});  // LD 0000, OUT 0100, END
    EXPECT_EQ(StatusBytes(w)[0], 0x00);
    plcemu::SwitchInput(w.plc.memory(), 0, true);
    w.scans(1);
    const auto status = StatusBytes(w);
    EXPECT_EQ(status[0], 0x01);  // output 0100
    EXPECT_EQ(status[1], 0x01);  // input 0000
    EXPECT_EQ(status[2], 0x43);  // running, valid, 2 K
    plcemu::SwitchInput(w.plc.memory(), 0, false);
    w.scans(1);
    EXPECT_EQ(StatusBytes(w)[0], 0x00);
}

// A scan period far longer than a monitor transfer, so that no scan runs while one is read.
plcemu::PlcOptions SlowScans() {
    plcemu::PlcOptions o;
    o.scan_period_us = 100000000;
    return o;
}

TEST(PlcRunning, TimerCurrentValueInTheDataBlocksAfterEachScan) {
    PlcWire w(SlowScans());
    // LD 0000, TIM 5 (preset 3), LD tm05 (PLC relay 505h), OUT 0101, END.
    Download(w, {0x1000, 0x6005, 0x1505, 0x4041, 0x0000}, plcemu_test::TimerTable(5, 3));
    plcemu::SwitchInput(w.plc.memory(), 0, true);
    for (int scans = 1; scans <= 4; ++scans) {
        w.scans(1);
        const auto blocks = plcemu_test::MonitorBlocks(w);
        const int value = blocks[7 + 0x600 / 64][5] << 8 | blocks[7 + 0x700 / 64][5];
        const int preset = blocks[7 + 0x400 / 64][5] << 8 | blocks[7 + 0x500 / 64][5];
        EXPECT_EQ(preset, 3);
        EXPECT_EQ(value, std::max(0, 3 - scans)) << scans;
        const bool timer_relay = blocks[0x500 / 256][(0x505 % 256) / 8] & (1 << 5);
        EXPECT_EQ(timer_relay, scans >= 4) << scans;
        EXPECT_EQ((blocks[0][0x41 / 8] & (1 << 1)) != 0, scans >= 4) << scans;
    }
}

TEST(PlcRunning, TheCycleCounterCountsScansAndStopsWithTheProgram) {
    PlcWire w;
    const auto cycles = [&] {
        const auto s = StatusBytes(w);
        return s[3] | s[4] << 8 | s[5] << 16;
    };
    const int before = cycles();
    w.scans(300);
    const int after = cycles();
    EXPECT_GE(after - before, 299);
    EXPECT_LE(after - before, 301);
    w.ask("#A");
    w.ask("k");
    w.send("#\xF4");
    const int stopped = cycles();
    w.scans(50);
    EXPECT_EQ(cycles(), stopped);
    EXPECT_EQ(StatusBytes(w)[2] & plcemu::kStatusRunning, 0);
}

TEST(PlcRunning, StoppingSwitchesTheOutputsOffAndHoldingRelaysSurviveADownload) {
    PlcWire w;
    // LD 0000, LD 0001, HR 3, LD hr03 (606h... HR 3 is PLC relay 603h), OUT 0102, END.
    Download(w, {0x1000, 0x1001, 0x7003, 0x1603, 0x4042, 0x0000});
    plcemu::SwitchInput(w.plc.memory(), 0, true);
    w.scans(1);
    EXPECT_EQ(StatusBytes(w)[0], 0x04);
    w.ask("#A");
    w.ask("k");
    w.send("#\xF4");
    EXPECT_EQ(StatusBytes(w)[0], 0x00);
    Download(w, {0x1603, 0x4043, 0x0000});  // LD hr03, OUT 0103, END
    EXPECT_TRUE(plcemu::RelayState(w.plc.memory(), 0x603));
    w.ask("#A");
    w.ask("r");
    w.send("#\xF4");
    w.scans(1);
    EXPECT_EQ(StatusBytes(w)[0], 0x08);
}

TEST(PlcRunning, AProgramThePlcCannotRunIsMarkedNotValid) {
    PlcWire w;
    Download(w, {0x1000, 0x5000, 0x0000});  // opcode 5 does not exist
    const auto status = StatusBytes(w);
    EXPECT_NE(status[2] & plcemu::kStatusInvalid, 0);
    const int cycles = status[3];
    w.scans(5);
    EXPECT_EQ(StatusBytes(w)[3], cycles);
}

}  // namespace
