// The one way plcdesk ends: FatalExit, for every fatal condition and for a normal quit (an
// empty message). Back to text mode and the start directory, the message on the text screen
// and the standard output with the siren, the temporary image file removed; exit code 0 for a
// normal quit, 1 for an end on a message.
#pragma once
#include <string>

#include "desk/desk.h"
#include "platform/dos_file.h"

namespace desk {

// Where the link commands park the work buffer while a transfer runs.
inline constexpr char kTempImageFileName[] = "temp img. f#";

inline constexpr int kOrdinaryEnd = 0, kErrorEnd = 1;

// Never returns: ends by throwing pc::ProgramEnd (kOrdinaryEnd, or kErrorEnd with a message).
[[noreturn]] void FatalExit(Desk& desk, const std::string& message);

// After a file operation of the simple file layer: a failed one ends the program with
// pc::kDiskErrorFatalText.
void CheckIO(Desk& desk, pc::DosFile& file);
[[noreturn]] void DiskErrorFatal(Desk& desk);

// Removes the temporary image file from the current directory; a missing file is no error. A
// file variable of its own, since a fatal end may come while WorkFile is open.
void DeleteTempImageFile();

// The directory to change back to: a root keeps its separator (C:\ or /), any other directory
// loses the trailing one.
std::string StartDirForChangeDir(const std::string& start_dir);

}  // namespace desk
