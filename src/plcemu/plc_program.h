// The PLC's program as its EEPROM holds it: 16-bit words, opcode in bits 15..12 and operand in
// bits 11..0, with the timer and counter presets in a table of their own; and the PLC's relay
// numbering (relays 000h..3FFh, counter relays 400h.., timer relays 500h.., holding relays
// 600h..) against the bit indices of the scan engine.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "plc/instruction_set.h"

namespace plcemu {

constexpr int kPlcRelays = 0x400;  // relays 0..1023 (0000..1777 octal)
constexpr uint16_t kPlcCounterRelays = 0x400;
constexpr uint16_t kPlcTimerRelays = 0x500;
constexpr uint16_t kPlcHoldingRelays = 0x600;
constexpr int kUnits = 64;  // timers, counters, holding relays each

// PLC opcodes (bits 15..12 of a word).
enum PlcOpcode : uint8_t {
    kPlcEnd = 0,
    kPlcTim = 6,
    kPlcHr = 7,
    kPlcAndLd = 12,
    kPlcOrLd = 13,
    kPlcCnt = 14,
};

constexpr uint8_t OpcodeOf(uint16_t word) { return word >> 12; }
constexpr uint16_t OperandOf(uint16_t word) { return word & 0x0FFF; }

// The engine's bit index of a PLC relay number; nothing for a number the PLC does not have.
std::optional<int> EngineIndexOfRelay(uint16_t plc_relay);

// Bytes the word takes in the EEPROM: 2 for relay instructions and HR, 1 for END, AND LD and
// OR LD, 5 for TIM and CNT (the preset is stored with them); 0 for an opcode the PLC lacks.
int EepromBytes(uint16_t word);

struct Presets {
    std::array<uint16_t, kUnits> timers{};
    std::array<uint16_t, kUnits> counters{};
};

// The engine's instruction for one word, presets taken from the table; nothing for a word
// the PLC cannot run (opcode 5 or 15, a relay or unit it does not have).
std::optional<plc::Instruction> ToInstruction(uint16_t word, const Presets& presets);

// The whole program as engine records (the code-file form) up to and including its END; empty
// when any word cannot run or no END is there.
std::vector<uint8_t> ToEngineCode(std::span<const uint16_t> words, const Presets& presets);

// EEPROM capacity of a size class 0..3 (256, 512, 1 K, 2 K bytes).
constexpr int EepromCapacity(int size_class) { return 256 << size_class; }
// A program fits when its EEPROM bytes leave the last byte of the EEPROM free, as the
// workbench's 2047-byte limit for the largest EEPROM has it.
constexpr bool FitsEeprom(int bytes, int size_class) {
    return bytes <= EepromCapacity(size_class) - 1;
}

}  // namespace plcemu
