// The headless host: key script, virtual time, shot PNGs and the event log, exactly as the
// headless contract says (PLCDESK_KEYS, PLCDESK_SHOTS, PLCDESK_LOG). Tests build one directly
// with a script text and run a program on its PC.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/handoff.h"
#include "host/key_script.h"
#include "host/program_entry.h"
#include "platform/pc.h"
#include "serialdev/tty_serial_line.h"
#include "serialdev/wire_pacing.h"

namespace host {

// A host set up wrongly (a malformed key script, a log that cannot be opened): the run does not
// start; the process tells why on stderr and exits with status 2.
struct HostUsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct HeadlessOptions {
    std::string script{};     // key script text
    std::string shots_dir{};  // where `shot NAME` writes NAME.png ("" = current directory)
    std::string log_path{};   // "" = no log
    // A child program takes over its parent's run: where the script stands and the time.
    PlayState start{};
    uint64_t start_us = 0;
    std::string handoff_path{};  // set in a child: where it writes back on exit
    pc::PrinterSetting printer{};
};

class HeadlessHost final : public pc::Clock,
                           public pc::KeySource,
                           public pc::SoundSink,
                           public pc::EventLog,
                           public pc::ChildHooks {
public:
    // Throws HostUsageError for a malformed script or a log that cannot be opened.
    explicit HeadlessHost(HeadlessOptions options);
    ~HeadlessHost() override;

    pc::Pc& pc() { return *pc_; }
    // The log is written through a buffer, emptied before a child starts and when the run ends.
    void flush_log();
    // Runs the program to its end; returns the exit code (2 when the script was used up) and
    // logs `exit CODE`. A child writes its hand-off back here.
    int run(const ProgramInfo& program, const std::vector<std::string>& args);

    // Clock
    uint64_t now_us() override { return now_us_; }
    void idle_until(uint64_t t_us) override;
    // Time stays virtual, except that while the program waits on a real device its time may
    // not run ahead of the wall clock since the wait began (by more than 2 ms): the
    // host blocks on the device until the wall clock catches up, the transmitter is done or a
    // byte comes.
    void serial_wait(pc::SerialLine& line, const pc::SerialWait& wait) override;
    // KeySource
    void on_keyboard_look(bool buffer_empty) override;
    // SoundSink
    void speaker(uint64_t t_us, unsigned hz) override;
    // EventLog
    void text(int x, int y, int colour, std::string_view bytes) override;
    void message(std::string_view bytes) override;
    // ChildHooks: passes the rest of the script and the time to the child, takes them back.
    void child_starting(std::vector<std::string>& env) override;
    void child_ended() override;

private:
    void log_line(const std::string& line);
    void take_script_items();
    void write_shot(const std::string& name);
    [[noreturn]] void end_run(const std::string& why);
    Handoff handoff() const;

    HeadlessOptions options_;
    KeyScript script_;
    ScriptPlayer player_;
    uint64_t now_us_ = 0;
    serialdev::WirePacing wire_;  // while the program talks to a device
    std::FILE* log_ = nullptr;
    serialdev::SerialDevices serial_;
    std::unique_ptr<pc::Pc> pc_;
    std::string child_handoff_;  // the file a running child reads and writes back
};

// Builds the options from PLCDESK_KEYS (the key script file), PLCDESK_SHOTS and PLCDESK_LOG,
// or, in a child, from the hand-off file named by PLCDESK_HANDOFF. Throws HostUsageError when
// the script file cannot be read.
HeadlessOptions HeadlessOptionsFromEnvironment();

}  // namespace host
