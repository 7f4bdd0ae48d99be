// The headless host: key script, virtual time, shot PNGs and the event log, exactly as the
// headless contract says (PLCDESK_KEYS, PLCDESK_SHOTS, PLCDESK_LOG). Tests build one directly
// with a script text and run a program on its PC.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/key_script.h"
#include "host/program_entry.h"
#include "platform/pc.h"

namespace host {

struct HeadlessOptions {
    std::string script;     // key script text
    std::string shots_dir;  // where `shot NAME` writes NAME.png ("" = current directory)
    std::string log_path;   // "" = no log
};

class HeadlessHost final : public pc::Clock,
                           public pc::KeySource,
                           public pc::SoundSink,
                           public pc::EventLog,
                           public pc::ChildHooks {
public:
    explicit HeadlessHost(HeadlessOptions options);
    ~HeadlessHost() override;

    pc::Pc& pc() { return *pc_; }
    // Runs the program to its end; returns the exit code (2 when the script was used up) and
    // logs `exit CODE`.
    int run(const ProgramInfo& program, const std::vector<std::string>& args);

    // Clock
    uint64_t now_us() override { return now_us_; }
    void idle_until(uint64_t t_us) override;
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

    void log_line(const std::string& line);

private:
    HeadlessOptions options_;
    std::unique_ptr<pc::Pc> pc_;
    KeyScript script_;
    uint64_t now_us_ = 0;
    std::string handoff_path_;
};

// Builds the options from PLCDESK_KEYS, PLCDESK_SHOTS, PLCDESK_LOG (and the hand-off from a
// parent program, when there is one).
HeadlessOptions HeadlessOptionsFromEnvironment();

}  // namespace host
