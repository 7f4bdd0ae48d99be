// A scripted far end of a COM port for tests and fuzzers: it expects the program's bytes, then
// answers at given program times, or stays silent. Header-only, so fuzzers can use it as well.
//
//   ScriptedLine line;
//   line.answer("junk\n", 0);         // waiting in the line before anything is sent
//   line.expect("#A\n");              // the program's bytes, in order
//   line.answer("#A\n", 300000);      // 300 ms after the last expected byte left
//   line.expect("s\n");               // and nothing more: silence
//
// Each answer byte arrives one character time (at the configured rate, 10 bits) after the one
// before it. Bytes the program sends are all kept in sent(); mismatches are counted.
#pragma once
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/serial_line.h"

namespace plc_test {

class ScriptedLine : public pc::SerialLine {
public:
    ScriptedLine& expect(std::string_view bytes) {
        steps_.push_back({true, std::string(bytes), 0});
        schedule(last_event_us_);
        count_change();
        return *this;
    }
    // delay_us after the last expected byte (or after the start, or after the answer before).
    ScriptedLine& answer(std::string_view bytes, uint64_t delay_us) {
        steps_.push_back({false, std::string(bytes), delay_us});
        schedule(last_event_us_);
        count_change();
        return *this;
    }

    void configure(uint32_t baud, uint8_t lcr) override {
        baud_ = baud;
        lcr_ = lcr;
        ++configure_count;
    }
    void transmit(uint8_t byte, uint64_t now_us) override {
        sent.push_back(static_cast<char>(byte));
        sent_at_us.push_back(now_us);
        if (!steps_.empty() && steps_.front().expect) {
            Step& s = steps_.front();
            if (s.bytes[matched_] != static_cast<char>(byte)) ++mismatches;
            if (++matched_ == s.bytes.size()) {
                steps_.pop_front();
                matched_ = 0;
                last_event_us_ = now_us;
                schedule(now_us);
            }
        } else {
            ++unexpected;
        }
    }
    std::optional<uint8_t> receive(uint64_t now_us) override {
        if (arrivals_.empty() || arrivals_.front().at_us > now_us) return std::nullopt;
        const uint8_t b = arrivals_.front().byte;
        arrivals_.pop_front();
        return b;
    }
    std::optional<uint64_t> next_arrival_us() const override {
        if (arrivals_.empty()) return std::nullopt;
        return arrivals_.front().at_us;
    }
    uint64_t quiet_until_us(uint64_t) const override {
        return arrivals_.empty() ? UINT64_MAX : arrivals_.front().at_us;
    }

    bool finished() const { return steps_.empty() && arrivals_.empty(); }
    uint64_t char_time_us() const { return baud_ ? 10000000ull / baud_ : 520; }

    std::string sent;
    std::vector<uint64_t> sent_at_us;
    int mismatches = 0;
    int unexpected = 0;  // bytes sent while the script expected nothing
    int configure_count = 0;
    uint32_t baud() const { return baud_; }
    uint8_t lcr() const { return lcr_; }

private:
    struct Step {
        bool expect;
        std::string bytes;
        uint64_t delay_us;
    };
    struct Arrival {
        uint64_t at_us;
        uint8_t byte;
    };
    // Answers at the head of the script go on their way, timed from t_us.
    void schedule(uint64_t t_us) {
        while (!steps_.empty() && !steps_.front().expect) {
            uint64_t at = t_us + steps_.front().delay_us;
            for (char c : steps_.front().bytes) {
                at += char_time_us();
                arrivals_.push_back({at, static_cast<uint8_t>(c)});
            }
            t_us = at;
            last_event_us_ = at;
            steps_.pop_front();
        }
    }

    std::deque<Step> steps_;
    std::deque<Arrival> arrivals_;
    size_t matched_ = 0;
    uint64_t last_event_us_ = 0;
    uint32_t baud_ = 0;
    uint8_t lcr_ = 0;
};

}  // namespace plc_test
