// What a killed run leaves in the current directory: the pending file of a whole-file write that
// never took its target's place. Start-up removes such files; the targets are whole, old or new.
#pragma once
#include "platform/dos_system.h"

namespace desk {

// Removes every pending file (pc::kPendingPattern) from the current directory; returns how many
// were removed.
int RemoveLeftoverFiles(pc::DosSystem& dos);

}  // namespace desk
