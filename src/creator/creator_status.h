// The result of every step of the diagram creator, and the texts the panel shows for them.
#pragma once
#include <cstdint>
#include <string>

namespace creator {

using CreatorStatus = uint8_t;

namespace status {
constexpr CreatorStatus kOk = 0x00;
constexpr CreatorStatus kTooManyDiagrams = 0x01;
constexpr CreatorStatus kNoCodeFile = 0x02;
constexpr CreatorStatus kBadSize = 0x03;
constexpr CreatorStatus kNoDiskSpace = 0x04;
constexpr CreatorStatus kReadError = 0x05;
constexpr CreatorStatus kEndMissing = 0x06;
constexpr CreatorStatus kListingWriteError = 0x07;
constexpr CreatorStatus kDiagramWriteError = 0x08;
constexpr CreatorStatus kEndBeforeFileEnd = 0x09;
// Malformed programs, 0Ah..1Fh.
constexpr CreatorStatus kBadPreset = 0x0A;
constexpr CreatorStatus kBadHoldingRelay = 0x0B;
constexpr CreatorStatus kBadOperand = 0x0C;
constexpr CreatorStatus kBadOutput = 0x0D;
constexpr CreatorStatus kBadOutputOperand = 0x0E;
constexpr CreatorStatus kNoLoad = 0x0F;
constexpr CreatorStatus kBadBranchCount = 0x10;
constexpr CreatorStatus kNeedsSingleOutput = 0x11;
constexpr CreatorStatus kNeedsTwoInputOutput = 0x12;
constexpr CreatorStatus kNoSecondNetwork = 0x13;
constexpr CreatorStatus kNoContactBeforeBranch = 0x14;
constexpr CreatorStatus kBadOpcode = 0x15;
constexpr CreatorStatus kNoOutputLine = 0x17;
constexpr CreatorStatus kBufferFull = 0x18;
constexpr CreatorStatus kEndInsideBlock = 0x1F;
constexpr CreatorStatus kCancelled = 0x7D;
}  // namespace status

constexpr bool IsProgramError(CreatorStatus s) { return s >= 0x0A && s <= 0x1F; }

inline constexpr char kPanelTitle[] = "LADER DIJAGRAM KREATOR";
inline constexpr char kNamePrompt[] = "Unesite ime fajla, bez ekstenzije:";
inline constexpr char kWorking[] = "obrada podataka u toku...";
inline constexpr char kOkMessage[] = "OK.";
inline constexpr char kMultipleListingBase[] = "multipl#";

// The status line's message; empty for kCancelled.
std::string StatusMessage(CreatorStatus s);
// The two explanation lines of status 9.
std::string EndBeforeFileEndLine(int line, int diagrams_begun);
// "NAPOMENA: ..." after a failed run that wrote `written` diagrams (1 or more).
std::string WrittenNote(int written);
// A count as the panel shows it: one leading blank below 10.
std::string PaddedCount(int n);
// "ZAPIS " + file + " FAJLA U TOKU...".
std::string WritingMessage(const std::string& file_name);

}  // namespace creator
