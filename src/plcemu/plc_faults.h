// Faults the virtual PLC commits on purpose, chosen on the command line as KIND@WHERE[xTIMES]:
// what goes wrong, at which step of a transaction, and how many times it does. The choice is
// deterministic: a fault fires at the first TIMES answers that match its step.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plcemu {

enum class FaultKind : uint8_t {
    NoAnswer,      // none
    Cut,           // cut: half the first line, then silence
    Delay,         // delay[MS]: the answer comes MS later (default 5000)
    ChangedDigit,  // digit: one digit (or character) changed to another valid one
    NonHexDigit,   // nonhex: one digit replaced by 'z'
    OddDigits,     // odd: one digit fewer
    WrongLength,   // length: a well-formed line one byte short (or, for a text line, longer)
    Overlong,      // long: a line of more than 255 bytes
    Endless,       // endless: bytes without a line feed until the other side sends again
    CrLf,          // crlf: lines end in CR LF
    Nuls,          // nul[N]: N NUL bytes before the answer (default 1)
    StaleLine,     // stale: the previous answer's last line again, before this one
    OtherAddress,  // address: another PLC's address in the answer
    WrongEcho,     // echo: the echoed letter in the wrong case
    FullEeprom,    // eE: "eE" instead of the answer
    WriteFailed,   // eX: "eX" instead of the answer
    WrongRate,     // baud[N]: sent at N bit/s (default twice the line rate)
};

// The answers of the PLC, as the steps of a transaction.
enum class Step : uint8_t {
    Any,
    Select,        // to the select message
    Echo,          // to s, u, m
    Block,         // to a download block (program and preset blocks counted together)
    Write,         // the final reply of a download
    UploadLine,    // an upload line (program lines, then table lines)
    Status,        // the monitor's status line
    MonitorBlock,  // a monitor block
    Stop,          // to k
    Resume,        // to r
};

struct FaultSpec {
    FaultKind kind = FaultKind::NoAnswer;
    uint32_t param = 0;  // delay ms, NUL count, rate; 0 for the default
    Step step = Step::Any;
    int index = 0;       // the step's number within its transaction, from 1; 0 for every one
    uint32_t times = 1;  // fires this many times
};

struct FaultParse {
    std::optional<FaultSpec> spec;
    std::string error;  // why the text was refused
};

FaultParse ParseFault(std::string_view text);

// The lines of one answer and how they leave.
struct Answer {
    Step step = Step::Any;
    int index = 1;
    std::vector<std::string> lines;
    uint64_t delay_us = 0;  // before its first byte
    std::string prefix;     // bytes before the first line
    std::string ending = "\n";
    bool cut = false;         // half of the first line and nothing after it
    bool endless = false;     // the bytes of the first line repeated, with no line feed
    bool other_rate = false;  // sent at another rate than the line's:
    uint32_t rate = 0;        // this one, or twice the line's for 0
};

// Applies spec to an answer; previous_line is the last line sent before it.
void ApplyFault(const FaultSpec& spec, Answer& answer, const std::string& previous_line);

// The faults of a run with the counts left.
class FaultPlan {
public:
    FaultPlan() = default;
    explicit FaultPlan(std::vector<FaultSpec> specs) : specs_(std::move(specs)) {}
    // The first fault matching the answer's step still to fire, if any; counts it.
    std::optional<FaultSpec> take(Step step, int index);
    bool empty() const { return specs_.empty(); }

private:
    std::vector<FaultSpec> specs_;
};

}  // namespace plcemu
