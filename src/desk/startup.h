// The start of plcdesk, in its order: the machine checks, the memory check, the companion
// files, the command line, the text slide and the splash program on an ordinary start, the
// start directory, the settings, an empty diagram, graphics, the table of diagram files, and
// then the title screen and the main menu, or the editor, or the menu at once ("/FAST").
#pragma once
#include <string>
#include <vector>

#include "desk/desk.h"

namespace desk {

// The largest free heap block the program needs, checked before any allocation.
constexpr size_t kMemoryNeeded = 217746;

// Never returns: the program ends through FatalExit from wherever it is.
[[noreturn]] void RunStartup(Desk& desk, const std::vector<std::string>& args);

// The current directory with a separator at its end.
std::string CurrentDirWithSeparator(pc::DosSystem& dos);

}  // namespace desk
