// Merged programs: compiled diagrams joined into one program run in the scan engine exactly as
// the diagrams run one after the other within one scan.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "compile_fixture.h"
#include "compiler/merge_programs.h"
#include "plc/relay_address.h"
#include "plc/scan_engine.h"
#include "support/random_diagrams.h"

namespace compiler_test {
namespace {

using namespace compiler;
using namespace plc;
using namespace diagram;
using namespace plc_test;

class MergeProperty : public ::testing::Test {
protected:
    std::unique_ptr<diagram::Diagram> d_ = std::make_unique<diagram::Diagram>();
    std::unique_ptr<CompilerState> st_ = std::make_unique<CompilerState>();
    TempFolder folder_;
};

// One to three rungs drawn by the shared generators, each coil on a relay of the range the
// contacts read, so that a later diagram reads what an earlier one wrote. False when the
// compiler refused the drawing.
bool CompileRandomDiagram(diagram::Diagram& d, CompilerState& st, std::mt19937& rng,
                          const std::string& name) {
    diagram::NewDiagram(d);
    const int rungs = 1 + rng() % 3;
    for (int i = 0, top = 0; i < rungs; ++i, top += 10) {
        int coil_row = top;
        if (rng() % 3 == 0) {
            RandomWiring wiring(rng, top);
            coil_row = wiring.Draw(d);
        } else if (!DrawTree(d, rng, top)) {
            return false;
        }
        PlaceCoil(d, coil_row, rng() % 4 == 0);
        diagram::SetOperand(d.grid, 12, coil_row, IndexToRelayText(1 + rng() % 63));
    }
    MarkRails(d);
    CompileResult result = CompileDiagram(d, CompileRequest{name, false, kConnError}, st);
    CloseCompileFiles(st, result);
    return result.ok();
}

TEST_F(MergeProperty, AMergedProgramRunsAsItsDiagramsOneAfterTheOtherInOneScan) {
    std::mt19937 rng(4242);
    auto merged = std::make_unique<plc::SimState>();
    auto parts = std::make_unique<plc::SimState>();
    std::vector<uint8_t> work(43206), text(65520);
    for (int trial = 0; trial < 150; ++trial) {
        SCOPED_TRACE(trial);
        std::vector<std::string> names;
        std::vector<std::vector<uint8_t>> codes;
        const int count = 2 + rng() % 11;
        while (static_cast<int>(names.size()) < count) {
            const std::string name = "P" + std::to_string(names.size());
            if (!CompileRandomDiagram(*d_, *st_, rng, name)) continue;
            names.push_back(name);
            codes.push_back(ReadFileBytes(name + ".cod"));
        }
        MergeRequest req{names, false, int64_t{1} << 40, work, text};
        const MergeResult result = MergePrograms(req);
        ASSERT_TRUE(result.ok()) << MergeMessage(result);
        const std::vector<uint8_t> program = ReadFileBytes(kMergedCodeName);

        plc::ClearSimState(*merged);
        for (auto& bit : merged->relay_image) bit = rng() % 2;
        *parts = *merged;
        plc::LoadProgram(*merged, program);
        for (int scan = 0; scan < 3; ++scan) {
            plc::RunScan(*merged);
            for (const std::vector<uint8_t>& code : codes) {
                plc::LoadProgram(*parts, code);
                plc::RunScan(*parts);
            }
            ASSERT_EQ(merged->relay_image, parts->relay_image) << "scan " << scan;
            ASSERT_EQ(merged->scan_result, parts->scan_result);
            // The inputs change between scans, alike for both.
            for (int i = 0; i < 8; ++i) {
                const int bit = 1 + rng() % 63;
                merged->relay_image[bit] = parts->relay_image[bit] = rng() % 2;
            }
        }
    }
}

}  // namespace
}  // namespace compiler_test
