// Random diagrams of the shared generators, with timers, counters, holding relays, closed
// contacts, negated coils and nested networks over several rungs: each export, taken through
// the real tools, runs as the scan engine runs the compiled code, bit for bit, tick by tick.
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <memory>
#include <numeric>

#include "plc/relay_address.h"
#include "export_check.h"
#include "iec_tools.h"
#include "support/random_diagrams.h"

namespace iec_test {
namespace {

using namespace compiler;
using namespace plc;
using namespace diagram;
using namespace plc_test;

std::string Preset(std::mt19937& rng, bool timer) {
    const std::string digits = "000" + std::to_string(1 + rng() % (timer ? 4 : 3));
    return timer ? " " + digits + " " : digits + "  ";
}

// Up to four rungs 20 rows apart: coils on relays the contacts also read, negated coils,
// timers, and holding-relay and counter blocks whose upper input is drawn upwards from its
// row. Units are not shared between rungs; contacts may read any of them.
bool DrawRandomDiagram(Diagram& d, std::mt19937& rng) {
    NewDiagram(d);
    std::vector<int> units(kNumberedUnits);
    std::iota(units.begin(), units.end(), 0);
    std::shuffle(units.begin(), units.end(), rng);
    const int rungs = 1 + rng() % 4;
    for (int i = 0; i < rungs; ++i) {
        const int top = 9 + 20 * i;
        const int n = units[i];
        const std::string nn = OctalPair(n);
        LadderGrid& g = d.grid;
        switch (rng() % 5) {
            case 0:
            case 1:
                if (!DrawTree(d, rng, top)) return false;
                PlaceCoil(d, top, rng() % 3 == 0);
                // Now and then a relay that the contacts read, so that rungs feed each other.
                SetOperand(g, 12, top, IndexToRelayText(rng() % 2 ? 1 + rng() % 63 : 0100 + i));
                break;
            case 2:
                if (!DrawTree(d, rng, top)) return false;
                g.cell(12, top) = CodeCoil;
                SetOperand(g, 12, top, "tm" + nn);
                SetText(g, 12, top, Preset(rng, true));
                break;
            default: {
                const bool latch = rng() % 2;
                if (!DrawBox(d, Flipped(rng() % 2 ? Series(rng, 1) : Parallel(rng, 1)), rng, top,
                             true) ||
                    !DrawTree(d, rng, top + 1)) {
                    return false;
                }
                g.cell(12, top) = latch ? CodeLatch : CodeCounter;
                g.cell(12, top + 1) = latch ? CodeLatchReset : CodeCounterReset;
                SetOperand(g, 12, top, (latch ? "hr" : "ct") + nn);
                if (!latch) SetText(g, 12, top, Preset(rng, false));
            }
        }
    }
    MarkRails(d);
    return true;
}

struct Trial {
    int seed;
    std::string failure;  // empty: all three exports agreed
    bool plcopen_refused = false;
};

Trial RunTrial(int seed) {
    Trial t{seed, {}};
    std::mt19937 rng(static_cast<unsigned>(seed));
    auto d = std::make_unique<Diagram>();
    Exported e;
    do {
        if (!DrawRandomDiagram(*d, rng)) continue;
        e = ExportAll(*d);
    } while (e.error.starts_with("compile") || e.program.rungs.empty());
    if (!e.error.empty()) {
        t.failure = e.error;
        return t;
    }
    const Stimulus s = RandomStimulus(e.program, 40, rng);
    for (const auto& [form, text] :
         {std::pair{Form::St, &e.st}, {Form::Il, &e.il}, {Form::Plcopen, &e.plcopen}}) {
        if (form == Form::Plcopen && !e.plcopen_refused.empty()) {
            t.plcopen_refused = true;
            continue;
        }
        t.failure = Compare(e.program, s, form, *text);
        if (!t.failure.empty()) return t;
    }
    return t;
}

TEST(ExportProperty, RandomDiagramsRunInTheRealToolsAsInTheScanEngine) {
    if (!Tools().ready) GTEST_SKIP() << Tools().why;
    constexpr int kTrials = 24, kAtOnce = 6;
    int refused = 0;
    for (int first = 0; first < kTrials; first += kAtOnce) {
        std::vector<std::future<Trial>> running;
        for (int seed = first; seed < first + kAtOnce; ++seed) {
            running.push_back(std::async(std::launch::async, RunTrial, 7000 + seed));
        }
        for (auto& f : running) {
            const Trial t = f.get();
            EXPECT_EQ(t.failure, "") << "seed " << t.seed;
            refused += t.plcopen_refused;
        }
    }
    // Only a holding relay read in its own reset row keeps a diagram out of PLCopen.
    EXPECT_LT(refused, kTrials / 4);
}

}  // namespace
}  // namespace iec_test
