// The PLC commands of the communication column: a compressed program into the PLC, the PLC's
// program back into a code file, and stop and resume of the program running in the PLC. Each is
// one transaction on a line set up with InitPort, and ends with a LinkResult.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "link/link_result.h"
#include "link/program_codec.h"
#include "link/serial_port.h"
#include "plc/instruction_set.h"

namespace plclink {

inline constexpr size_t kProgramBlockBytes = 126;
inline constexpr size_t kPresetBlockBytes = 64;

// Sends the PLC words (high byte first, as CompressCode made them) and the preset table.
LinkResult DownloadProgram(SerialLink& line, std::span<const uint8_t> words,
                           const PresetTable& presets);

struct UploadedProgram {
    LinkResult result = LinkResult::kSuccess;
    std::vector<uint8_t> words;             // the program lines' data, END's word last
    PresetTable presets{};                  // each preset high byte first, as the PLC returns it
    std::vector<plc::Instruction> records;  // decoded, END last; empty on failure
};

// Fetches the program and its presets and decodes them, all in memory; no release is sent, so
// the caller ends the transaction once the records are stored.
UploadedProgram FetchProgram(SerialLink& line);

// The records as a code file, written whole under the pending name and put in place in one
// replace: an existing file stays as it was unless the new one is complete. false on a disk
// error (nothing is left behind then).
bool WriteCodeFile(const std::string& dos_name, std::span<const plc::Instruction> records);

// FetchProgram, WriteCodeFile, the release. On any failure the file named is untouched.
LinkResult UploadProgram(SerialLink& line, const std::string& dos_name);

// kStop stops the PLC's program, kResume resumes it.
LinkResult RunStopCommand(SerialLink& line, PlcCommand command);

// What a download makes of a code file before reading it: there, whole records and at least
// one, at most kMaxCodeFileBytes.
enum class CodeFileCheck : uint8_t { kFits, kMissing, kBadFormat, kTooLong };
CodeFileCheck CheckCodeFileSize(uint32_t size);
// The message of a refused code file (7-bit set); empty for kFits.
std::string_view CodeFileCheckMessage(CodeFileCheck check);

// The code file's name for what the user typed: trailing blanks off, at most 8 characters,
// ".cod".
std::string CodeFileName(std::string_view typed);

}  // namespace plclink
