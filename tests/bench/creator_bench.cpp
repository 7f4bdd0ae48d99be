// The diagram creator end to end on a code file of 14400 bytes (4800 records): the reading,
// the layout of 600 blocks with parallel branches into several diagrams, and the listing.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

#include "compiler/code_file.h"
#include "creator/create_diagrams.h"
#include "platform/dos_system.h"
#include "plc/relay_address.h"
#include "support/temp_dir.h"

namespace {

using namespace compiler;
using namespace plc;

// Stands in for the user, so that the creator runs without waiting for input: status texts are
// dropped, diagram 2 is named B2, and the question about blank rows gets the same answer each
// time.
class NamedDialogs : public creator::CreatorDialogs {
public:
    void ShowStatus(const std::string&) override {}
    std::optional<std::string> NextDiagramName(int n) override { return "B" + std::to_string(n); }
    creator::BlankRowsAnswer AskBlankRows(int, int, int) override { return {3, false}; }
};

// Builds 599 blocks of 8 instructions and a last one of 8 that ends in OpEnd: 4792 + 8 = 4800
// records. In each repeated block an OR pair and an AND-NOT pair are joined in parallel by OpOrLd,
// followed by two contacts in series and an output. The outputs repeat after 0x80 blocks, so block
// 128 drives 0x400 again.
std::vector<Instruction> BenchProgram() {
    std::vector<Instruction> p;
    int bit = 1;
    // Hands out the next bit at each call, wrapping at 0x500. The calls stand in braced lists,
    // which C++ evaluates from left to right, so the numbering is the same in every build.
    const auto b = [&] { return BitOperand(bit++ % 0x500); };
    for (int block = 0; block < 599; ++block) {
        p.insert(p.end(), {{OpLd, b()},
                           {OpOr, b()},
                           {OpLd, b()},
                           {OpAndNot, b()},
                           {OpOrLd, 0},
                           {OpAnd, b()},
                           {OpAnd, b()},
                           {OpOut, BitOperand(0x400 + block % 0x80)}});
    }
    p.insert(p.end(), {{OpLd, b()},
                       {OpAnd, b()},
                       {OpAnd, b()},
                       {OpAnd, b()},
                       {OpAnd, b()},
                       {OpAnd, b()},
                       {OpOut, b()},
                       {OpEnd, 0}});
    return p;
}

// Writes the program as B.cod in a temporary working directory before timing starts; the creator
// is then given the bare name B.
void BM_CreateFrom14400ByteCodeFile(benchmark::State& state) {
    plc_test::TempDir dir;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    std::vector<uint8_t> bytes;
    for (const Instruction& ins : BenchProgram()) {
        uint8_t r[kRecordSize];
        EncodeRecord(ins, r);
        bytes.insert(bytes.end(), r, r + kRecordSize);
    }
    // Ties the program to the size in the benchmark's name: 4800 records of 3 bytes. Changing
    // BenchProgram means keeping that total or renaming the benchmark.
    if (bytes.size() != 14400) throw std::logic_error("the program must be 14400 bytes");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the creator opens it.
    std::ofstream("B.cod", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    pc::DosSystem dos;
    auto st = std::make_unique<creator::CreatorState>();
    for (auto _ : state) {
        NamedDialogs dialogs;
        const creator::CreateResult r = creator::CreateDiagrams(dos, "B", dialogs, *st);
        // Fewer than three diagrams counts as a failure too, since the benchmark is meant to time
        // a layout that is split over several.
        if (r.status != creator::status::kOk || r.written.size() < 3) {
            state.SkipWithError("the creator did not write the diagrams");
            break;
        }
    }
    // Leaves the folder before dir is destroyed at the end of the function.
    std::filesystem::current_path(previous);
}
BENCHMARK(BM_CreateFrom14400ByteCodeFile)->Unit(benchmark::kMillisecond);

}  // namespace
