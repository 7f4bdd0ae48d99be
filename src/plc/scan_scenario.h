// A scripted run of the scan engine without a screen: relays switched on or off before given
// scans, pulse trains, and bits or timer and counter values expected after given scans. The
// text form, one step a line, '#' to the end of a line a comment, keywords in any case:
//   at K on R                  relay R is switched on before scan K runs
//   at K off R                 relay R is switched off before scan K runs
//   at K expect B V            after scan K, bit B (relay, hr, tm or ct text) must be V (0 or 1)
//   at K expect tmNN value V   after scan K, the timer's current count must be V
//   at K expect ctNN value V   the same for a counter
//   from K every N pulse R     relay R on for scan K, K + N, K + 2N, ... to the end of the run,
//                              off for the scans between
// Scans count from 1 up to kMaxScans. Only relays can be switched, as in the simulator. Before
// a scan the pulses act first, then the steps of that scan in the order of the text.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "plc/sim_state.h"

namespace plc {

// The longest run a scenario or a command line may ask for: beyond it a run would take hours.
constexpr uint32_t kMaxScans = 10'000'000;

enum class StepKind : uint8_t { SwitchOn, SwitchOff, Expect, ExpectValue, Pulse };

struct ScenarioStep {
    uint32_t scan = 1;  // the scan of the step; a pulse's first scan
    StepKind kind = StepKind::Expect;
    int index = 0;       // bit index
    uint16_t value = 0;  // what an expectation wants: a bit, or a timer's or counter's count
    uint32_t every = 0;  // a pulse's period in scans
    int line = 0;        // line of the text, from 1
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
    bool of_value = false;  // a timer's or counter's count, not its bit
    uint16_t expected = 0;
    uint16_t found = 0;
    int line = 0;
};

// The count an expectation of a value reads: the engine's current value of the timer or
// counter that bit index names.
uint16_t CurrentValue(const SimState& s, int index);

// Called after every scan with its number.
using AfterScan = std::function<void(uint32_t scan, const SimState& s)>;

// Runs scans 1..scans on the loaded program: before scan K its pulses and switches, after it
// its expectations. Returns the expectations that did not hold, in that order. Steps of scans
// after the last are not run: the caller runs at least LastScan() scans.
std::vector<ExpectFailure> RunScenario(SimState& s, const Scenario& scenario, uint32_t scans,
                                       const AfterScan& after_scan = {});

}  // namespace plc
