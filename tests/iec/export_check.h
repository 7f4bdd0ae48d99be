// Runs the three exports of a diagram through the real tools and compares every bit, after
// every tick, with the scan engine running the diagram's code one scan per tick.
#pragma once
#include <random>
#include <string>
#include <vector>

#include "diagram/ladder_grid.h"
#include "iec/iec_program.h"
#include "iec/text_export.h"

namespace iec_test {

enum class Form { St, Il, Plcopen };
const char* FormName(Form f);

struct Exported {
    std::string error;  // not empty: the diagram did not compile or an export was refused
    iec::Program program;
    std::string st, il, plcopen;
    std::string plcopen_refused;  // the reason when only the PLCopen export was refused
};

// Compiles d in memory and exports it in all three forms.
Exported ExportAll(diagram::Diagram& d, const iec::ExportOptions& options = {"TEST"});

// Up to four rungs of the shared generators, 20 rows apart: coils on relays the contacts also
// read, negated coils, timers, and holding-relay and counter blocks whose upper input is drawn
// upwards from its row. False when a network did not fit.
bool DrawRandomDiagram(diagram::Diagram& d, std::mt19937& rng);

// The input relays of p (read, never driven) set for each tick: inputs[tick][k] is the k-th
// input's state.
struct Stimulus {
    std::vector<int> inputs;  // bit indices
    std::vector<std::vector<bool>> states;
};
Stimulus RandomStimulus(const iec::Program& p, int ticks, std::mt19937& rng);

// The engine's image after each tick, for the bits p uses.
std::vector<std::vector<uint8_t>> EngineRun(const iec::Program& p, const Stimulus& s);

// Runs text (ST or IL, or the ST generated from a PLCopen project) in iec-run and compares with
// the engine; empty when every bit agrees after every tick, else the first difference.
std::string Compare(const iec::Program& p, const Stimulus& s, Form form, const std::string& text);

}  // namespace iec_test
