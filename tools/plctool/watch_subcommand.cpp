/*
 * Polls a PLC over a serial line and writes one text or JSON line per snapshot. WatchCommand
 * parses the options, and WithPlcLine then runs its loop with an open line, where each pass waits,
 * reads a MonitorSnapshot and prints what WatchLine makes of it. WatchLine holds no state: it gets
 * the status byte from StatusFlags, the set bits from BitsOn, and the timers and counters from
 * UnitsJson or UnitsText. A failed read ends the loop, and its LinkResult becomes the message and
 * the exit status.
 */
#include "watch_subcommand.h"

#include <charconv>
#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "english_messages.h"
#include "exit_status.h"
#include "link/monitor_texts.h"
#include "plc_line.h"

namespace plctool {

namespace {

using plclink::MonitorSnapshot;

constexpr char kUsage[] =
    "usage: plctool watch [--json] [--interval-ms MS] [--count N] [--port DEVICE] [--baud N] "
    "[--address C]";
constexpr int kUnits = 64;
constexpr int kPlcRelays = 1024;
// One hour, 3600000 ms; a larger --interval-ms is refused, not clipped.
constexpr uint32_t kMaxIntervalMs = 3600 * 1000;

const char* Bool(bool b) { return b ? "true" : "false"; }

// The designations of the bits that are on: relays, then HR, TIM and CNT.
std::vector<std::string> BitsOn(const MonitorSnapshot& s) {
    std::vector<std::string> on;
    for (int r = 0; r < kPlcRelays; ++r) {
        if (s.relay_on(static_cast<uint16_t>(r))) {
            on.push_back(plclink::RelayDesignation(static_cast<uint16_t>(r)));
        }
    }
    const struct {
        const char* prefix;
        uint16_t base;
    } kinds[] = {{"HR", plclink::kHoldingRelayBase},
                 {"TIM", plclink::kTimerRelayBase},
                 {"CNT", plclink::kCounterRelayBase}};
    // Unit n of a kind is the bit at base + n in the same relay numbering as the loop above, so HR
    // 3 is read as relay kHoldingRelayBase + 3.
    for (const auto& k : kinds) {
        for (int n = 0; n < kUnits; ++n) {
            if (s.relay_on(static_cast<uint16_t>(k.base + n))) {
                on.push_back(plclink::UnitDesignation(k.prefix, n));
            }
        }
    }
    return on;
}

void UnitsJson(std::ostream& o, const MonitorSnapshot& s, bool timers) {
    o << '[';
    // Skipped units mean n cannot tell whether a comma is due: if units 0 to 4 are skipped, unit 5
    // is the first one written.
    bool first = true;
    for (int n = 0; n < kUnits; ++n) {
        const uint16_t preset = timers ? s.timer_preset(n) : s.counter_preset(n);
        const uint16_t value = timers ? s.timer_value(n) : s.counter_value(n);
        // Only a unit with both words at 0 is left out; preset 0 with value 7 still appears. The
        // gaps are why each object carries its own n.
        if (preset == 0 && value == 0) continue;
        o << (first ? "" : ",") << "{\"n\":" << n << ",\"preset\":" << preset
          << ",\"value\":" << value << '}';
        first = false;
    }
    o << ']';
}

void UnitsText(std::ostream& o, const MonitorSnapshot& s, bool timers) {
    for (int n = 0; n < kUnits; ++n) {
        const uint16_t preset = timers ? s.timer_preset(n) : s.counter_preset(n);
        const uint16_t value = timers ? s.timer_value(n) : s.counter_value(n);
        if (preset == 0 && value == 0) continue;
        // The current value comes before the preset: value 30 with preset 100 ends in =30/100.
        o << ' ' << plclink::UnitDesignation(timers ? "TIM" : "CNT", n) << '=' << value << '/'
          << preset;
    }
}

// Reads a whole decimal word and checks it against lo and hi, both included. Use out only after
// true: a number outside the range, such as 3600001 for the interval, has already been stored when
// the check fails.
bool ReadCount(const std::string& text, uint32_t lo, uint32_t hi, uint32_t& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // from_chars stops at the first character that is no digit, so the end test is what refuses
    // 12x. A minus sign fails because the type is unsigned, and 5000000000 fails as too large for
    // 32 bits.
    return !text.empty() && ec == std::errc() && end == text.data() + text.size() && out >= lo &&
           out <= hi;
}

}  // namespace

std::string WatchLine(const MonitorSnapshot& s, bool json, unsigned number, uint64_t at_ms) {
    const uint8_t f = plclink::StatusFlags(s);
    const std::vector<std::string> on = BitsOn(s);
    std::ostringstream o;
    if (json) {
        // valid and short_cycle are the inverse of their flags, which mark the invalid and the
        // slow case. The low two bits of the status byte give the EEPROM size as a shift: 0 is 256
        // bytes, 1 is 512, 2 is 1024 and 3 is 2048.
        o << "{\"n\":" << number << ",\"at_ms\":" << at_ms
          << ",\"status\":{\"running\":" << Bool(f & plclink::kStatusRunning)
          << ",\"valid\":" << Bool(!(f & plclink::kStatusInvalid))
          << ",\"short_cycle\":" << Bool(!(f & plclink::kStatusSlowCycle))
          << ",\"communication_error\":" << Bool(f & plclink::kStatusCommError)
          << ",\"cycle_error\":" << Bool(f & plclink::kStatusCycleError)
          << ",\"eeprom_bytes\":" << (256 << (f & 3))
          << ",\"eeprom_alarm\":" << Bool(f & plclink::kStatusSizeAlarm)
          << ",\"cycles\":" << s.cycles() << "},\"on\":[";
        for (size_t i = 0; i < on.size(); ++i) o << (i ? "," : "") << '"' << on[i] << '"';
        o << "],\"timers\":";
        UnitsJson(o, s, true);
        o << ",\"counters\":";
        UnitsJson(o, s, false);
        o << "}\n";
        return o.str();
    }
    // The text form names the invalid state only when it is set and leaves out the other error
    // flags and the EEPROM size; those are in the JSON form alone.
    o << number << ' ' << at_ms << "ms " << (f & plclink::kStatusRunning ? "run" : "stop")
      << (f & plclink::kStatusInvalid ? " invalid" : "") << " cycles " << s.cycles() << " on:";
    for (const std::string& d : on) o << ' ' << d;
    UnitsText(o, s, true);
    UnitsText(o, s, false);
    o << '\n';
    return o.str();
}

int WatchCommand(std::span<const std::string> args, std::string_view, std::ostream& out,
                 std::ostream& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << kUsage
            << "\nReads the PLC's state again and again, one line per snapshot (as JSON with "
               "--json), MS apart at least, until interrupted or N lines are out. Exit status: "
               "0 done, else the link result of the read that failed (1 no answer, 4 bad lines, "
               "7 wrong format), 2 usage, 11 the device cannot be used.\n";
        return kExitDone;
    }
    // The line options are taken out first; what remains in o.words is sorted here into the
    // options of watch and leftover words.
    LineOptions o = ParseLineOptions(args);
    bool json = false;
    // A count of 0 means no limit, which is why --count itself accepts only 1 and up.
    uint32_t interval_ms = 0, count = 0;
    std::vector<std::string> words;
    for (size_t i = 0; i < o.words.size(); ++i) {
        const std::string& w = o.words[i];
        const bool has_value = i + 1 < o.words.size();
        if (w == "--json") {
            json = true;
        } else if (w == "--interval-ms" && has_value) {
            if (!ReadCount(o.words[++i], 0, kMaxIntervalMs, interval_ms)) {
                return Fail(err, "watch",
                            "--interval-ms takes 0 to " + std::to_string(kMaxIntervalMs),
                            kExitUsageOrFile);
            }
        } else if (w == "--count" && has_value) {
            if (!ReadCount(o.words[++i], 1, UINT32_MAX, count)) {
                return Fail(err, "watch", "--count takes a number above 0", kExitUsageOrFile);
            }
        } else {
            // An option that needs a value but stands last, such as a closing --count, also lands
            // here and so goes on to LineOptionsOk.
            words.push_back(w);
        }
    }
    o.words = std::move(words);
    if (!LineOptionsOk(o, 0, "watch", kUsage, err)) return kExitUsageOrFile;
    using Clock = std::chrono::steady_clock;
    // Taken before WithPlcLine is called, so the time on the first line includes whatever passes
    // before its read begins.
    const Clock::time_point start = Clock::now();
    const LineOutcome outcome = WithPlcLine(o.target, [&](plclink::SerialLink& line) {
        MonitorSnapshot shot;
        // Starting at a moment already past makes the first read go ahead without a wait.
        Clock::time_point next = start;
        for (unsigned n = 1; count == 0 || n <= count; ++n) {
            std::this_thread::sleep_until(next);
            const Clock::time_point began = Clock::now();
            // The interval runs from the start of one read to the start of the next. With 500 ms
            // and a read that takes 700, the next begins at once and the one after is due 500 ms
            // after that; missed times are not made up in a burst.
            next = began + std::chrono::milliseconds(interval_ms);
            if (const plclink::LinkResult rr = plclink::ReadMonitorSnapshot(line, shot);
                rr != plclink::LinkResult::kSuccess) {
                // One failed read ends the whole watch without a retry; the lines already written
                // stay.
                return rr;
            }
            const auto at = std::chrono::duration_cast<std::chrono::milliseconds>(began - start);
            // Flushed per line so that a program reading from a pipe gets each snapshot as it is
            // taken.
            out << WatchLine(shot, json, n, static_cast<uint64_t>(at.count())) << std::flush;
        }
        return plclink::LinkResult::kSuccess;
    });
    // Checked before the link result, so a problem with the device is reported in place of any
    // result.
    if (!outcome.device_problem.empty()) {
        return ReportDeviceProblem(o.target, outcome, "watch", err);
    }
    if (const plclink::LinkResult r = outcome.result; r != plclink::LinkResult::kSuccess) {
        return Fail(err, "watch", MonitorFailureText(r), ExitOf(r));
    }
    return kExitDone;
}

}  // namespace plctool
