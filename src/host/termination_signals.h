// SIGTERM and SIGHUP (a session logging out, a system shutting down, a kill) ask the program to
// quit as a closed window does, so that its own quit path runs and keeps what it must. The
// handler only sets a flag; the host looks at it whenever the program looks at the keyboard or
// waits. A second signal of the kind ends the process at once.
#pragma once

namespace host {

void InstallTerminationSignals();
bool TerminationRequested();

}  // namespace host
