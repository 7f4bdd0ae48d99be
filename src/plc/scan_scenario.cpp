/*
 * Turns the text of a scripted run into steps and plays them against the scan engine. Each line is
 * split into lower-cased words, and its first word picks the parser that fills one ScenarioStep or
 * returns an error text; the first error ends the parse. RunScenario keeps pulses apart from the
 * other steps, sorts those by scan, and for each scan writes the relay image, calls RunScan and
 * checks the expectations. The program must already be loaded in the SimState.
 */
#include "plc/scan_scenario.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "plc/relay_address.h"
#include "plc/scan_engine.h"

namespace plc {

namespace {

// Only A..Z change, whatever the locale; other bytes pass through as they are.
std::string Lower(std::string_view word) {
    std::string s(word);
    for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return s;
}

// The words of a line, lower-cased: keywords and bit names are taken in any case.
std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) words.push_back(Lower(line.substr(start, i - start)));
    }
    return words;
}

// The whole word must be a decimal number that fits 32 bits: an empty word, "+5", "12x" and
// "4294967296" all give nothing.
std::optional<uint32_t> Number(std::string_view word) {
    uint32_t n = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), n);
    if (ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return n;
}

// A scan number 1..kMaxScans, or why it is not one.
std::optional<std::string> ReadScan(std::string_view word, uint32_t& scan) {
    // Digits are checked apart from Number so that a huge number such as 99999999999, which Number
    // refuses, still gets the out-of-range message, while "-1" or "x" gets the other one.
    const bool digits = !word.empty() && word.find_first_not_of("0123456789") == word.npos;
    if (!digits) return "scan number must be 1 or more: " + std::string(word);
    const std::optional<uint32_t> n = Number(word);
    if (n && *n == 0) return "scan number must be 1 or more: " + std::string(word);
    if (!n || *n > kMaxScans) {
        return "scan number out of range 1.." + std::to_string(kMaxScans) + ": " +
               std::string(word);
    }
    scan = *n;
    return std::nullopt;
}

// Hands the kind back as well as storing the index, because the callers limit which kinds a step
// may name.
std::optional<std::string> ReadBit(std::string_view word, ScenarioStep& step,
                                   plc::RelayKind& kind) {
    kind = plc::RelayTextKind(word);
    if (kind == plc::RelayKind::Invalid) return "not a bit address: " + std::string(word);
    step.index = plc::RelayTextToIndex(word);
    return std::nullopt;
}

std::optional<std::string> ParseExpect(const std::vector<std::string>& w, ScenarioStep& step,
                                       plc::RelayKind kind) {
    // The value form has six words, as in "at 5 expect tm03 value 120": w[3] is the bit and w[5]
    // the count. Six words without "value" fall through to the word count error.
    if (w.size() == 6 && w[4] == "value") {
        if (kind != plc::RelayKind::Timer && kind != plc::RelayKind::Counter) {
            return "only timers and counters have a value: " + w[3];
        }
        const std::optional<uint32_t> v = Number(w[5]);
        if (!v || *v > 0xFFFF) return "a value is a number 0..65535: " + w[5];
        step.kind = StepKind::ExpectValue;
        step.value = static_cast<uint16_t>(*v);
        return std::nullopt;
    }
    if (w.size() != 5) return "wrong number of words for expect";
    if (w[4] != "0" && w[4] != "1") return "expected value must be 0 or 1";
    step.kind = StepKind::Expect;
    step.value = w[4] == "1";
    return std::nullopt;
}

std::optional<std::string> ParseAt(const std::vector<std::string>& w, ScenarioStep& step) {
    if (w.size() < 3) return "expected: at SCAN on|off|expect ...";
    if (auto e = ReadScan(w[1], step.scan)) return e;
    const std::string& action = w[2];
    if (action != "on" && action != "off" && action != "expect") {
        return "unknown action: " + action;
    }
    if (w.size() < 4) return "wrong number of words for " + action;
    plc::RelayKind kind;
    if (auto e = ReadBit(w[3], step, kind)) return e;
    if (action == "expect") return ParseExpect(w, step, kind);
    // An expect has already returned, so this holds on and off to exactly four words.
    if (w.size() != 4) return "wrong number of words for " + action;
    if (kind != plc::RelayKind::Relay) return "only relays can be switched: " + w[3];
    step.kind = action == "on" ? StepKind::SwitchOn : StepKind::SwitchOff;
    return std::nullopt;
}

// from K every N pulse R
std::optional<std::string> ParseFrom(const std::vector<std::string>& w, ScenarioStep& step) {
    if (w.size() != 6 || w[2] != "every" || w[4] != "pulse") {
        return "expected: from SCAN every N pulse RELAY";
    }
    if (auto e = ReadScan(w[1], step.scan)) return e;
    const std::optional<uint32_t> every = Number(w[3]);
    // A period of 0 must be refused here, since PulseOn takes a remainder by it.
    if (!every || *every == 0 || *every > kMaxScans) {
        return "a pulse's period is 1.." + std::to_string(kMaxScans) + " scans: " + w[3];
    }
    step.every = *every;
    plc::RelayKind kind;
    if (auto e = ReadBit(w[5], step, kind)) return e;
    if (kind != plc::RelayKind::Relay) return "only relays can be switched: " + w[5];
    step.kind = StepKind::Pulse;
    return std::nullopt;
}

// Needs at least one word; ParseScenario skips blank lines before calling it.
std::optional<std::string> ParseStep(const std::vector<std::string>& w, int line,
                                     ScenarioStep& step) {
    step.line = line;
    if (w[0] == "at") return ParseAt(w, step);
    if (w[0] == "from") return ParseFrom(w, step);
    return "expected: at SCAN on|off|expect ... or from SCAN every N pulse RELAY";
}

// With first scan 3 and period 4 this is true for scans 3, 7, 11. The comparison comes first so
// that the unsigned subtraction cannot wrap.
bool PulseOn(const ScenarioStep& p, uint32_t scan) {
    return scan >= p.scan && (scan - p.scan) % p.every == 0;
}

// The relay is written only in a pulse's scan and in the one after it: from 3 every 4 sets it
// before scan 3, clears it before scan 4 and leaves it alone before 5 and 6. With period 1 the
// first branch always wins from the first scan on, so the relay is never cleared.
void ApplyPulses(SimState& s, const std::vector<const ScenarioStep*>& pulses, uint32_t scan) {
    for (const ScenarioStep* p : pulses) {
        if (PulseOn(*p, scan)) {
            s.relay_image[p->index] = 1;
        } else if (scan > p->scan && PulseOn(*p, scan - 1)) {
            s.relay_image[p->index] = 0;
        }
    }
}

}  // namespace

// A pulse counts with its first scan only, so its later repeats do not lengthen the run.
uint32_t Scenario::LastScan() const {
    uint32_t last = 0;
    for (const ScenarioStep& step : steps) last = std::max(last, step.scan);
    return last;
}

ScenarioParse ParseScenario(std::string_view text) {
    ScenarioParse out;
    int line = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        ++line;
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view content = text.substr(pos, end - pos);
        pos = end + 1;
        // Without a '#', find gives npos and substr keeps the whole line.
        content = content.substr(0, content.find('#'));
        const std::vector<std::string> words = Words(content);
        // The line was counted above, so blank and comment lines do not shift the numbers in error
        // messages.
        if (words.empty()) continue;
        ScenarioStep step;
        if (auto error = ParseStep(words, line, step)) {
            out.error = "line " + std::to_string(line) + ": " + *error;
            // A failed parse leaves no half-read scenario behind.
            out.scenario.steps.clear();
            return out;
        }
        out.scenario.steps.push_back(step);
    }
    return out;
}

// Expects a timer or counter bit, as ParseExpect ensures: any index below the counter base reads a
// timer. The low six bits are the unit number only while both bases are multiples of 64.
uint16_t CurrentValue(const SimState& s, int index) {
    const int unit = index & 0x3F;
    return index >= plc::kCounterBitBase ? s.counter_values[unit] : s.timer_values[unit];
}

std::vector<ExpectFailure> RunScenario(SimState& s, const Scenario& scenario, uint32_t scans,
                                       const AfterScan& after_scan) {
    // These point into scenario.steps, which must stay unchanged until the run ends.
    std::vector<const ScenarioStep*> order, pulses;
    for (const ScenarioStep& step : scenario.steps) {
        (step.kind == StepKind::Pulse ? pulses : order).push_back(&step);
    }
    // The sort has to be stable: for one scan, "on R" followed by "off R" must leave R off, as the
    // text orders them.
    std::stable_sort(order.begin(), order.end(), [](const ScenarioStep* a, const ScenarioStep* b) {
        return a->scan < b->scan;
    });
    std::vector<ExpectFailure> failures;
    auto next = order.begin();
    scans = std::min(scans, kMaxScans);  // the count can never wrap
    for (uint32_t scan = 1; scan <= scans; ++scan) {
        ApplyPulses(s, pulses, scan);
        // Steps next..after belong to this scan. Switches are applied here while next stays put,
        // so the loop after RunScan can visit the same steps for their expectations. Step scans
        // must be 1 or more, as ReadScan ensures: a 0 at the front would never match and would
        // hold back all steps behind it.
        auto after = next;
        for (; after != order.end() && (*after)->scan == scan; ++after) {
            const ScenarioStep& step = **after;
            if (step.kind == StepKind::SwitchOn || step.kind == StepKind::SwitchOff) {
                s.relay_image[step.index] = step.kind == StepKind::SwitchOn;
            }
        }
        RunScan(s);
        for (; next != after; ++next) {
            const ScenarioStep& step = **next;
            const bool of_value = step.kind == StepKind::ExpectValue;
            if (step.kind != StepKind::Expect && !of_value) continue;
            const uint16_t found =
                of_value ? CurrentValue(s, step.index) : s.relay_image[step.index];
            // A failed expectation is recorded and the run goes on.
            if (found != step.value) {
                failures.push_back({scan, step.index, of_value, step.value, found, step.line});
            }
        }
        // The callback is optional, and calling an empty std::function would throw.
        if (after_scan) after_scan(scan, s);
    }
    return failures;
}

}  // namespace plc
