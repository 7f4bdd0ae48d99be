// The monitor's texts for what a snapshot holds.
#include "link/monitor_texts.h"

#include <gtest/gtest.h>

namespace {

using namespace plclink;

// Checks how monitor values become screen text, mostly through functions that take plain numbers
// and return strings. Two tests fill a MonitorSnapshot by hand so that its byte order is checked
// as well. Expected strings are exact, padding blanks included.
TEST(MonitorTexts, StatusByteThree) {
    const ErrorBoxText quiet = ErrorBox(0x40);
    EXPECT_EQ(quiet.first, "od zadnjeg poziva monitora");
    EXPECT_EQ(quiet.second, "nije bilo gre{aka u radu");
    EXPECT_EQ(quiet.detail[0], "OK");
    EXPECT_EQ(EepromText(0x40), "eeprom: 256");

    // 0x8F has both error bits, 0x04 for communication and 0x08 for the long cycle, so both detail
    // lines fill.
    const ErrorBoxText both = ErrorBox(0x8F);
    EXPECT_EQ(both.first, "od zadnjeg poziva monitora bar");
    EXPECT_EQ(both.second, "po jednom su se desile gre{ke");
    EXPECT_EQ(both.detail[0], "u komunikaciji");
    EXPECT_EQ(both.detail[1], "ciklus du`i od 0.1s");
    EXPECT_EQ(EepromText(0x8F), "eeprom: 2 K");

    // A single error takes detail[0] whichever bit it is, and detail[1] stays empty.
    EXPECT_EQ(ErrorBox(0x04).detail[0], "u komunikaciji");
    EXPECT_EQ(ErrorBox(0x08).detail[0], "ciklus du`i od 0.1s");
    EXPECT_EQ(ErrorBox(0x08).second, "jednom se desila gre{ka");
    EXPECT_TRUE(ErrorBox(0x08).detail[1].empty());
}

TEST(MonitorTexts, CycleCounterLowByteFirst) {
    MonitorSnapshot s;
    // 0x3039 is 12345; the bytes swapped would give 14640.
    s.status[3] = 0x39;
    s.status[4] = 0x30;
    EXPECT_EQ(CycleText(s.cycles()), "ciklus 00012345");
}

TEST(MonitorTexts, Designations) {
    EXPECT_EQ(RelayDesignation(0), "0000");
    // Numbers are shown in octal: 1023 is 1777.
    EXPECT_EQ(RelayDesignation(980 + 43), "1777");
    EXPECT_EQ(RelayDesignation(64), "0100");
    EXPECT_EQ(UnitDesignation("HR", 7), "HR07");
    EXPECT_EQ(UnitDesignation("TIM", 63), "TIM77");
    EXPECT_EQ(IoText("010*", 3, true), "0103 = ON ");
    EXPECT_EQ(IoText("000*", 2, false), "0002 = OFF");
}

TEST(MonitorTexts, TimerLines) {
    bool running = false;
    // Remaining is preset less elapsed, 100 - 30 = 70; an elapsed 0 means not running and shows
    // 0000.
    EXPECT_EQ(RemainingText(100, 30, running), "0070 / 0100");
    EXPECT_TRUE(running);
    EXPECT_EQ(RemainingText(100, 0, running), "0000 / 0100");
    EXPECT_FALSE(running);
    EXPECT_EQ(RemainingText(100, 100, running), "0000 / 0100");
    // Five digits do not fit the four-digit field.
    EXPECT_EQ(PresetText(12345), "????");
    EXPECT_EQ(PresetText(9999), "9999");
}

TEST(MonitorTexts, SnapshotValuesAreHighByteThenLowByte) {
    MonitorSnapshot s;
    s.data[0x400 + 5] = 0x01;  // timer 5 preset, high byte
    s.data[0x500 + 5] = 0x02;
    s.data[0x200 + 3] = 0x00;  // counter 3 value
    s.data[0x300 + 3] = 0x07;
    EXPECT_EQ(s.timer_preset(5), 0x0102);
    EXPECT_EQ(s.counter_value(3), 7);
}

}  // namespace
