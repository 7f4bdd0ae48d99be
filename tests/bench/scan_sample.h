// The program the scan engine is measured on: blocks as the compiler writes them, series and
// parallel contacts with a sub-expression joined by AND LD or OR LD, a coil, and every eighth
// block a timer, counter or holding relay. Header-only: the benchmarks and the instruction
// count share it.
#pragma once
#include <memory>
#include <vector>

#include "compiler/code_file.h"
#include "plc/relay_address.h"
#include "plc/scan_engine.h"

namespace bench {

using plc::Instruction;

inline Instruction BitInstr(uint8_t op, int index) { return {op, plc::BitOperand(index)}; }

inline std::vector<Instruction> SampleProgram(int blocks) {
    using namespace compiler;
    using namespace plc;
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

inline std::unique_ptr<plc::SimState> LoadedSample() {
    const std::vector<Instruction> program = SampleProgram(450);
    std::vector<uint8_t> code(program.size() * plc::kRecordSize);
    for (size_t i = 0; i < program.size(); ++i) {
        plc::EncodeRecord(program[i], &code[i * plc::kRecordSize]);
    }
    auto s = std::make_unique<plc::SimState>();
    plc::LoadProgram(*s, code);
    for (int i = 0; i < plc::kRelayCount; i += 3) s->relay_image[i] = 1;
    return s;
}

}  // namespace bench
