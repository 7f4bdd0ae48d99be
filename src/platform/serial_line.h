// The far end of a COM port as the stand-in PC's UART sees it: a real tty, a scripted fake in a
// test, or a virtual PLC running in the same process. Times are program time (Clock::now_us).
#pragma once
#include <cstdint>
#include <optional>

namespace pc {

class SerialLine {
public:
    virtual ~SerialLine() = default;
    // The program set the line's rate or format (the UART's divisor or line control register).
    // lcr is the line control register as written (bits 0-1 word length, 2 stop bits, 3-5 parity).
    virtual void configure(uint32_t baud, uint8_t lcr) = 0;
    // A byte has left the UART's transmitter completely at now_us.
    virtual void transmit(uint8_t byte, uint64_t now_us) = 0;
    // The oldest byte that has arrived completely by now_us, if any; taking it removes it.
    virtual std::optional<uint8_t> receive(uint64_t now_us) = 0;
    // When the next byte will have arrived completely (it may already have), or nothing when no
    // byte is on its way; lets a waiting host sleep until then instead of polling.
    virtual std::optional<uint64_t> next_arrival_us() const = 0;
    // Program time before which receive() has nothing to give and nothing to do, as far as the
    // line can tell at now_us; the UART does not ask it before then. A line that cannot tell (a
    // device) says now_us. The promise holds until the next configure() or transmit(), or until
    // the line counts a change of its own in changes() (a test adding an answer).
    virtual uint64_t quiet_until_us(uint64_t now_us) const { return now_us; }
    uint64_t changes() const { return changes_; }

    // A device outside the program, whose bytes come in wall time rather than program time.
    // The host then keeps program time from running ahead of the wall clock while it waits.
    virtual bool wall_paced() const { return false; }
    // Blocks up to max_wall_us of wall time until a byte can be read; true when one can. Only a
    // wall-paced line ever blocks.
    virtual bool wait_readable(uint64_t /*max_wall_us*/) { return false; }

protected:
    void count_change() { ++changes_; }

private:
    uint64_t changes_ = 0;
};

// The default far end: nothing is plugged in. Bytes go nowhere, none ever come back.
class UnconnectedLine final : public SerialLine {
public:
    void configure(uint32_t, uint8_t) override {}
    void transmit(uint8_t, uint64_t) override {}
    std::optional<uint8_t> receive(uint64_t) override { return std::nullopt; }
    std::optional<uint64_t> next_arrival_us() const override { return std::nullopt; }
    uint64_t quiet_until_us(uint64_t) const override { return UINT64_MAX; }
};

}  // namespace pc
