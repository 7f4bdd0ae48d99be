#include "host/termination_signals.h"

#include <signal.h>

#include <csignal>

namespace host {

namespace {

// A signal handler can reach nothing but a flag of the process itself.
volatile std::sig_atomic_t g_termination = 0;

void OnTermination(int) { g_termination = 1; }

}  // namespace

void InstallTerminationSignals() {
    struct sigaction sa {};
    sa.sa_handler = OnTermination;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND | SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
}

bool TerminationRequested() { return g_termination != 0; }

}  // namespace host
