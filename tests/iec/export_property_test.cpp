// Random diagrams of the shared generators, with timers, counters, holding relays, closed
// contacts, negated coils and nested networks over several rungs: each export, taken through
// the real tools, runs as the scan engine runs the compiled code, bit for bit, tick by tick.
#include <gtest/gtest.h>

#include <future>
#include <memory>

#include "export_check.h"
#include "iec_tools.h"

namespace iec_test {
namespace {

using namespace diagram;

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
    constexpr int kTrials = 24, kAtOnce = 4;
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
