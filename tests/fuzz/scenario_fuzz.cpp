// Any text as the scenario file of plctool sim, run on a small program through the command
// itself: it must end (scan numbers are bounded), exit 0, 1 or 2 with a message for 2, and report
// every failed expectation on a line of its own.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "compiler/code_file.h"
#include "fuzz/fuzz_folder.h"
#include "plc/instruction_set.h"
#include "plc/scan_scenario.h"
#include "sim_command.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

// LD 0001, OUT 0100, END.
void WriteProgram(const std::string& path) {
    const plc::Instruction program[] = {{plc::OpLd, 1}, {plc::OpOut, 0x40}, {plc::OpEnd, 0}};
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const plc::Instruction& ins : program) {
        uint8_t record[plc::kRecordSize];
        plc::EncodeRecord(ins, record);
        out.write(reinterpret_cast<const char*>(record), plc::kRecordSize);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string program = fuzz::ScratchPath("PROG.cod");
    static const std::string scenario = fuzz::ScratchPath("steps.txt");
    static const bool written = (WriteProgram(program), true);
    (void)written;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::ofstream(scenario, std::ios::binary | std::ios::trunc) << text;

    const plc::ScenarioParse parse = plc::ParseScenario(text);
    const bool short_run = parse.ok() && parse.scenario.LastScan() <= 64;
    std::vector<std::string> args = {program, "--scenario", scenario};
    if (!short_run) args.insert(args.end(), {"--scans", "64"});
    std::ostringstream out, err;
    const int status = plctool::SimCommand(args, "lo{e veze", out, err);
    Check(status >= 0 && status <= 2);
    Check((status == 2) == !err.str().empty());
    Check(status != 2 || !parse.ok() || !short_run);
    if (status == 2) return 0;
    int failed = 0;
    for (const plc::ScenarioStep& step : parse.scenario.steps) {
        Check(step.scan >= 1 && step.scan <= plc::kMaxScans);
        failed += step.kind == plc::StepKind::Expect;
    }
    size_t lines = 0;
    for (char c : out.str()) lines += c == '\n';
    Check(lines >= 1 && lines <= size_t(failed) + 1);
    Check((status == 1) == (lines > 1));
    return 0;
}
