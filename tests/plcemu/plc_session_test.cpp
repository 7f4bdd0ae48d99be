// Canned requests and the PLC's byte-exact answers, for every message of the link.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plc_requests.h"
#include "plcemu/plc_memory.h"
#include "plcemu/plcemu_options.h"

namespace {

using plcemu_test::Download;
using plcemu_test::PlcWire;

TEST(PlcSession, AnswersItsOwnAddressOnlyAndEchoesTheCommandLetters) {
    PlcWire w;
    EXPECT_EQ(w.ask("#B"), "");
    EXPECT_EQ(w.ask("m"), "");  // not selected
    EXPECT_EQ(w.ask("#A"), "#A\n");
    EXPECT_EQ(w.ask("m"), "#Am\n");
    EXPECT_EQ(w.ask("#A"), "#A\n");
    EXPECT_EQ(w.ask("u"), "#Au\n");
    EXPECT_EQ(w.ask("#A"), "#A\n");
    EXPECT_EQ(w.ask("s"), "#As\n");
    w.send("#\xF4");
    EXPECT_EQ(w.ask("k"), "");  // released
    EXPECT_EQ(w.ask("#A"), "#A\n");
    EXPECT_EQ(w.ask("x"), "");
}

TEST(PlcSession, OtherAddressesAnswerWhenNamed) {
    plcemu::PlcOptions o;
    o.addresses = {'B', 0x80};
    PlcWire w(o);
    EXPECT_EQ(w.ask("#A"), "");
    EXPECT_EQ(w.ask("#B"), "#B\n");
    EXPECT_EQ(w.ask("#\x80"), "#\x80\n");
    EXPECT_EQ(w.ask("m"), "#\x80m\n");
}

TEST(PlcSession, StopAndResumeAnswerTwoLines) {
    PlcWire w;
    w.ask("#A");
    EXPECT_EQ(w.ask("k"), "#A\nK\n");
    EXPECT_FALSE(w.plc.memory().running);
    w.send("#\xF4");
    w.ask("#A");
    EXPECT_EQ(w.ask("r"), "#A\nR\n");
    EXPECT_TRUE(w.plc.memory().running);
}

TEST(PlcSession, DownloadOfEndAloneAndItsTiming) {
    plcemu::PlcOptions o;
    o.write_time_us = 1200000;
    PlcWire w(o);
    w.ask("#A");
    EXPECT_EQ(w.ask("s"), "#As\n");
    EXPECT_EQ(w.ask("00005A"), "5A\n");
    const std::string zeros(128, '0');
    for (int k = 0; k < 3; ++k) EXPECT_EQ(w.ask(zeros + "5A"), "5A\n");
    w.send(zeros + "5A");
    EXPECT_EQ(w.take(10000), "5A\n");
    const uint64_t reply_end = w.now;
    EXPECT_EQ(w.take(3000000), "#A\n");
    EXPECT_GE(w.now - reply_end, 1200000u);
    EXPECT_LT(w.now - reply_end, 1300000u);
    EXPECT_EQ(w.plc.memory().program, std::vector<uint16_t>{0x0000});
}

TEST(PlcSession, ReplyDigitsAreComputedFromTheDataReceived) {
    PlcWire w;
    w.ask("#A");
    w.ask("s");
    // LD 0100 and END, with a wrong checksum: the PLC answers the checksum of what it got.
    EXPECT_EQ(w.ask("01040000"
                    "00"),
              "5F\n");
    EXPECT_NE(w.plc.memory().errors_since_monitor & plcemu::kStatusCommError, 0);
}

TEST(PlcSession, DownloadedPresetsComeBackHighByteFirstInAnUpload) {
    PlcWire w;
    // LD 0000, TIM 5 with preset 0102h, END.
    const auto replies = Download(w, {0x1000, 0x6005, 0x0000}, plcemu_test::TimerTable(5, 0x0102));
    EXPECT_EQ(replies.back(), "#A\n");
    EXPECT_EQ(w.plc.memory().presets.timers[5], 0x0102);

    EXPECT_EQ(w.ask("#A"), "#A\n");
    EXPECT_EQ(w.ask("u"), "#Au\n");
    // 10 00 60 05 00 00 and the checksum A5h ^ 10h ^ 60h ^ 05h = D0h.
    EXPECT_EQ(w.ask("U"),
              "010006500000"
              "0D\n");
    std::string table1 = w.ask("!");
    ASSERT_EQ(table1.size(), 131u);
    EXPECT_EQ(table1.substr(20, 4), "1020");  // bytes 10 and 11: 01h, 02h
    EXPECT_EQ(w.ask("h"), table1);
    for (int k = 2; k <= 4; ++k) EXPECT_EQ(w.ask("!").size(), 131u) << k;
    EXPECT_EQ(w.ask("^"), "");
    EXPECT_EQ(w.ask("!"), "");  // the upload is over
}

TEST(PlcSession, AnErasedEepromUploadsAsEndAlone) {
    PlcWire w;
    w.ask("#A");
    w.ask("u");
    EXPECT_EQ(w.ask("U"), "00005A\n");
    EXPECT_EQ(w.ask("h"), "00005A\n");
    EXPECT_EQ(w.ask("!"), std::string(128, '0') + "5A\n");
    EXPECT_EQ(w.ask("jJ"), "");
    EXPECT_EQ(w.ask("!"), "");
}

TEST(PlcSession, LongProgramsGoInLinesOf126Bytes) {
    PlcWire w;
    std::vector<uint16_t> words(100, 0x1000);
    words.push_back(0x0000);
    const auto replies = Download(w, words);
    EXPECT_EQ(replies.back(), "#A\n");
    w.ask("#A");
    w.ask("u");
    EXPECT_EQ(w.ask("U").size(), 126u * 2 + 3);
    EXPECT_EQ(w.ask("?").size(), 38u * 4 + 3);  // 37 LD words and END
    EXPECT_EQ(w.ask("?"), "");                  // there is no third line
}

TEST(PlcSession, AProgramTheEepromCannotHoldIsAnsweredEE) {
    plcemu::PlcOptions o;
    o.size_class = 0;  // 256 bytes
    PlcWire w(o);
    std::vector<uint16_t> words(128, 0x1000);  // 256 EEPROM bytes, then END
    words.push_back(0x0000);
    const auto lines = plcemu_test::DownloadLines(words);
    w.ask("#A");
    w.ask("s");
    EXPECT_EQ(w.ask(lines[0]), lines[0].substr(lines[0].size() - 2) + "\n");
    EXPECT_EQ(w.ask(lines[1]), lines[1].substr(lines[1].size() - 2) + "\n");
    EXPECT_EQ(w.ask(lines[2]), "eE\n");
    EXPECT_TRUE(w.plc.memory().program.empty());
    EXPECT_NE(plcemu_test::StatusBytes(w)[2] & plcemu::kStatusSizeAlarm, 0);
}

TEST(PlcSession, MonitorSendsTheStatusAndThirtyNineBlocks) {
    PlcWire w;
    w.ask("#A");
    w.ask("m");
    // Running, EEPROM 2 K, no cycle yet: 00 00 43 00 00 00 and the checksum E6h.
    EXPECT_EQ(w.ask("M"), "0000340000006E\n");
    const std::string relay_block = std::string(64, '0') + "5A\n";
    const std::string data_block = std::string(128, '0') + "5A\n";
    for (int b = 0; b < 7; ++b) EXPECT_EQ(w.ask("."), relay_block) << b;
    EXPECT_EQ(w.ask("?"), relay_block);
    for (int b = 7; b < 39; ++b) EXPECT_EQ(w.ask("."), data_block) << b;
    EXPECT_EQ(w.ask("."), "");  // no block 40
    EXPECT_EQ(w.ask("-"), "");
    w.send("#\xF4");
}

TEST(PlcSession, OverlongLinesAreThrownAwayAndCounted) {
    PlcWire w;
    w.ask("#A");
    EXPECT_EQ(w.ask(std::string(400, 'm')), "");
    EXPECT_EQ(w.ask("m"), "#Am\n");
    EXPECT_EQ(w.ask("M").substr(4, 2), "74");  // flags 47h: the communication error
}

}  // namespace

namespace {

// The serial line as the stand-in PC's UART sees it: nothing before its time, then one byte a
// character time, at the rate the program set.
TEST(PlcSession, AnswersArriveAtTheLinesPaceInProgramTime) {
    plcemu::VirtualPlc plc;
    pc::SerialLine& line = plc;
    line.configure(9600, 0x03);
    EXPECT_FALSE(line.next_arrival_us());
    const uint64_t char_us = 10000000 / 9600;  // 1041 us, and 2 of them 2083
    uint64_t t = 5000000;
    for (char c : std::string("#A\n")) {
        t += char_us;
        line.transmit(static_cast<uint8_t>(c), t);
    }
    const uint64_t first = t + 1000 + plcemu::CharactersUs(1, 9600);
    ASSERT_EQ(line.next_arrival_us(), first);
    EXPECT_FALSE(line.receive(first - 1));
    EXPECT_EQ(line.receive(first), '#');
    EXPECT_EQ(line.next_arrival_us(), t + 1000 + plcemu::CharactersUs(2, 9600));
    EXPECT_FALSE(line.receive(first + 1000));
    EXPECT_EQ(line.receive(first + 1100), 'A');
    EXPECT_EQ(line.receive(first + 5000), '\n');
    EXPECT_FALSE(line.next_arrival_us());
}

// plcemu's own PLC answers as soon as it has the line's last byte, one character after another.
TEST(PlcSession, PlcemusPlcAnswersAsSoonAsTheLineIsIn) {
    plcemu::VirtualPlc plc(plcemu::ParseCommandLine({}).line.plc);
    pc::SerialLine& line = plc;
    line.configure(57600, 0x03);
    uint64_t t = 5000000;
    for (char c : std::string("#A\n")) {
        t += plcemu::CharactersUs(1, 57600);
        line.transmit(static_cast<uint8_t>(c), t);
    }
    for (uint64_t n = 1; n <= 3; ++n) {
        EXPECT_EQ(line.next_arrival_us(), t + plcemu::CharactersUs(n, 57600));
        EXPECT_EQ(line.receive(t + plcemu::CharactersUs(n, 57600)), "#A\n"[n - 1]);
    }
}

}  // namespace
