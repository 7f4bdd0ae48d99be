/*
 * Translates between code-file records and the PLC's 16-bit words, whose top four bits hold the
 * opcode and low twelve the operand. CompressCode passes records one by one to CompressRecord,
 * which appends a word, stores any preset and adds to the EEPROM size; DecodeUpload takes the
 * words apart again. Both stop at END and refuse a program without one. PlcRelayOf and
 * CodeOperandOfPlcRelay are inverses and must change together, while the byte order of the presets
 * differs by direction.
 */
#include "link/program_codec.h"

#include "plc/code_record.h"

namespace plclink {

namespace {

using plc::Instruction;

constexpr uint16_t kRelayBase = 0x8700;         // code-file operand of relay 0
constexpr uint16_t kHoldingBase = 0x8C00;       // of HR 0
constexpr uint16_t kTimerRelayBase = 0x8C40;    // of timer relay 0
constexpr uint16_t kCounterRelayBase = 0x8C80;  // of counter relay 0
constexpr uint16_t kPlcRelays = 0x400;          // relays 0..1023 (0000..1777)
constexpr uint16_t kPlcCounterRelays = 0x400, kPlcTimerRelays = 0x500, kPlcHolding = 0x600;
constexpr int kUnits = plc::kNumberedUnits;
constexpr int kCounterPresets = 128;  // where the counters' half of the preset table starts

// These opcodes go unchanged into a word's top four bits; DecodeUpload accepts the same two
// ranges.
bool IsRelayOpcode(uint8_t c) { return (c >= 0x01 && c <= 0x04) || (c >= 0x08 && c <= 0x0B); }

// The PLC operand of a code-file relay operand; nothing where the PLC has no such relay.
std::optional<uint16_t> PlcRelayOf(uint16_t w) {
    // Operand 8C07h is holding relay 7 and gives 607h; 8B00h lies in the gap after the plain
    // relays and gives nothing.
    if (w >= kRelayBase && w < kRelayBase + kPlcRelays) return w - kRelayBase;
    if (w >= kHoldingBase && w < kHoldingBase + kUnits) return kPlcHolding + (w - kHoldingBase);
    if (w >= kTimerRelayBase && w < kTimerRelayBase + kUnits) {
        return kPlcTimerRelays + (w - kTimerRelayBase);
    }
    if (w >= kCounterRelayBase && w < kCounterRelayBase + kUnits) {
        return kPlcCounterRelays + (w - kCounterRelayBase);
    }
    return std::nullopt;
}

void PutWord(std::vector<uint8_t>& out, uint16_t word) {
    out.push_back(static_cast<uint8_t>(word >> 8));
    out.push_back(static_cast<uint8_t>(word));
}

// Low byte first: preset 100 is stored as 64h 00h.
void PutPreset(PresetTable& t, int at, uint16_t preset) {
    t[at] = static_cast<uint8_t>(preset);
    t[at + 1] = static_cast<uint8_t>(preset >> 8);
}

// High byte first, the reverse of PutPreset, because this table comes from the PLC: 00h 64h reads
// as 100.
uint16_t GetPreset(const PresetTable& t, int at) {
    return static_cast<uint16_t>(t[at] << 8 | t[at + 1]);
}

// One record as a PLC word with its EEPROM bytes; false for what the PLC cannot hold.
bool CompressRecord(plc::Instruction ins, Compressed& out) {
    const uint8_t c = ins.opcode;
    const uint16_t w = ins.operand;
    if (IsRelayOpcode(c)) {
        const std::optional<uint16_t> plc = PlcRelayOf(w);
        if (!plc) return false;
        out.eeprom_bytes += 2;
        PutWord(out.words, static_cast<uint16_t>(c << 12 | *plc));
    } else if (c == plc::OpHr) {
        if (w >= kUnits) return false;
        out.eeprom_bytes += 2;
        PutWord(out.words, static_cast<uint16_t>(0x7000 | w));
    } else if (c == plc::OpEnd || c == plc::OpAndLd || c == plc::OpOrLd) {
        // One byte in the EEPROM but still two in words, so eeprom_bytes cannot be worked out from
        // the size of words.
        out.eeprom_bytes += 1;
        PutWord(out.words, static_cast<uint16_t>(c << 12));
    } else if (plc::IsTim(c) || plc::IsCnt(c)) {
        const int n = plc::UnitNumber(c);
        const bool counter = plc::IsCnt(c);
        out.eeprom_bytes += 5;
        // The word carries only the unit number, so the preset travels in the table. Counter 3
        // stores its preset at 134 and 135 and gives the word E003h. A second record for the same
        // unit overwrites the first one's preset.
        PutPreset(out.presets, (counter ? kCounterPresets : 0) + 2 * n, w);
        PutWord(out.words, static_cast<uint16_t>((counter ? 0xE000 : 0x6000) | n));
    } else {
        return false;
    }
    return true;
}

}  // namespace

// 507h, timer relay 7, gives 8C47h; a number between the groups, such as 440h, gives nothing.
std::optional<uint16_t> CodeOperandOfPlcRelay(uint16_t o) {
    if (o < kPlcRelays) return kRelayBase + o;
    if (o >= kPlcCounterRelays && o < kPlcCounterRelays + kUnits) {
        return kCounterRelayBase + (o - kPlcCounterRelays);
    }
    if (o >= kPlcTimerRelays && o < kPlcTimerRelays + kUnits) {
        return kTimerRelayBase + (o - kPlcTimerRelays);
    }
    if (o >= kPlcHolding && o < kPlcHolding + kUnits) return kHoldingBase + (o - kPlcHolding);
    return std::nullopt;
}

Compressed CompressCode(std::span<const uint8_t> code) {
    Compressed out;
    // The division drops an incomplete last record. Empty input makes no pass through the loop and
    // ends as kDoesNotFit.
    const size_t records = std::min<size_t>(code.size(), kMaxCodeFileBytes) / plc::kRecordSize;
    for (size_t i = 0; i < records; ++i) {
        const plc::Instruction ins = plc::DecodeRecord(&code[i * plc::kRecordSize]);
        if (!CompressRecord(ins, out)) {
            out.result = LinkResult::kUnknownCode;
            return out;
        }
        // Checked before the return at END, so END's own byte counts too: 2047 bytes pass, 2048 do
        // not.
        if (out.eeprom_bytes > kEepromLimit) {
            out.result = LinkResult::kDoesNotFit;
            return out;
        }
        if (ins.opcode == plc::OpEnd) return out;
    }
    out.result = LinkResult::kDoesNotFit;  // no END within the file
    return out;
}

Decoded DecodeUpload(std::span<const uint8_t> words, const PresetTable& presets) {
    Decoded out;
    // Clears the records already rebuilt, so a refused upload hands out no partial program.
    const auto fail = [&out](LinkResult result) {
        out.result = result;
        out.records.clear();
        return out;
    };
    for (size_t at = 0; at + 1 < words.size(); at += 2) {
        // Tested before the word is examined, so END must be among the first 1024 words; a 1025th
        // is refused whatever it holds.
        if (out.records.size() >= static_cast<size_t>(kMaxUploadRecords)) {
            return fail(LinkResult::kTooLarge);
        }
        const uint16_t word = static_cast<uint16_t>(words[at] << 8 | words[at + 1]);
        const uint8_t p = static_cast<uint8_t>(word >> 12);
        const uint16_t o = word & 0x0FFF;
        if (p == 0) {
            out.records.push_back({plc::OpEnd, 0});
            return out;
        }
        if ((p >= 1 && p <= 4) || (p >= 8 && p <= 11)) {
            const std::optional<uint16_t> w = CodeOperandOfPlcRelay(o);
            if (!w) return fail(LinkResult::kInvalidInstruction);
            out.records.push_back({p, *w});
        } else if (p == 12 || p == 13) {
            out.records.push_back({p, 0});
        } else if (p == 6 || p == 7 || p == 14) {
            // Must come before the narrowing to eight bits, where 100h would turn into unit 0.
            if (o >= kUnits) return fail(LinkResult::kInvalidInstruction);
            const auto n = static_cast<uint8_t>(o);
            if (p == 7) {
                out.records.push_back({plc::OpHr, n});
            } else if (p == 6) {
                out.records.push_back(
                    {static_cast<uint8_t>(plc::OpTim + n), GetPreset(presets, 2 * n)});
            } else {
                out.records.push_back({static_cast<uint8_t>(plc::OpCnt + n),
                                       GetPreset(presets, kCounterPresets + 2 * n)});
            }
        } else {
            return fail(LinkResult::kInvalidInstruction);  // 5 and 15: not the PLC's
        }
    }
    return fail(LinkResult::kInvalidInstruction);  // no END among what was received
}

}  // namespace plclink
