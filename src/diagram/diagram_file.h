// The diagram file layout (NAME.sav): rows 0..LastUsedRow, then the 5-byte trailer
// '!', CursorCol, CursorRow, ViewTop (little-endian). No header, no separators.
// An element row is, for each column 1..12, the cell code followed by the operand (4 bytes)
// and the text (6 bytes) when the code is one of the six field elements. A comment row is
// FEh and its three 71-byte lines. Pure conversion between bytes and a Diagram; the file
// handling on disk lives in diagram_file_io.h.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "diagram/ladder_grid.h"

namespace diagram {

constexpr uint8_t kTrailerMark = '!';
constexpr uint8_t kEndOfFileMark = 0x1A;  // a DOS end-of-file byte right after the trailer
constexpr int kFieldBytes = kOperandLen + kTextLen;                // 10
constexpr int kCommentRowBytes = 1 + kCommentLines * kCommentLen;  // 214
constexpr int kTrailerBytes = 5;
constexpr int kMaxViewTop = kRows - kViewRows;  // 392
// The longest file that can be valid up to its end: 400 comment rows, the trailer and 1Ah.
// Whatever follows a 1Ah is never looked at, so a loader needs no more than this many bytes.
constexpr size_t kMaxDiagramFileBytes = size_t{kRows} * kCommentRowBytes + kTrailerBytes + 1;

// The bad-file messages: the one shown in the editor and the one of the fatal end when the
// program was started with a diagram name.
inline constexpr char kBadFileMessage[] = "Gre{ka u fajlu!";
inline constexpr char kBadFileFatalMessage[] = "greska u fajlu";

// Why a file was refused (all of them are the same bad file to the user).
enum class DecodeStatus {
    Ok,
    BadCode,           // a byte that is no cell code
    MarkNotInColumn1,  // the trailer mark inside a row
    CommentNotInColumn1,
    NoMarkAfterRow399,  // 400 rows not followed by the trailer mark
    Truncated,          // the file ends inside a row or the trailer
    BadTrailer,         // cursor or view out of range
    BytesAfterTrailer,  // something other than 1Ah follows the trailer
};

// The bytes of the diagram file for d: rows 0..d.edit.last_used_row and the trailer. The
// caller makes LastUsedRow exact first (FindLastUsedRow); a row is a comment row when its
// column-1 code is FEh.
std::vector<uint8_t> EncodeDiagram(const Diagram& d);

// Reads a diagram file's bytes into d. d is emptied first (NewDiagram); on success the grid,
// LastUsedRow, the cursor and the view come from the file, the rail marks and rung numbers
// are rebuilt and Modified is clear; the names are left as NewDiagram sets them (the caller
// knows the file's name). On any other status d is left as NewDiagram leaves it. A file made
// of the trailer alone loads as the empty diagram with LastUsedRow 0.
DecodeStatus DecodeDiagram(std::span<const uint8_t> bytes, Diagram& d);

}  // namespace diagram
