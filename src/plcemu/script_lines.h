// plcemu's script: console commands with the time each is due, read from a file or a pipe
// while the PLC runs, so that a test or a demonstration can drive a running machine.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace plcemu {

struct ScriptLine {
    bool command = false;   // a command to run; false for a blank or comment line, or an error
    bool relative = false;  // at_ms counts from the line before, not from the start
    uint64_t at_ms = 0;
    std::string text;   // the console command
    std::string error;  // why the line was refused; empty when it was not
};

// "MS COMMAND" (MS milliseconds after the start), "+MS COMMAND" (MS after the line before);
// blank lines and lines whose first non-blank is '#' are nothing. A trailing carriage return
// is dropped. The command itself is checked only when it runs.
ScriptLine ParseScriptLine(std::string_view line);

// Reads a script on a thread of its own and hands each command, at its time, to a pipe whose
// read end the runner takes as its console. A refused line is reported on stderr and skipped.
class ScriptFeeder {
public:
    ScriptFeeder();
    ~ScriptFeeder();
    ScriptFeeder(const ScriptFeeder&) = delete;
    ScriptFeeder& operator=(const ScriptFeeder&) = delete;

    // Starts reading path, its times counted from now. The read end of the pipe, or -1 when no
    // pipe could be made (why says why).
    int start(const std::string& path, std::string& why);

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

}  // namespace plcemu
