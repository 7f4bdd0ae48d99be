// plcemu: a virtual PLC on a pseudo-terminal. It prints "ready PATH" once the line can be
// opened, answers the workbench there, and takes console commands on its standard input.
#include <sys/signalfd.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "plcemu/console_commands.h"
#include "plcemu/plc_state_file.h"
#include "plcemu/plcemu_options.h"
#include "plcemu/pty_port.h"
#include "plcemu/pty_runner.h"
#include "plcemu/script_lines.h"
#include "plcemu/wire_watch.h"

namespace {

// SIGINT and SIGTERM as a descriptor the runner waits on, so they end the run cleanly.
int QuitSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    // Blocked signals stay pending for signalfd to read instead of ending the process. Threads
    // inherit the mask, so this must come before the script's thread is started.
    if (sigprocmask(SIG_BLOCK, &set, nullptr) != 0) return -1;
    return signalfd(-1, &set, SFD_CLOEXEC);
}

struct Closer {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};

// Returns 2 when the state or trace file cannot be used, 1 when the terminal, its link or the
// script's pipe cannot be made, and 0 after a run. The hooks hold references to locals here, so
// those must outlive the runner.
int Run(const plcemu::CommandLine& cl) {
    using namespace plcemu;
    VirtualPlc plc(cl.plc);
    if (!cl.state_path.empty()) {
        if (const std::string why = LoadPlcState(cl.state_path, plc.memory()); !why.empty()) {
            std::fprintf(stderr, "plcemu: %s\n", why.c_str());
            return 2;
        }
    }
    // Done after the state is loaded, so that the inputs asked for on the command line are
    // switched on in the loaded memory.
    for (uint16_t r : cl.inputs_on) SwitchInput(plc.memory(), r, true);

    std::unique_ptr<std::FILE, Closer> trace_file;
    if (!cl.trace_path.empty()) {
        trace_file.reset(std::fopen(cl.trace_path.c_str(), "w"));
        if (!trace_file) {
            std::fprintf(stderr, "plcemu: cannot write the trace file %s\n", cl.trace_path.c_str());
            return 2;
        }
    }
    PtyPort port;
    if (std::string why = port.open(cl.plc.initial_rate); !why.empty()) {
        std::fprintf(stderr, "plcemu: %s\n", why.c_str());
        return 1;
    }
    if (!cl.link_path.empty()) {
        if (std::string why = port.make_link(cl.link_path); !why.empty()) {
            std::fprintf(stderr, "plcemu: %s\n", why.c_str());
            return 1;
        }
    }
    const int quit_fd = QuitSignals();
    // Started in the background, it reads no console instead of being stopped for reading one.
    std::signal(SIGTTIN, SIG_IGN);

    // Without a trace path this holds a null file, so each use of trace is guarded by trace_file.
    TraceLog trace(trace_file.get());
    WireStats stats(cl.stats ? stdout : nullptr);
    uint32_t saved_writes = plc.session().programs_written();
    // A failed save is reported but does not end the run; without a state path there is nothing to
    // do.
    auto save = [&] {
        if (cl.state_path.empty()) return;
        if (const std::string why = SavePlcState(cl.state_path, plc.memory()); !why.empty()) {
            std::fprintf(stderr, "plcemu: %s\n", why.c_str());
        }
    };
    RunnerHooks hooks;
    hooks.byte_in = [&](uint8_t b, uint64_t t, uint32_t rate) {
        if (trace_file) trace.byte_in(b, t);
        stats.byte_in(b, t, rate);
    };
    hooks.byte_out = [&](uint8_t b, uint64_t t) {
        if (trace_file) trace.byte_out(b, t);
        stats.byte_out(b, t);
    };
    hooks.after_step = [&] {
        // This runs after each step, so the state is written only when the count of programs
        // written has moved.
        if (plc.session().programs_written() != saved_writes) {
            // Noted before saving, so a save that fails is not tried again at every step but at
            // the next program written or at the end.
            saved_writes = plc.session().programs_written();
            save();
        }
    };
    hooks.command = [&](const std::string& line) {
        const ConsoleReply reply = RunConsoleCommand(plc.memory(), line);
        if (!reply.text.empty()) {
            std::fprintf(reply.error ? stderr : stdout, "%s\n", reply.text.c_str());
            // Output to a pipe or file is buffered in blocks; without the flush a program driving
            // the console would wait for its reply.
            std::fflush(reply.error ? stderr : stdout);
        }
        return reply.quit;
    };

    // A script takes the console's place; its times count from the line below.
    ScriptFeeder script;
    int command_fd = STDIN_FILENO;
    if (!cl.script_path.empty()) {
        // A write to a pipe without a reader then returns an error, which ends the feeder's loop,
        // instead of killing the process.
        std::signal(SIGPIPE, SIG_IGN);
        std::string why;
        command_fd = script.start(cl.script_path, why);
        if (command_fd < 0) {
            std::fprintf(stderr, "plcemu: %s\n", why.c_str());
            return 1;
        }
    }
    // Printed only once the terminal and any link exist, and flushed at once, because a program
    // may wait for this line before it opens the path.
    std::printf("ready %s\n",
                cl.link_path.empty() ? port.slave_name().c_str() : cl.link_path.c_str());
    std::fflush(stdout);
    PtyRunner runner(plc, port, hooks);
    runner.run(command_fd, quit_fd);
    // Writes out a line that never got its end, while the trace file is still open.
    if (trace_file) trace.flush_partial();
    stats.finish();
    // Saves whatever the count says, so changes made without a program being written, such as
    // those of console commands, are kept too.
    save();
    if (quit_fd >= 0) ::close(quit_fd);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const plcemu::CommandLineParse parsed = plcemu::ParseCommandLine(args);
    // Errors go to stderr with status 2, while help that was asked for goes to stdout with status
    // 0. Help wins when both help and version are given.
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "plcemu: %s\n%s", parsed.error.c_str(), plcemu::UsageText().c_str());
        return 2;
    }
    if (parsed.line.help) {
        std::fputs(plcemu::UsageText().c_str(), stdout);
        return 0;
    }
    if (parsed.line.version) {
        std::printf("plcemu %s\n", PLCDESK_VERSION);
        return 0;
    }
    return Run(parsed.line);
}
