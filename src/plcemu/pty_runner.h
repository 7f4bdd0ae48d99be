// Runs the virtual PLC on a pseudo-terminal in real time. A pty moves bytes at once whatever
// its rate says, so the runner paces both directions to the rate the workbench set: a byte
// reaches the PLC no earlier than one character time after the one before it, and answers go
// out on the absolute deadlines the PLC gives them, so late wake-ups never add up.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "plcemu/pty_port.h"
#include "plcemu/virtual_plc.h"

namespace plcemu {

struct RunnerHooks {
    // Each byte as it reaches the PLC and as it is handed to the workbench, in program time.
    std::function<void(uint8_t, uint64_t, uint32_t rate)> byte_in;
    std::function<void(uint8_t, uint64_t)> byte_out;
    // After each scan round and received line, e.g. to save a changed state.
    std::function<void()> after_step;
    // A console command line; returns true to quit.
    std::function<bool(const std::string&)> command;
};

class PtyRunner {
public:
    PtyRunner(VirtualPlc& plc, PtyPort& port, RunnerHooks hooks);
    // Runs until quit_fd becomes readable or a command asks to quit. command_fd (-1: none) is
    // read line by line; its end is no reason to stop.
    void run(int command_fd, int quit_fd);
    // Program time: microseconds since the runner was made.
    uint64_t now_us() const;

private:
    enum class CommandInput { More, Quit, Closed };
    CommandInput read_commands(int fd);
    void read_line_bytes(uint64_t now);
    void deliver_due(uint64_t now);
    void send_due(uint64_t now);
    uint64_t next_deadline() const;

    VirtualPlc& plc_;
    PtyPort& port_;
    RunnerHooks hooks_;
    uint64_t start_ns_;
    std::deque<TimedByte> incoming_;
    uint64_t last_in_us_ = 0;  // when the last byte read reaches the PLC
    uint64_t burst_start_us_ = 0;
    uint64_t burst_bytes_ = 0;
    uint32_t burst_rate_ = 0;
    std::string command_buffer_;
};

}  // namespace plcemu
