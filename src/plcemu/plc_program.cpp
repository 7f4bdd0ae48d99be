/*
 * Translates the PLC's program words into records the scan engine can load. ToEngineCode passes
 * each word to ToInstruction, which maps relay operands through EngineIndexOfRelay and takes timer
 * and counter presets from the table. A word without a translation makes the whole result empty,
 * so a program is never half converted.
 */
#include "plcemu/plc_program.h"

#include "compiler/code_file.h"
#include "plc/relay_address.h"

namespace plcemu {

namespace {

bool IsRelayOpcode(uint8_t op) { return (op >= 1 && op <= 4) || (op >= 8 && op <= 11); }

}  // namespace

std::optional<int> EngineIndexOfRelay(uint16_t plc_relay) {
    const int n = plc_relay & 0xFF;
    if (plc_relay < kPlcRelays) return plc_relay;
    // Counter relay 405h maps to unit 5, while 440h has n = 64 and is refused.
    if (n >= kUnits) return std::nullopt;
    switch (plc_relay & 0xF00) {
        case kPlcCounterRelays:
            return plc::kCounterBitBase + n;
        case kPlcTimerRelays:
            return plc::kTimerBitBase + n;
        case kPlcHoldingRelays:
            return plc::kHoldingRelayBase + n;
        default:
            return std::nullopt;
    }
}

int EepromBytes(uint16_t word) {
    const uint8_t op = OpcodeOf(word);
    if (IsRelayOpcode(op) || op == kPlcHr) return 2;
    if (op == kPlcEnd || op == kPlcAndLd || op == kPlcOrLd) return 1;
    if (op == kPlcTim || op == kPlcCnt) return 5;
    return 0;
}

std::optional<plc::Instruction> ToInstruction(uint16_t word, const Presets& presets) {
    const uint8_t op = OpcodeOf(word);
    const uint16_t operand = OperandOf(word);
    // Relay opcodes pass to the engine unchanged; only their operand is translated.
    if (IsRelayOpcode(op)) {
        const auto index = EngineIndexOfRelay(operand);
        if (!index) return std::nullopt;
        return plc::Instruction{op, plc::BitOperand(*index)};
    }
    switch (op) {
        case kPlcEnd:
            return plc::Instruction{plc::OpEnd, 0};
        case kPlcAndLd:
            return plc::Instruction{plc::OpAndLd, 0};
        case kPlcOrLd:
            return plc::Instruction{plc::OpOrLd, 0};
        default:
            break;
    }
    // This check guards the preset lookups below. END, AND LD and OR LD are handled before it
    // because their operand is ignored.
    if (operand >= kUnits) return std::nullopt;
    switch (op) {
        case kPlcHr:
            return plc::Instruction{plc::OpHr, operand};
        case kPlcTim:
            // The unit moves into the opcode and the preset becomes the operand: word 6005h gives
            // OpTim + 5 with timers[5].
            return plc::Instruction{static_cast<uint8_t>(plc::OpTim + operand),
                                    presets.timers[operand]};
        case kPlcCnt:
            return plc::Instruction{static_cast<uint8_t>(plc::OpCnt + operand),
                                    presets.counters[operand]};
        default:
            return std::nullopt;
    }
}

std::vector<uint8_t> ToEngineCode(std::span<const uint16_t> words, const Presets& presets) {
    std::vector<uint8_t> code;
    for (uint16_t word : words) {
        const auto ins = ToInstruction(word, presets);
        if (!ins) return {};
        uint8_t record[plc::kRecordSize];
        plc::EncodeRecord(*ins, record);
        code.insert(code.end(), record, record + plc::kRecordSize);
        // Words after the first END are not examined, so one that cannot run does no harm there.
        if (ins->opcode == plc::OpEnd) return code;
    }
    return {};
}

}  // namespace plcemu
