// A scripted run of the scan engine without a screen: relays switched on or off before given
// scans and bits expected to be 0 or 1 after them. The text form, one step a line, '#' to the
// end of a line a comment:
//   at K on R        relay R is switched on before scan K runs
//   at K off R       relay R is switched off before scan K runs
//   at K expect B V  after scan K, bit B (relay, hr, tm or ct text) must be V (0 or 1)
// Scans count from 1 up to kMaxScans. Only relays can be switched, as in the simulator.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sim/sim_state.h"

namespace sim {

// The most scans a scripted run may ask for (some minutes of a long program).
inline constexpr uint32_t kMaxScans = 100'000'000;

enum class StepKind : uint8_t { SwitchOn, SwitchOff, Expect };

struct ScenarioStep {
    uint32_t scan = 1;
    StepKind kind = StepKind::Expect;
    int index = 0;      // bit index
    uint8_t value = 0;  // what an expectation wants
    int line = 0;       // line of the text, from 1
};

struct Scenario {
    std::vector<ScenarioStep> steps;  // in the order of the text
    uint32_t LastScan() const;        // 0 without steps
};

struct ScenarioParse {
    Scenario scenario;
    std::string error;  // empty when the whole text was read; else "line N: ..."
    bool ok() const { return error.empty(); }
};

ScenarioParse ParseScenario(std::string_view text);

struct ExpectFailure {
    uint32_t scan = 0;
    int index = 0;
    uint8_t expected = 0;
    uint8_t found = 0;
    int line = 0;
};

// Runs scans 1..scans on the loaded program: before scan K its switches in the order of the
// text, after it its expectations. Returns the expectations that did not hold, in that order.
// Steps of scans after the last are not run: the caller runs at least LastScan() scans.
std::vector<ExpectFailure> RunScenario(SimState& s, const Scenario& scenario, uint32_t scans);

}  // namespace sim
