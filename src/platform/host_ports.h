// What the stand-in PC needs from whichever host runs it. The pieces of the PC are handed
// these interfaces; none of them knows which host (window or headless) is behind them.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

class SerialLine;

// One empty look at a UART: what the look costs, and when the transmitter is done. When the
// next byte arrives the line itself tells (SerialLine::next_arrival_us).
struct SerialWait {
    uint64_t until_us;  // program time after the look
    bool starts;        // the first look since a byte came or went
    // When the transmitter will have sent all it holds, while it is busy.
    std::optional<uint64_t> tx_empty_us;
};

// Program time. Real time under the window host; virtual time under the headless host, where it
// moves only through idle_until() and the 1 ms charged for each empty look at the keyboard.
class Clock {
public:
    virtual ~Clock() = default;
    virtual uint64_t now_us() = 0;
    // The program is waiting for t_us (a timer, a delay, the next retrace edge). The window host
    // sleeps while pumping its events; the headless host jumps its virtual time to t_us.
    virtual void idle_until(uint64_t t_us) = 0;
    // The same for a retrace edge, which the program reads right after the wait: a host that
    // sleeps ends this one on time, where a timer's may end a few microseconds late.
    virtual void idle_until_edge(uint64_t t_us) { idle_until(t_us); }
    // Local time of day, in microseconds after midnight, at program time 0. The window host
    // gives the wall clock at its start; a fixed noon keeps headless runs repeatable.
    virtual uint64_t time_of_day_at_start_us() { return uint64_t{12} * 3600 * 1000000; }
    // The program polls a UART that has nothing for it, until t_us. wait_starts: the first poll
    // since a byte came or went. A host pacing a real device against the wall clock, or pumping
    // its window meanwhile, does so here.
    virtual void serial_idle_until(uint64_t t_us, SerialLine& /*line*/, bool /*wait_starts*/) {
        idle_until(t_us);
    }
    // The same look with the UART's own knowledge of what comes next, for a host that sleeps
    // straight to it.
    virtual void serial_wait(SerialLine& line, const SerialWait& wait) {
        serial_idle_until(wait.until_us, line, wait.starts);
    }
};

// Called by the BIOS keyboard each time the program looks at the keyboard (reads a key, asks
// whether one is waiting). buffer_empty tells whether the type-ahead buffer holds nothing.
// The host may push keys into the keyboard from here (headless: the next script items).
class KeySource {
public:
    virtual ~KeySource() = default;
    virtual void on_keyboard_look(bool buffer_empty) = 0;
};

class SoundSink {
public:
    virtual ~SoundSink() = default;
    virtual void speaker(uint64_t t_us, unsigned hz) = 0;  // hz 0: silent
};

// The event log of the headless host; the window host ignores it.
class EventLog {
public:
    virtual ~EventLog() = default;
    virtual void text(int x, int y, int colour, std::string_view bytes) = 0;
    virtual void message(std::string_view bytes) = 0;
    // The name of the diagram the program works on now, for the window's title; the log leaves
    // it out. Told again after every command, changed or not.
    virtual void diagram_named(std::string_view name) { (void)name; }
};

// Hooks around starting another program of ours (zorvik), so that one host drives both.
class ChildHooks {
public:
    virtual ~ChildHooks() = default;
    // Adds environment settings for the child (NAME=VALUE) before it starts.
    virtual void child_starting(std::vector<std::string>& env) = 0;
    virtual void child_ended() = 0;
};

// Thrown to end the program (DOS function 4Ch); caught by the host's runner.
struct ProgramEnd {
    int code;
    // The host ended the run itself (the window closed a second time), not the program.
    bool forced = false;
};

}  // namespace pc
