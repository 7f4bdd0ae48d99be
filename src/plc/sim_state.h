// Everything the simulator keeps while it runs a program: the relay image, the loaded program,
// the timer and counter values, the user's initial states, the bit stack and the registers of
// a scan. One SimState is owned by the program object (in the PC program it filled the shared
// work buffer); a test or a batch run simply makes a fresh one.
#pragma once
#include <array>
#include <cstdint>

#include "plc/instruction_set.h"
#include "plc/relay_address.h"

namespace plc {

constexpr int kImageSize = plc::kBitCount;  // 1472 bytes, one per bit index
// Room for the program's records, END included; a 400-row diagram cannot produce more.
constexpr int kProgramCapacity = 9209;
// One entry per push. Only LD and LD NOT push and each runs at most once per scan, so a scan
// of a full program cannot push more entries than this holds.
constexpr int kBitStackSize = 12326;
static_assert(kBitStackSize >= kProgramCapacity);

// A record as the scan runs it, decoded once when the program is loaded: what to do, and the
// bit index, constant or preset it does it with.
enum class ScanOp : uint8_t {
    kEnd,
    kNop,       // undefined opcodes, and writes to bits outside the image
    kLd,        // push, result := bit
    kLdNot,     // push, result := 1 - bit
    kLdConst,   // push, result := arg (a bit outside the image reads as 0)
    kAnd,       // result &= bit
    kAndNot,    // result &= 1 - bit
    kAndConst,  // result &= arg
    kOr,        // result |= bit
    kOrNot,     // result |= 1 - bit
    kOrConst,   // result |= arg
    kOut,       // bit := result
    kOutNot,    // bit := 1 - result
    kAndLd,     // result &= pop
    kOrLd,      // result |= pop
    kHr,        // the latch of bit arg: set by pop, reset by result
    kPop,       // a latch whose bit lies outside the image: only its pop
    kTim,       // timer unit, preset arg
    kCnt,       // counter unit, preset arg
};

struct DecodedRecord {
    ScanOp op = ScanOp::kEnd;
    uint8_t unit = 0;  // timer or counter number
    uint16_t arg = 0;  // bit index, constant or preset
};

// The program area holding no program. A state starts as a copy of these and a clear copies
// them back: made or filled record by record, the 9209 records cost a loop each time.
inline constexpr std::array<plc::Instruction, kProgramCapacity> kNoProgram{};
inline constexpr std::array<DecodedRecord, kProgramCapacity + 1> kNoDecoded{};

struct SimState {
    // --- the work area, in its order ------------------------------------------------------
    std::array<uint8_t, kImageSize> relay_image{};  // RelayImage: 0 or 1 per bit index
    std::array<plc::Instruction, kProgramCapacity> program = kNoProgram;  // SimProgram
    // The same, ready to run, and an END after the last record loaded, so that the scan needs
    // no count of its own.
    std::array<DecodedRecord, kProgramCapacity + 1> decoded = kNoDecoded;
    std::array<uint16_t, plc::kNumberedUnits> timer_values{};
    std::array<uint16_t, plc::kNumberedUnits> counter_values{};
    std::array<uint8_t, plc::kNumberedUnits> counter_last_input{};  // 0 or 1
    std::array<uint8_t, plc::kRelayCount> initial_states{};         // InitialStates
    // BitStack: entries bit_stack[stack_pos .. kBitStackSize-1], growing downward from the end.
    std::array<uint8_t, kBitStackSize> bit_stack{};

    // --- registers ---------------------------------------------------------------------
    int program_length = 0;         // records loaded, the END record included when there was one
    int stack_pos = kBitStackSize;  // empty stack
    // ScanResult: left by the previous scan; the clears below leave it alone, as a register
    // outside the work area.
    uint8_t scan_result = 0;
    uint32_t pass_count = 0;  // PassCount: scans run since the simulation began
};

// Entering the simulator: the whole work area (image, program, values, initial states).
void ClearSimState(SimState& s);
// Leaving a run: the work area except the initial states.
void ClearRunState(SimState& s);
// Starting a run: every relay whose initial state is 1 is switched on; the others keep the
// value they have.
void ApplyInitialStates(SimState& s);

}  // namespace plc
