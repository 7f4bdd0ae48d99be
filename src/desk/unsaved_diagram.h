// A diagram changed since its last save is never lost when the program ends, whatever ends it
// (Ctrl+Q, a closed window, a fatal error, SIGTERM or SIGHUP): its file goes into the user's
// state folder, out of the current directory so that the table of diagram files stays as it
// was, and a line on stderr says where. Each end has a folder of its own there, named after the
// time, holding NAME.sav under a name the diagram table takes: started in that folder, the
// program lists the diagram and loads it (F8).
#pragma once
#include <ctime>
#include <string>

#include "diagram/ladder_grid.h"

namespace desk {

// $XDG_STATE_HOME/plcdesk/unsaved when that is an absolute path, else
// $HOME/.local/state/plcdesk/unsaved; empty when neither is known.
std::string UnsavedFolder(const std::string& xdg_state_home, const std::string& home);
// The same for this process's environment.
std::string UnsavedFolderHere();

// YYYYMMDD-HHMMSS at local time t: the folder of one end.
std::string UnsavedStamp(std::time_t t);

// The name the diagram table takes for a diagram name: trailing blanks dropped, upper case,
// what a DOS name cannot hold made '_', cut to 8; NONAME## when nothing is left.
std::string TableName(const std::string& diagram_name);

// When d is modified and not empty: its file NAME.sav in a new folder UnsavedStamp(now) (with
// -2, -3, ... when an end of the same second has that one) of the environment's unsaved
// folder, and the line on stderr. The path written, or empty when there was nothing to keep
// or it could not be kept (then stderr says why).
std::string KeepUnsavedDiagram(diagram::Diagram& d);

}  // namespace desk
