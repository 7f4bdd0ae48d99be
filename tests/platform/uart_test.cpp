/*
 * Drives the serial ports through their registers, with a scripted line at the far end and a
 * simulated time in ports.now. A test sets the rate through the divisor latch, writes or awaits
 * bytes, moves the time and reads the line status to see how far the port has come. Looking can
 * move the time as well: a status read that finds no byte costs some microseconds, which is what
 * lets the polling loops end. The expected times all follow from the bits in a character and the
 * rate.
 */
#include <gtest/gtest.h>

#include "platform/pc.h"
#include "support/quiet_ports.h"
#include "support/scripted_line.h"

namespace {

using plc_test::QuietPorts;
using plc_test::ScriptedLine;
namespace uart = pc::uart;

struct RateCase {
    uint8_t divisor;
    uint32_t baud;
};
// Divisor times rate is 115200 in each pair, for example 12 * 9600.
constexpr RateCase kRates[] = {{96, 1200}, {48, 2400}, {24, 4800}, {12, 9600},
                               {6, 19200}, {4, 28800}, {2, 57600}};

class UartTest : public ::testing::Test {
protected:
    QuietPorts ports;
    pc::Pc machine{ports.host()};
    ScriptedLine line;

    void Program(uint16_t base, uint8_t divisor) {
        // 0x83 is 8N1 with DLAB set, which turns the first two offsets into the divisor latch. The
        // last write clears DLAB again; without it the next data byte would go into the latch.
        machine.outb(base + uart::kLcr, 0x83);
        machine.outw(base, divisor);
        machine.outb(base + uart::kLcr, 0x03);
    }
    uint8_t Lsr(uint16_t base) { return machine.inb(base + uart::kLsr); }
};

TEST_F(UartTest, DivisorLatchRateAndCharacterTimeForEveryRateOnBothPorts) {
    for (uint16_t base : {uart::kCom1Base, uart::kCom2Base}) {
        pc::Uart* u = machine.uart_at(base);
        ASSERT_NE(u, nullptr);
        u->attach(&line);
        for (const RateCase& r : kRates) {
            SCOPED_TRACE(testing::Message() << std::hex << base << std::dec << " " << r.baud);
            Program(base, r.divisor);
            EXPECT_EQ(u->divisor(), r.divisor);
            EXPECT_EQ(u->baud(), r.baud);
            // The attached line has to learn the rate and format too, not only the port.
            EXPECT_EQ(line.baud(), r.baud);
            EXPECT_EQ(line.lcr(), 0x03);
            // 10 bits of 8N1 at the rate.
            EXPECT_EQ(u->char_time_ns(), 10ull * 1000000000 / r.baud);
            // The latch reads back under DLAB; without it offset 0 and 1 are data and IER.
            machine.outb(base + uart::kLcr, 0x83);
            EXPECT_EQ(machine.inb(base), r.divisor);
            EXPECT_EQ(machine.inb(base + 1), 0);
            machine.outb(base + uart::kLcr, 0x03);
            EXPECT_EQ(machine.inb(base + 1), 0);
        }
    }
}

TEST_F(UartTest, OtherRegistersAreKeptAndPortsOutsideAnswerFF) {
    // Program is not called here, so the 9600 expected below is the rate the port starts with.
    const uint16_t base = uart::kCom2Base;
    machine.outb(base + uart::kMcr, 0x0B);
    machine.outb(base + uart::kScr, 0x5A);
    machine.outb(base + uart::kIer, 0x03);
    machine.outb(base + uart::kLcr, 0x1F);  // 8 data bits, 2 stop bits, even parity
    EXPECT_EQ(machine.inb(base + uart::kMcr), 0x0B);
    EXPECT_EQ(machine.inb(base + uart::kScr), 0x5A);
    EXPECT_EQ(machine.inb(base + uart::kIer), 0x03);
    EXPECT_EQ(machine.inb(base + uart::kLcr), 0x1F);
    // Bit 0 set means that no interrupt is pending, even with two of them enabled in IER.
    EXPECT_EQ(machine.inb(base + uart::kIir), 0x01);
    EXPECT_EQ(machine.inb(base + uart::kMsr), 0x00);
    // 1 start, 8 data, 1 parity, 2 stop bits at 9600.
    EXPECT_EQ(machine.uart_at(base)->char_time_ns(), 12ull * 1000000000 / 9600);
    EXPECT_EQ(machine.inb(0x3E8), 0xFF);
    EXPECT_EQ(machine.uart_at(0x300), nullptr);
}

TEST_F(UartTest, TransmitterBitsFollowTheCharacterTime) {
    for (const RateCase& r : kRates) {
        SCOPED_TRACE(r.baud);
        // A new line for each rate, so that sent starts empty.
        ScriptedLine out;
        machine.com1.attach(&out);
        Program(uart::kCom1Base, r.divisor);
        // At 9600 this gives 1041 for a true 1041.67 us. The looks below therefore come 1 us late
        // after one character and 2 us late after two: 2084 is past 2083.33.
        const uint64_t ct = 10ull * 1000000 / r.baud;  // us, rounded down
        // 0x20 says the holding register is free, 0x40 that the shift register is empty as well.
        EXPECT_EQ(Lsr(uart::kCom1Base) & 0x60, 0x60);
        const uint64_t t0 = ports.now;
        machine.outb(uart::kCom1Base, 'a');
        machine.outb(uart::kCom1Base, 'b');  // waits in the holding register
        EXPECT_EQ(Lsr(uart::kCom1Base) & 0x60, 0x00);
        ports.now = t0 + ct - 1;
        EXPECT_EQ(Lsr(uart::kCom1Base) & 0x60, 0x00);
        EXPECT_TRUE(out.sent.empty());
        ports.now = t0 + ct + 1;  // 'a' is out, 'b' in the shift register
        EXPECT_EQ(Lsr(uart::kCom1Base) & 0x60, 0x20);
        EXPECT_EQ(out.sent, "a");
        ports.now = t0 + 2 * ct + 2;
        EXPECT_EQ(Lsr(uart::kCom1Base) & 0x60, 0x60);
        EXPECT_EQ(out.sent, "ab");
        ASSERT_EQ(out.sent_at_us.size(), 2u);
        // Two characters of 10 bits take 2e7 / baud microseconds, so 'b' must follow 'a' without a
        // pause.
        EXPECT_NEAR(static_cast<double>(out.sent_at_us[1] - t0), 2e7 / r.baud, 1.0);
    }
}

TEST_F(UartTest, ReceiverBitAndTheCostOfAnEmptyLook) {
    machine.com1.attach(&line);
    Program(uart::kCom1Base, 12);
    line.answer("xy", 1000);  // 'x' at 1000 + 1041 us, 'y' one character later
    const uint64_t t0 = ports.now;
    EXPECT_EQ(Lsr(uart::kCom1Base) & 1, 0);
    EXPECT_EQ(ports.now, t0 + uart::kEmptyPollUs);
    // Ends only because each empty look moves the time.
    while (!(Lsr(uart::kCom1Base) & 1)) {
    }
    // The exact value shows that an empty look does not step past the moment a byte arrives.
    EXPECT_EQ(ports.now, 1000 + 1041u);
    const uint64_t t1 = ports.now;
    EXPECT_EQ(Lsr(uart::kCom1Base) & 1, 1);
    EXPECT_EQ(ports.now, t1);  // a look that finds a byte costs nothing
    EXPECT_EQ(machine.inb(uart::kCom1Base), 'x');
    EXPECT_EQ(Lsr(uart::kCom1Base) & 1, 0);
    ports.now += 1041;
    // Read without a look at the status first: the data register delivers a byte as soon as it is
    // due.
    EXPECT_EQ(machine.inb(uart::kCom1Base), 'y');
    EXPECT_TRUE(line.finished());
}

TEST_F(UartTest, WaitingForTheTransmitterProgressesWithAByteWaiting) {
    machine.com1.attach(&line);
    Program(uart::kCom1Base, 12);
    line.answer("z", 0);
    ports.now = 5000;  // 'z' is in the receive buffer, unread
    machine.outb(uart::kCom1Base, 'q');
    // A look that finds a byte is free, so with 'z' unread the time could stand still and 'q'
    // would never leave. The limit turns such an endless loop into a failure.
    int looks = 0;
    while (!(Lsr(uart::kCom1Base) & uart::kLsrTxEmpty)) ASSERT_LT(++looks, 2000);
    EXPECT_EQ(Lsr(uart::kCom1Base) & uart::kLsrDataReady, 1);
    EXPECT_EQ(line.sent, "q");
}

}  // namespace
