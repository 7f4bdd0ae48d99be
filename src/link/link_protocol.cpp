/*
 * Turns bytes into hex lines and back, and opens and closes transactions with the PLC.
 * StartCommand pings first and then checks the echo of its letter; hex lines are exchanged between
 * that and SendRelease. Sender and receiver build the same running XOR, which comes to 0 for an
 * intact line once the checksum byte is included.
 */
#include "link/link_protocol.h"

namespace plclink {

namespace {
constexpr char kDigits[] = "0123456789ABCDEF";

// The value of an upper-case hex digit, or -1.
int DigitValue(uint8_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

uint8_t LinkChecksum(std::span<const uint8_t> data) {
    uint8_t sum = kChecksumSeed;
    for (uint8_t b : data) sum ^= b;
    return sum;
}

std::array<char, 2> HexDigits(uint8_t b) { return {kDigits[b & 0x0F], kDigits[b >> 4]}; }

void SendHexByte(SerialLink& line, uint8_t b) {
    for (char d : HexDigits(b)) line.SendChar(static_cast<uint8_t>(d));
}

// For 12h, 34h the sum runs A5h, B7h, 83h; 83h goes out after the data and the returned digits are
// "38".
std::string SendHexBlock(SerialLink& line, std::span<const uint8_t> data) {
    uint8_t sum = kChecksumSeed;
    for (uint8_t b : data) {
        SendHexByte(line, b);
        sum ^= b;
    }
    SendHexByte(line, sum);
    line.SendChar(kLineFeed);
    line.WaitTransmitterEmpty();
    const std::array<char, 2> digits = HexDigits(sum);
    return std::string(digits.data(), digits.size());
}

HexLine ReceiveHexLine(SerialLink& line) {
    HexLine h;
    uint8_t sum = kChecksumSeed;
    size_t digit_count = 0;
    int low = 0;
    bool low_valid = false;
    h.status = line.ReceiveBytes([&](uint8_t c) {
        const int value = DigitValue(c);
        // Digits come in pairs: the first is kept as the low nibble and the second completes the
        // byte, so '2' then '1' give 2 | (1 << 4) = 12h.
        if (digit_count++ % 2 == 0) {
            low = value < 0 ? 0 : value;
            low_valid = value >= 0;
            return;
        }
        const auto byte = static_cast<uint8_t>(low | ((value < 0 ? 0 : value) << 4));
        if (low_valid && value >= 0) sum ^= byte;
        if (h.count < h.bytes.size()) h.bytes[h.count++] = byte;
    });
    // Only a good status is replaced, so a time-out stays a time-out.
    if (h.status == RxStatus::kOk && digit_count % 2 != 0) h.status = RxStatus::kMalformed;
    // The received checksum byte cancels the sum of the data: 83h ^ 83h = 0.
    h.checksum_good = h.status == RxStatus::kOk && sum == 0;
    return h;
}

LinkResult PingPlc(SerialLink& line) {
    line.set_rx_timeout(kTransactionTimeout);
    line.SendLine(line.select_message());
    TextLine answer = line.ReceiveLine();
    if (answer.text.size() == 3 && answer.text[0] == '\0') answer.text.erase(0, 1);
    if (answer.status == RxStatus::kOk && answer.text == line.select_message()) {
        return LinkResult::kSuccess;
    }
    // Silence ends the ping at once; only a wrong line earns a second read.
    if (answer.status == RxStatus::kTimedOut) return LinkResult::kNoAnswer;
    const TextLine second = line.ReceiveLine();
    return second.status == RxStatus::kOk && second.text == line.select_message()
               ? LinkResult::kSuccess
               : LinkResult::kNoAnswer;
}

LinkResult StartCommand(SerialLink& line, char letter) {
    if (PingPlc(line) != LinkResult::kSuccess) return LinkResult::kNoAnswer;
    line.SendLine(std::string_view(&letter, 1));
    const TextLine echo = line.ReceiveLine();
    const std::string expected = line.select_message() + letter;
    // The select message already got its answer, so a time-out here is not reported as kNoAnswer.
    if (echo.status != RxStatus::kOk || echo.text != expected) return LinkResult::kWrongFormat;
    return LinkResult::kSuccess;
}

void SendRelease(SerialLink& line) { line.SendLine(kReleaseMessage); }

}  // namespace plclink
