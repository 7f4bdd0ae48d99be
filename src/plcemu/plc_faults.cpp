/*
 * Reads descriptions of faults and applies them to the PLC's answers. ParseFault takes text such
 * as cut@line5x2 apart with the help of two name tables and gives either a FaultSpec or the reason
 * for refusing it. FaultPlan::take picks the first spec that fits a step and uses up one of its
 * times, and ApplyFault alters the Answer it is given. Some kinds rewrite the answer's lines,
 * while others set fields such as cut, delay_us or rate.
 */
#include "plcemu/plc_faults.h"

#include <array>
#include <cctype>
#include <charconv>

#include "plcemu/hex_line.h"

namespace plcemu {

namespace {

// Names are matched with their case and must not end in a digit, since SplitNumber takes trailing
// digits as the number.
struct KindEntry {
    std::string_view name;
    FaultKind kind;
    bool takes_number;
};

constexpr std::array<KindEntry, 17> kKinds = {{
    {"none", FaultKind::NoAnswer, false},
    {"cut", FaultKind::Cut, false},
    {"delay", FaultKind::Delay, true},
    {"digit", FaultKind::ChangedDigit, false},
    {"nonhex", FaultKind::NonHexDigit, false},
    {"odd", FaultKind::OddDigits, false},
    {"length", FaultKind::WrongLength, false},
    {"long", FaultKind::Overlong, false},
    {"endless", FaultKind::Endless, false},
    {"crlf", FaultKind::CrLf, false},
    {"nul", FaultKind::Nuls, true},
    {"stale", FaultKind::StaleLine, false},
    {"address", FaultKind::OtherAddress, false},
    {"echo", FaultKind::WrongEcho, false},
    {"eE", FaultKind::FullEeprom, false},
    {"eX", FaultKind::WriteFailed, false},
    {"baud", FaultKind::WrongRate, true},
}};

struct StepEntry {
    std::string_view name;
    Step step;
    int max_index;  // 0: one answer a transaction, no number
};

constexpr std::array<StepEntry, 10> kSteps = {{
    {"any", Step::Any, 0},
    {"select", Step::Select, 0},
    {"echo", Step::Echo, 0},
    {"block", Step::Block, 21},  // 17 program blocks at most, then 4 preset blocks
    {"write", Step::Write, 0},
    {"line", Step::UploadLine, 21},
    {"status", Step::Status, 0},
    {"mblock", Step::MonitorBlock, 39},
    {"stop", Step::Stop, 0},
    {"resume", Step::Resume, 0},
}};

constexpr uint32_t kDefaultDelayMs = 5000;
constexpr uint32_t kMaxDelayMs = 60000;
constexpr uint32_t kMinRate = 50, kMaxRate = 460800;
constexpr size_t kOverlongLength = 300;

// Splits "name123" into its letters and its number (nothing when there are no digits).
struct NamedNumber {
    std::string_view name;
    std::optional<uint32_t> number;
    bool bad_number = false;
};

// Scans back from the end, so "block12" gives "block" and 12. The tail is all digits, so the
// conversion fails only for a value above 4294967295.
NamedNumber SplitNumber(std::string_view text) {
    size_t digits = text.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(text[digits - 1]))) --digits;
    NamedNumber out{text.substr(0, digits), std::nullopt, false};
    if (digits == text.size()) return out;
    uint32_t value = 0;
    const auto tail = text.substr(digits);
    const auto [end, ec] = std::from_chars(tail.data(), tail.data() + tail.size(), value);
    if (ec != std::errc() || end != tail.data() + tail.size()) {
        out.bad_number = true;
    } else {
        out.number = value;
    }
    return out;
}

FaultParse Refuse(std::string text) { return {std::nullopt, std::move(text)}; }

// Any is accepted because the actual step is known only once an answer is at hand.
bool HasAddressLine(Step s) {
    return s == Step::Any || s == Step::Select || s == Step::Echo || s == Step::Write ||
           s == Step::Stop || s == Step::Resume;
}

bool HasEchoLetter(Step s) {
    return s == Step::Any || s == Step::Echo || s == Step::Stop || s == Step::Resume;
}

bool IsHexStep(Step s) {
    return s == Step::UploadLine || s == Step::Status || s == Step::MonitorBlock;
}

// An empty result means the number is accepted. The limits are inclusive: a delay of 60000 passes
// and 60001 does not.
std::optional<std::string> CheckKindNumber(FaultKind kind, uint32_t n) {
    switch (kind) {
        case FaultKind::Delay:
            if (n > kMaxDelayMs) return "a delay is at most 60000 ms";
            break;
        case FaultKind::Nuls:
            if (n < 1 || n > 255) return "nul takes 1 to 255 bytes";
            break;
        case FaultKind::WrongRate:
            if (n < kMinRate || n > kMaxRate) return "baud takes a rate of 50 to 460800 bit/s";
            break;
        default:
            break;
    }
    return std::nullopt;
}

char SwapCase(char c) {
    // The cctype functions are undefined for negative char values, hence the cast. Characters
    // other than letters come back unchanged.
    const auto u = static_cast<unsigned char>(c);
    return static_cast<char>(std::islower(u) ? std::toupper(u) : std::tolower(u));
}

// The address after a, inside 24h..80h.
char OtherAddress(char a) {
    const auto u = static_cast<unsigned char>(a);
    // 41h becomes 42h, while 80h and anything outside the range give 24h.
    return static_cast<char>(u >= 0x80 || u < 0x24 ? 0x24 : u + 1);
}

void ChangeOneDigit(Answer& a) {
    std::string& line = a.lines.back();
    if (line.empty()) return;
    if (IsHexStep(a.step) || a.step == Step::Block) {
        const int v = DigitValue(line[0]);
        // Flipping the lowest bit turns '4' into '5'; a character that is no digit becomes '0'.
        // The rest of the line stays, so a hex line's checksum no longer fits.
        line[0] = HexDigit(v < 0 ? 0 : v ^ 1);
    } else {
        line.back() = static_cast<char>(line.back() + 1);
    }
}

// A hex line is decoded, changed by one data byte and encoded again, so its checksum is right and
// only the length is off. Other answers repeat their last character.
void MakeWrongLength(Answer& a) {
    std::string& line = a.lines.back();
    if (IsHexStep(a.step)) {
        const DecodedHexLine decoded = DecodeHexLine(line);
        std::vector<uint8_t> data(decoded.data().begin(), decoded.data().end());
        if (data.empty()) {
            data.push_back(0);
        } else {
            data.pop_back();
        }
        line = EncodeHexLine(data);
    } else {
        line += line.empty() ? '0' : line.back();
    }
}

void MakeOverlong(std::string& line) {
    // The copy is needed because line grows in the loop; appending line to itself would double it
    // each time. Whole copies are added, so 7 characters end up as 43 * 7 = 301.
    const std::string unit = line.empty() ? "0" : line;
    while (line.size() < kOverlongLength) line += unit;
}

void MakeWrongEcho(Answer& a) {
    for (std::string& line : a.lines) {
        // The letter is the third character of a '#' line here, and the whole line at stop and
        // resume. Lines of another shape pass unchanged.
        if (a.step == Step::Echo && line.size() == 3 && line[0] == '#') line[2] = SwapCase(line[2]);
        if ((a.step == Step::Stop || a.step == Step::Resume) && line.size() == 1) {
            line[0] = SwapCase(line[0]);
        }
    }
}

}  // namespace

namespace {

template <typename Table>
auto FindNamed(const Table& table, std::string_view name) -> decltype(&table[0]) {
    // This must be a reference, as the returned pointer has to lead into the table and not to a
    // loop copy.
    for (const auto& entry : table) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

// KIND with its number, if it takes one; the reason when it cannot be.
std::optional<std::string> ParseKind(std::string_view text, FaultSpec& spec) {
    const NamedNumber part = SplitNumber(text);
    const KindEntry* kind = FindNamed(kKinds, part.name);
    if (!kind) return "unknown fault kind '" + std::string(part.name) + "'";
    spec.kind = kind->kind;
    if (part.bad_number) return "the number after the kind is too large";
    if (!part.number) {
        // A bare "delay" means 5000 ms and a bare "nul" one byte.
        if (spec.kind == FaultKind::Delay) spec.param = kDefaultDelayMs;
        if (spec.kind == FaultKind::Nuls) spec.param = 1;
        return std::nullopt;
    }
    if (!kind->takes_number) return "the kind '" + std::string(kind->name) + "' takes no number";
    if (auto why = CheckKindNumber(spec.kind, *part.number)) return why;
    spec.param = *part.number;
    return std::nullopt;
}

// The count after 'x', taken off where.
std::optional<std::string> ParseTimes(std::string_view& where, FaultSpec& spec) {
    // No step name contains an 'x', so the first one starts the count: "line5x2" stores 2 and
    // leaves "line5" for ParseStep.
    const size_t x = where.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    const std::string_view times = where.substr(x + 1);
    uint32_t n = 0;
    const auto [end, ec] = std::from_chars(times.data(), times.data() + times.size(), n);
    // from_chars stops quietly at the first non-digit, so the end check is what refuses "2b".
    if (times.empty() || ec != std::errc() || end != times.data() + times.size()) {
        return "the count after 'x' is not a number";
    }
    if (n == 0) return "the count after 'x' must be at least 1";
    spec.times = n;
    where = where.substr(0, x);
    return std::nullopt;
}

// WHERE: the step and its number, and whether the kind can happen there.
std::optional<std::string> ParseStep(std::string_view where, FaultSpec& spec) {
    const NamedNumber part = SplitNumber(where);
    const StepEntry* step = FindNamed(kSteps, part.name);
    if (!step) return "unknown step '" + std::string(part.name) + "'";
    const std::string name(step->name);
    spec.step = step->step;
    if (part.bad_number) return "the step's number is too large";
    if (part.number) {
        if (step->max_index == 0) return "the step '" + name + "' takes no number";
        // Numbers start at 1 because FaultPlan::take reads index 0 as every answer of the step.
        if (*part.number < 1 || *part.number > static_cast<uint32_t>(step->max_index)) {
            return "the step '" + name + "' is numbered 1 to " + std::to_string(step->max_index);
        }
        spec.index = static_cast<int>(*part.number);
    }
    if (spec.kind == FaultKind::OtherAddress && !HasAddressLine(spec.step)) {
        return "the answer at '" + name + "' names no address";
    }
    if (spec.kind == FaultKind::WrongEcho && !HasEchoLetter(spec.step)) {
        return "the answer at '" + name + "' echoes no letter";
    }
    return std::nullopt;
}

}  // namespace

FaultParse ParseFault(std::string_view text) {
    const size_t at = text.find('@');
    if (at == std::string_view::npos) return Refuse("no '@': a fault is KIND@WHERE[xTIMES]");
    FaultSpec spec;
    std::string_view where = text.substr(at + 1);
    // The order matters: ParseStep compares the step with the kind stored by ParseKind, and needs
    // where without the count that ParseTimes removes. A half-filled spec is dropped on refusal.
    if (auto why = ParseKind(text.substr(0, at), spec)) return Refuse(*why);
    if (auto why = ParseTimes(where, spec)) return Refuse(*why);
    if (auto why = ParseStep(where, spec)) return Refuse(*why);
    return {spec, {}};
}

void ApplyFault(const FaultSpec& spec, Answer& a, const std::string& previous_line) {
    // The cases below use lines.back(), which needs at least one line.
    if (a.lines.empty()) return;
    switch (spec.kind) {
        case FaultKind::NoAnswer:
            a.lines.clear();
            break;
        case FaultKind::Cut:
            a.cut = true;
            break;
        case FaultKind::Delay:
            a.delay_us += uint64_t{spec.param} * 1000;
            break;
        case FaultKind::ChangedDigit:
            ChangeOneDigit(a);
            break;
        case FaultKind::NonHexDigit:
            if (!a.lines.back().empty()) {
                const bool hex = IsHexStep(a.step) || a.step == Step::Block;
                // The 'z' goes where ChangeOneDigit makes its change: first in hex answers, last
                // in the others.
                a.lines.back()[hex ? 0 : a.lines.back().size() - 1] = 'z';
            }
            break;
        case FaultKind::OddDigits:
            if (!a.lines.back().empty()) a.lines.back().pop_back();
            break;
        case FaultKind::WrongLength:
            MakeWrongLength(a);
            break;
        case FaultKind::Overlong:
            MakeOverlong(a.lines.back());
            break;
        case FaultKind::Endless:
            a.endless = true;
            break;
        case FaultKind::CrLf:
            a.ending = "\r\n";
            break;
        case FaultKind::Nuls:
            a.prefix.assign(spec.param, '\0');
            break;
        case FaultKind::StaleLine:
            // The earlier line goes in front and the true answer stays behind it.
            a.lines.insert(a.lines.begin(), previous_line);
            break;
        case FaultKind::OtherAddress:
            for (std::string& line : a.lines) {
                if (line.size() >= 2 && line[0] == '#') line[1] = OtherAddress(line[1]);
            }
            break;
        case FaultKind::WrongEcho:
            MakeWrongEcho(a);
            break;
        case FaultKind::FullEeprom:
            a.lines = {"eE"};
            break;
        case FaultKind::WriteFailed:
            a.lines = {"eX"};
            break;
        case FaultKind::WrongRate:
            a.other_rate = true;
            a.rate = spec.param;
            break;
    }
}

std::optional<FaultSpec> FaultPlan::take(Step step, int index) {
    // The first match in list order wins, so an earlier spec holds back a later one until its
    // times run out. With times 2 it serves two answers and is then skipped. The returned copy
    // carries the count left after this use.
    for (FaultSpec& s : specs_) {
        if (s.times == 0) continue;
        if (s.step != Step::Any && s.step != step) continue;
        if (s.index != 0 && s.index != index) continue;
        --s.times;
        return s;
    }
    return std::nullopt;
}

}  // namespace plcemu
