/*
 * Simulates the PLC's side of the serial line on the caller's clock. transmit collects bytes into
 * a line, the session answers a finished line, faults may alter the answers, and schedule gives
 * each byte its arrival time in out_, from which receive hands them over. An endless answer is not
 * queued but worked out byte by byte until the other side sends. transmit and receive first run
 * the scans that are due, so times passed in must not go backwards.
 */
#include "plcemu/virtual_plc.h"

#include <algorithm>

namespace plcemu {

// The other members are built from options_, not from the moved-from parameter, so options_ must
// stay declared before them.
VirtualPlc::VirtualPlc(PlcOptions options)
    : options_(std::move(options)),
      session_(memory_, SessionOptions{options_.addresses, options_.write_time_us}),
      faults_(options_.faults),
      line_rate_(options_.initial_rate),
      next_scan_us_(options_.scan_period_us) {
    memory_.size_class = options_.size_class;
    StoreProgram(memory_, {}, {});
}

void VirtualPlc::configure(uint32_t baud, uint8_t /*lcr*/) {
    if (baud > 0) line_rate_ = baud;
}

// With a period of 100000 and a scan due at 100000, a call at 250000 runs two scans and leaves the
// next at 300000. In real time it runs one scan that is 150000 late, and the next is due at
// 350000. The period must not be 0, or the loop would not end.
void VirtualPlc::advance(uint64_t now_us) {
    const uint64_t period = options_.scan_period_us;
    if (!powered_) {
        // The PLC is switched on when the line is first used, whatever the clock shows then.
        powered_ = true;
        next_scan_us_ = now_us + period;
    }
    while (next_scan_us_ <= now_us) {
        const uint64_t late = now_us - next_scan_us_;
        if (options_.real_time && late >= period) {
            // A PLC that fell behind runs its next scan, not every one it missed.
            RunPlcScan(memory_, late, period);
            next_scan_us_ = now_us + period;
        } else {
            RunPlcScan(memory_, 0, period);
            next_scan_us_ += period;
        }
    }
}

void VirtualPlc::transmit(uint8_t byte, uint64_t now_us) {
    advance(now_us);
    stop_babble(now_us);
    if (plc_rate() == line_rate_) {
        take_byte(byte, now_us);
        return;
    }
    const uint8_t sent[] = {byte};
    // The byte goes through the rate conversion by itself, and whatever comes out counts as
    // arriving now; the converted times are not used.
    for (const TimedByte& b : ReceiveAtOtherRate(sent, line_rate_, plc_rate())) {
        take_byte(b.byte, now_us);
    }
}

void VirtualPlc::take_byte(uint8_t byte, uint64_t now_us) {
    if (byte == '\n') {
        end_of_line(now_us);
        return;
    }
    // The line feed is not stored. The 256th byte before one marks the line as overlong, and the
    // session is then told of it without seeing the text.
    if (line_.size() < kLineBufferBytes) {
        line_ += static_cast<char>(byte);
    } else {
        overlong_ = true;
    }
}

void VirtualPlc::end_of_line(uint64_t now_us) {
    std::vector<Answer> answers;
    if (overlong_) {
        session_.on_overlong_line();
    } else {
        answers = session_.on_line(line_);
    }
    line_.clear();
    overlong_ = false;
    for (Answer& a : answers) {
        // schedule updates previous_line_ after each answer, so a fault on the second answer can
        // draw on the last line of the first.
        if (const auto fault = faults_.take(a.step, a.index)) {
            ApplyFault(*fault, a, previous_line_);
        }
        schedule(std::move(a), now_us);
    }
}

void VirtualPlc::schedule(Answer a, uint64_t ready_us) {
    // Nothing gets through behind an endless answer.
    if (a.lines.empty() || babbling_) return;
    if (!a.endless && !a.cut) previous_line_ = a.lines.back();
    // An answer waits for the turnaround and for the transmitter, whichever is later: ready at
    // 5000 with a turnaround of 1000 and the line free at 8000, it starts at 8000, plus its own
    // delay.
    const uint64_t start = std::max(ready_us + options_.turnaround_us, line_free_us_) + a.delay_us;
    std::string bytes = a.prefix;
    if (a.cut) {
        // Half of the first line, rounded down, without an ending: 5 characters leave 2.
        bytes += a.lines.front().substr(0, a.lines.front().size() / 2);
    } else if (a.endless) {
        babbling_ = true;
        babble_ = bytes;
        babble_.append(a.lines.front());
        // The babble is indexed modulo its length, which must therefore not be 0.
        if (babble_.empty()) babble_.push_back('0');
        babble_start_us_ = start;
        babble_sent_ = 0;
        return;
    } else {
        for (const std::string& line : a.lines) bytes += line + a.ending;
    }
    const uint32_t receive_rate = line_rate_;
    uint32_t send_rate = plc_rate();
    // A fault that names no rate of its own sends at twice the line's rate.
    if (a.other_rate) send_rate = a.rate ? a.rate : 2 * receive_rate;
    if (send_rate == receive_rate) {
        for (size_t i = 0; i < bytes.size(); ++i) {
            // A byte arrives when its last bit has, so the first comes one character time after
            // start.
            out_.push_back(
                {start + CharactersUs(i + 1, send_rate), static_cast<uint8_t>(bytes[i])});
        }
    } else {
        const std::vector<uint8_t> raw(bytes.begin(), bytes.end());
        for (const TimedByte& b : ReceiveAtOtherRate(raw, send_rate, receive_rate)) {
            out_.push_back({start + b.at_us, b.byte});
        }
    }
    // The conversion may yield fewer bytes than were sent, so both the sending time and the last
    // arrival count. This keeps out_ in time order, which receive relies on.
    line_free_us_ = std::max(line_free_us_, start + CharactersUs(bytes.size(), send_rate));
    if (!out_.empty()) line_free_us_ = std::max(line_free_us_, out_.back().at_us);
}

uint64_t VirtualPlc::babble_time(uint64_t n) const {
    return babble_start_us_ + CharactersUs(n + 1, plc_rate());
}

// The babble ends when the other side speaks: what had arrived by then stays receivable.
void VirtualPlc::stop_babble(uint64_t now_us) {
    if (!babbling_) return;
    // These bytes get the times they would have had, before babbling_ is cleared and the line is
    // free again from now on.
    while (babble_time(babble_sent_) <= now_us) {
        out_.push_back({babble_time(babble_sent_),
                        static_cast<uint8_t>(babble_[babble_sent_ % babble_.size()])});
        ++babble_sent_;
    }
    babbling_ = false;
    line_free_us_ = std::max(line_free_us_, now_us);
}

std::optional<uint8_t> VirtualPlc::receive(uint64_t now_us) {
    advance(now_us);
    if (!out_.empty()) {
        // Queued bytes go before any babble, even when the first is not due yet, so that order is
        // kept.
        if (out_.front().at_us > now_us) return std::nullopt;
        const uint8_t b = out_.front().byte;
        out_.pop_front();
        return b;
    }
    if (babbling_ && babble_time(babble_sent_) <= now_us) {
        return static_cast<uint8_t>(babble_[babble_sent_++ % babble_.size()]);
    }
    return std::nullopt;
}

std::optional<uint64_t> VirtualPlc::next_arrival_us() const {
    if (!out_.empty()) return out_.front().at_us;
    if (babbling_) return babble_time(babble_sent_);
    return std::nullopt;
}

// A scan changes the memory the answers are made of, and one run late counts as a slow cycle:
// each comes at the same look as if every look had asked.
uint64_t VirtualPlc::quiet_until_us(uint64_t now_us) const {
    // Before the first advance next_scan_us_ does not yet follow the caller's clock, so no quiet
    // time is promised.
    if (!powered_) return now_us;
    return std::min(next_scan_us_, next_arrival_us().value_or(UINT64_MAX));
}

}  // namespace plcemu
