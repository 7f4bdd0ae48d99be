// Any bytes as a code file, run for a few scans: the engine must stay inside its state, keep
// every bit 0 or 1, never touch the loaded program and keep the bit stack inside its area.
// The first byte gives the number of scans, the second the starting states of relays 0..7.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "compiler/code_file.h"
#include "plc/scan_engine.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

int ExpectedLength(std::span<const uint8_t> code) {
    int n = 0;
    for (size_t at = 0; at + plc::kRecordSize <= code.size() && n < plc::kProgramCapacity;
         at += plc::kRecordSize) {
        ++n;
        if (code[at] == plc::OpEnd) break;
    }
    return n;
}

void CheckState(const plc::SimState& s, std::span<const uint8_t> code) {
    for (uint8_t bit : s.relay_image) Check(bit <= 1);
    for (uint8_t input : s.counter_last_input) Check(input <= 1);
    Check(s.scan_result <= 1);
    Check(s.stack_pos >= 0 && s.stack_pos <= plc::kBitStackSize);
    for (int i = 0; i < s.program_length; ++i) {
        Check(s.program[i] == plc::DecodeRecord(&code[i * plc::kRecordSize]));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int scans = 1 + (data[0] & 7);
    const std::span<const uint8_t> code(data + 2, size - 2);
    auto s = std::make_unique<plc::SimState>();
    for (int relay = 0; relay < 8; ++relay) s->relay_image[relay] = (data[1] >> relay) & 1;
    Check(plc::LoadProgram(*s, code) == ExpectedLength(code));
    for (int scan = 0; scan < scans; ++scan) {
        plc::RunScan(*s);
        CheckState(*s, code);
        s->relay_image[scan & 7] ^= 1;  // the inputs change between scans
    }
    Check(s->pass_count == static_cast<uint32_t>(scans));
    return 0;
}
