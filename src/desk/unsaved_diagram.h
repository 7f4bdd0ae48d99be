// A diagram changed since its last save is never lost when the program ends, whatever ends it
// (Ctrl+Q, a closed window, a fatal error, SIGTERM or SIGHUP): its file goes into the user's
// state folder, out of the current directory so that the table of diagram files stays as it
// was, and a line on stderr says where.
#pragma once
#include <ctime>
#include <string>

#include "diagram/ladder_grid.h"

namespace desk {

// $XDG_STATE_HOME/plcdesk/unsaved when that is an absolute path, else
// $HOME/.local/state/plcdesk/unsaved; empty when neither is known.
std::string UnsavedFolder(const std::string& xdg_state_home, const std::string& home);

// NAME-YYYYMMDD-HHMMSS.sav for the diagram name (trailing blanks dropped) at local time t.
std::string UnsavedFileName(const std::string& diagram_name, std::time_t t);

// When d is modified and not empty: its file in the folder of the environment, named after it
// with the time now (a free name), and the line on stderr. The path written, or empty when
// there was nothing to keep or it could not be kept (then stderr says why).
std::string KeepUnsavedDiagram(diagram::Diagram& d);

}  // namespace desk
