/*
 * Turns a line-based script into steps and plays them against the scan engine. ParseScenario cuts
 * the text into lines and words and has ParseStep check them; the first bad line ends the parse
 * with an error and no steps. RunScenario orders the steps by scan, writes the switches into
 * relay_image before RunScan and compares the expected bits with it afterwards. The line number
 * travels with a step into its failure, so that a result can be traced to the text.
 */
#include "sim/scan_scenario.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "compiler/relay_address.h"
#include "sim/scan_engine.h"

namespace sim {

namespace {

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The whole word must be a decimal number from 1 to kMaxScans: "12x" stops short of the word's
// end, "-1" is no unsigned number, and a value too large for 32 bits comes back as an error in ec.
std::optional<uint32_t> ScanNumber(std::string_view word) {
    uint32_t n = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), n);
    if (ec != std::errc() || end != word.data() + word.size() || n == 0 || n > kMaxScans) {
        return std::nullopt;
    }
    return n;
}

std::string LineError(int line, std::string_view what) {
    return "line " + std::to_string(line) + ": " + std::string(what);
}

// One non-empty line; an error text, or nothing when the step was read.
std::optional<std::string> ParseStep(const std::vector<std::string_view>& w, int line,
                                     ScenarioStep& step) {
    step.line = line;
    // The caller passes at least one word, so w[0] exists; the size test here covers w[1] and
    // w[2].
    if (w[0] != "at" || w.size() < 3) return "expected: at SCAN on|off|expect ...";
    const std::optional<uint32_t> scan = ScanNumber(w[1]);
    if (!scan) {
        return "scan number must be 1 to " + std::to_string(kMaxScans) + ": " + std::string(w[1]);
    }
    step.scan = *scan;
    const std::string_view action = w[2];
    const size_t wanted = action == "expect" ? 5 : 4;
    if (action != "on" && action != "off" && action != "expect") {
        return "unknown action: " + std::string(action);
    }
    // Must come before w[3] and w[4] are read: "at 3 on R" has four words, "at 3 expect B 1" has
    // five.
    if (w.size() != wanted) return "wrong number of words for " + std::string(action);
    const compiler::RelayKind kind = compiler::RelayTextKind(w[3]);
    if (kind == compiler::RelayKind::Invalid) return "not a bit address: " + std::string(w[3]);
    step.index = compiler::RelayTextToIndex(w[3]);
    if (action == "expect") {
        if (w[4] != "0" && w[4] != "1") return "expected value must be 0 or 1";
        step.kind = StepKind::Expect;
        step.value = w[4] == "1";
        return std::nullopt;
    }
    // Expectations have already returned, so this limit falls on switches alone; an expectation
    // may name other kinds of bit.
    if (kind != compiler::RelayKind::Relay)
        return "only relays can be switched: " + std::string(w[3]);
    step.kind = action == "on" ? StepKind::SwitchOn : StepKind::SwitchOff;
    return std::nullopt;
}

}  // namespace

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
        // After a last line without a newline this is one past the text's size, which ends the
        // loop.
        pos = end + 1;
        // Without a '#', find gives npos and substr keeps the whole line.
        content = content.substr(0, content.find('#'));
        const std::vector<std::string_view> words = Words(content);
        // Blank and comment lines are skipped only after being counted, so error messages give the
        // line's place in the text.
        if (words.empty()) continue;
        ScenarioStep step;
        if (auto error = ParseStep(words, line, step)) {
            out.error = LineError(line, *error);
            out.scenario.steps.clear();
            return out;
        }
        out.scenario.steps.push_back(step);
    }
    return out;
}

std::vector<ExpectFailure> RunScenario(SimState& s, const Scenario& scenario, uint32_t scans) {
    std::vector<const ScenarioStep*> order;
    for (const ScenarioStep& step : scenario.steps) order.push_back(&step);
    // The sort must be stable: if one scan switches the same relay on and then off, the later line
    // has to win.
    std::stable_sort(order.begin(), order.end(), [](const ScenarioStep* a, const ScenarioStep* b) {
        return a->scan < b->scan;
    });
    std::vector<ExpectFailure> failures;
    // next stays at the first step not yet run. Scans are expected to start at 1; a step with scan
    // 0 would sort first, never match and hold up the rest.
    auto next = order.begin();
    scans = std::min(scans, kMaxScans);  // the count can never wrap
    for (uint32_t scan = 1; scan <= scans; ++scan) {
        // The first pass finds the end of this scan's group while switching, the second walks the
        // same group for expectations. With steps at scans 1, 1 and 3, scan 1 takes two, scan 2
        // none and scan 3 the last.
        auto after = next;
        for (; after != order.end() && (*after)->scan == scan; ++after) {
            const ScenarioStep& step = **after;
            if (step.kind != StepKind::Expect) {
                s.relay_image[step.index] = step.kind == StepKind::SwitchOn;
            }
        }
        RunScan(s);
        for (; next != after; ++next) {
            const ScenarioStep& step = **next;
            const uint8_t found = s.relay_image[step.index];
            if (step.kind == StepKind::Expect && found != step.value) {
                failures.push_back({scan, step.index, step.value, found, step.line});
            }
        }
    }
    return failures;
}

}  // namespace sim
