// The PLC's form of a program and back: code-file records compressed into 16-bit PLC words
// (high byte first) and a table of timer and counter presets for a download, and the words and
// table an upload brings back turned into code-file records again. Pure: bytes in, bytes out.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "link/link_result.h"
#include "plc/instruction_set.h"

namespace plclink {

constexpr int kMaxCodeFileBytes = 4096;
constexpr int kEepromLimit = 2047;       // bytes of the program in the PLC's EEPROM
constexpr int kMaxUploadRecords = 1024;  // records an upload may rebuild
constexpr int kPresetTableSize = 256;    // timers 0..63 at 2n, counters at 128 + 2n

using PresetTable = std::array<uint8_t, kPresetTableSize>;

struct Compressed {
    LinkResult result = LinkResult::kSuccess;
    std::vector<uint8_t> words;  // the PLC words, high byte first, END's included
    PresetTable presets{};       // each preset low byte first, as a download sends it
    int eeprom_bytes = 0;        // the program's size in the EEPROM, as far as it was counted
};

// The records of a code file (its whole contents, at most kMaxCodeFileBytes) up to and
// including END. Refuses with kUnknownCode an undefined opcode and an operand the PLC cannot
// hold (a relay outside 0000..1777, the holding relays, timer and counter relays; a
// holding-relay number above 63), and with kDoesNotFit a program of more than kEepromLimit
// EEPROM bytes or one without END.
Compressed CompressCode(std::span<const uint8_t> code);

// The code-file operand of a PLC relay operand, or nothing for a number outside the PLC's
// relays (000h..3FFh, counters 400h..43Fh, timers 500h..53Fh, holding relays 600h..63Fh).
std::optional<uint16_t> CodeOperandOfPlcRelay(uint16_t plc_operand);

struct Decoded {
    LinkResult result = LinkResult::kSuccess;
    std::vector<plc::Instruction> records;  // up to and including END on success
};

// The words an upload received (high byte first) and its preset table (each preset high byte
// first, as the PLC returns it) as code-file records, up to the END word. Never reads past
// words: no END among them is kInvalidInstruction, as is an operand outside the PLC's ranges or
// an opcode the PLC does not have; more than kMaxUploadRecords records is kTooLarge.
Decoded DecodeUpload(std::span<const uint8_t> words, const PresetTable& presets);

}  // namespace plclink
