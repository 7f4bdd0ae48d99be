// Scans per second of the engine on a program of a few thousand instructions, beside a plain
// loop that only walks the same records and reads their bits: the gap is what interpreting
// the instructions costs.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "compiler/code_file.h"
#include "compiler/relay_address.h"
#include "sim/scan_engine.h"

namespace {

using compiler::Instruction;

Instruction BitInstr(uint8_t op, int index) { return {op, compiler::BitOperand(index)}; }

// Blocks as the compiler writes them: series and parallel contacts with a sub-expression
// joined by AND LD or OR LD, a coil, and every eighth block a timer, counter or holding relay.
std::vector<Instruction> SampleProgram(int blocks) {
    using namespace compiler;
    std::vector<Instruction> p;
    for (int b = 0; b < blocks; ++b) {
        const int in = (b * 7) % 0x400;
        p.push_back(BitInstr(OpLd, in));
        p.push_back(BitInstr(OpAndNot, in + 1));
        p.push_back(BitInstr(OpOr, in + 2));
        p.push_back(BitInstr(OpLdNot, in + 3));
        p.push_back(BitInstr(OpOr, in + 4));
        p.push_back({b % 2 ? OpAndLd : OpOrLd, 0});
        const int unit = (b / 8) % kNumberedUnits;
        switch (b % 8) {
            case 3:
                p.push_back({static_cast<uint8_t>(OpTim + unit), 50});
                break;
            case 5:
                p.push_back(BitInstr(OpLd, in + 5));
                p.push_back({static_cast<uint8_t>(OpCnt + unit), 20});
                break;
            case 7:
                p.push_back(BitInstr(OpLd, in + 6));
                p.push_back({OpHr, static_cast<uint16_t>(unit)});
                break;
            default:
                p.push_back(BitInstr(b % 3 ? OpOut : OpOutNot, 0x400 + b % 0x100));
                break;
        }
    }
    p.push_back({OpEnd, 0});
    return p;
}

std::unique_ptr<sim::SimState> LoadedSample() {
    const std::vector<Instruction> program = SampleProgram(450);
    std::vector<uint8_t> code(program.size() * compiler::kRecordSize);
    for (size_t i = 0; i < program.size(); ++i) {
        compiler::EncodeRecord(program[i], &code[i * compiler::kRecordSize]);
    }
    auto s = std::make_unique<sim::SimState>();
    sim::LoadProgram(*s, code);
    for (int i = 0; i < compiler::kRelayCount; i += 3) s->relay_image[i] = 1;
    return s;
}

void BM_RunScan(benchmark::State& state) {
    auto s = LoadedSample();
    for (auto _ : state) {
        sim::RunScan(*s);
        benchmark::DoNotOptimize(s->relay_image.data());
    }
    state.counters["instructions"] = s->program_length;
    state.counters["scans/s"] = benchmark::Counter(state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RunScan)->Unit(benchmark::kMicrosecond);

void BM_ReferenceRecordWalk(benchmark::State& state) {
    auto s = LoadedSample();
    for (auto _ : state) {
        uint8_t acc = 0;
        for (int at = 0; at < s->program_length; ++at) {
            const Instruction ins = s->program[at];
            if (ins.opcode == compiler::OpEnd) break;
            const int index = compiler::IndexOfOperand(ins.operand);
            acc ^= index < sim::kImageSize ? s->relay_image[index] : ins.opcode;
        }
        benchmark::DoNotOptimize(acc);
    }
    state.counters["instructions"] = s->program_length;
    state.counters["scans/s"] = benchmark::Counter(state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReferenceRecordWalk)->Unit(benchmark::kMicrosecond);

}  // namespace
