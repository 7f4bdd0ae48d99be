#include "core/editor_entry.h"

#include "core/fatal_exit.h"

namespace core {

// Until the ladder editor joins this build, a run that would enter it ends there, quietly.
void RunEditor(Desk& desk) { FatalExit(desk, ""); }

}  // namespace core
