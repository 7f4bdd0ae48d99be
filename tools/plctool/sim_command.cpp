/*
 * Runs a ladder program scan by scan without a screen and turns the outcome into text and an exit
 * status. The words become options, the scenario is read and checked against the number of scans,
 * and then one simulation state is filled from a code file or from a diagram compiled to a
 * temporary one. Initial relays are set after loading, and the dump takes its copy after that,
 * before the first scan. A step that goes wrong hands back a Failure, which ends the run with
 * status 2, while missed expectations give 1.
 */
#include "sim_command.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "compiler/compile_diagram.h"
#include "compiler/compile_messages.h"
#include "diagram/diagram_file.h"
#include "diagram/diagram_name.h"
#include "english_messages.h"
#include "platform/dos_file.h"
#include "plc/code_file_check.h"
#include "plc/relay_address.h"
#include "plc/scan_engine.h"
#include "plc/scan_scenario.h"
#include "value_change_dump.h"

namespace plctool {

namespace {

constexpr char kUsage[] =
    "usage: plctool sim NAME|FILE [--scans N] [--on RELAY]... [--scenario FILE] [--trace]\n"
    "                             [--vcd FILE [--period MS]]";
constexpr char kAbout[] =
    "Runs a code file (a .sav diagram file is compiled first; a bare NAME is NAME.sav, found\n"
    "whatever its case) in the simulator's scan engine.\n"
    "--on RELAY: the relay starts ON; --scans N: scans to run (1..10000000); --scenario FILE:\n"
    "  at K on|off RELAY            before scan K\n"
    "  at K expect BIT 0|1          after scan K (BIT: 0000..2377, hrNN, tmNN, ctNN)\n"
    "  at K expect tmNN|ctNN value V  the timer's or counter's current count after scan K\n"
    "  from K every N pulse RELAY   ON for scan K, K+N, K+2N ... to the end, else OFF\n"
    "--trace: after every scan, the bits the scenario names and every bit that is ON.\n"
    "--vcd FILE: a value change dump of every bit that changes, scan k at k periods\n"
    "  (--period MS, default 100).\n"
    "The time base is the scan: a timer counts down once a scan from its preset while its\n"
    "input is ON, so a preset P turns the timer's bit ON in scan P + 1.\n"
    "Exit status: 0 all expectations held, 1 some failed, 2 usage, file or compile error.\n";
constexpr uint32_t kDefaultPeriodMs = 100;  // the simulator's timer unit
constexpr uint32_t kMaxPeriodMs = 3'600'000;
// Names both the compile request and the code file that is loaded and erased afterwards, so the
// two uses must stay the same.
constexpr char kSimProgramName[] = "sim#tmp#";

struct SimOptions {
    std::string program;
    std::optional<uint32_t> scans;
    std::vector<std::string> on_relays;
    std::string scenario_path;
    bool trace = false;
    std::string vcd_path;
    uint32_t period_ms = kDefaultPeriodMs;
};

// Carries the first error of a run to the exit status 2.
struct Failure {
    std::string message;
};

// Takes a whole word of digits from 1 to kMaxScans. A sign, an empty word, a value too big for 32
// bits or a rest such as the x of 12x gives nothing, the last because from_chars stops before the
// end of the word.
std::optional<uint32_t> PositiveNumber(std::string_view word) {
    uint32_t n = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), n);
    if (ec != std::errc() || end != word.data() + word.size() || n == 0 || n > plc::kMaxScans) {
        return std::nullopt;
    }
    return n;
}

// Walks the words once. An option with a value steps i onto the next word, whatever that looks
// like, so --on --trace takes --trace as the relay. Repeated --on words add up, a later --scans,
// --vcd or --period replaces the earlier one, and a second program is a usage error.
std::optional<Failure> ParseOptions(std::span<const std::string> args, SimOptions& o) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool has_value = i + 1 < args.size();
        if (a == "--scans" && has_value) {
            o.scans = PositiveNumber(args[++i]);
            if (!o.scans || *o.scans > plc::kMaxScans) {
                return Failure{"--scans needs a number 1.." + std::to_string(plc::kMaxScans) +
                               ": " + args[i]};
            }
        } else if (a == "--on" && has_value) {
            o.on_relays.push_back(args[++i]);
        } else if (a == "--scenario" && has_value) {
            // i has not moved yet, so the value is at i + 1; in the messages for --scans and
            // --period it has moved, and args[i] is the value.
            if (!o.scenario_path.empty()) return Failure{"a second --scenario: " + args[i + 1]};
            o.scenario_path = args[++i];
        } else if (a == "--vcd" && has_value) {
            o.vcd_path = args[++i];
        } else if (a == "--period" && has_value) {
            const std::optional<uint32_t> ms = PositiveNumber(args[++i]);
            if (!ms || *ms > kMaxPeriodMs) {
                return Failure{"--period needs milliseconds 1.." + std::to_string(kMaxPeriodMs) +
                               ": " + args[i]};
            }
            o.period_ms = *ms;
        } else if (a == "--trace") {
            o.trace = true;
        } else if (a.starts_with("-")) {
            // An option that takes a value gets here when it is the last word, since has_value was
            // false above.
            const bool known = a == "--scans" || a == "--on" || a == "--scenario" || a == "--vcd" ||
                               a == "--period";
            return Failure{(known ? a + " needs a value" : "unknown option " + a) + "\n" + kUsage};
        } else if (!o.program.empty()) {
            return Failure{kUsage};
        } else {
            o.program = a;
        }
    }
    if (o.program.empty()) return Failure{kUsage};
    // A bare name is the diagram, as every other subcommand takes it.
    if (o.program.find_first_of("./") == std::string::npos) {
        // A word that FromWord refuses stays as typed; having no dot, it cannot end in .sav and is
        // opened as a code file.
        if (const auto name = diagram::DiagramName::FromWord(o.program)) {
            o.program = name->File(diagram::kSavExtension);
        }
    }
    return std::nullopt;
}

// The whole file; nothing for a folder or a file that cannot be opened or read.
std::optional<std::string> ReadHostFile(const std::string& path) {
    pc::DosFile file;
    file.assign(path);
    file.reset();
    std::string bytes(file.file_size(), '\0');
    file.block_read(bytes.data(), static_cast<uint32_t>(bytes.size()));
    // Asked for once, after the read, and kept before close, whose own result is dropped below so
    // that it cannot turn a good read into a failure.
    const bool read = file.io_result() == pc::doserr::kOk;
    if (file.is_open()) file.close();
    file.io_result();
    if (!read) return std::nullopt;
    return bytes;
}

bool IsDiagramName(std::string_view name) {
    // The last four characters decide, lowered as plain ASCII: PUMP.SAV counts as a diagram,
    // pump.cod does not. The length check keeps size() - 4 from wrapping around.
    if (name.size() < 4) return false;
    std::string ext(name.substr(name.size() - 4));
    for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return ext == ".sav";
}

// The start of a code file: as much as the program area can hold and one record more, so that
// what lies beyond can be told.
std::optional<std::vector<uint8_t>> ReadCodeStart(pc::DosFile& file, uint32_t& size) {
    // size reports the full length even when the code is cut off at kEnough, and CodeFileWarnings
    // gets both. An empty file skips the read and gives an empty vector, which differs from the
    // nullopt of a failed read.
    size = file.file_size();
    constexpr uint32_t kEnough = (plc::kProgramCapacity + 1) * plc::kRecordSize;
    std::vector<uint8_t> code(std::min(size, kEnough));
    if (!code.empty()) file.block_read(code.data(), static_cast<uint32_t>(code.size()));
    if (file.io_result() != pc::doserr::kOk) return std::nullopt;
    return code;
}

// A null warnings keeps the file's warnings silent; otherwise they are written once the program
// has loaded, and they do not stop the run.
std::optional<Failure> LoadCodeFile(const std::string& dos_name, plc::SimState& s,
                                    std::ostream* warnings) {
    pc::DosFile file;
    file.assign(dos_name);
    file.reset();
    if (file.io_result() != pc::doserr::kOk) return Failure{"cannot open " + dos_name};
    uint32_t size = 0;
    const std::optional<std::vector<uint8_t>> code = ReadCodeStart(file, size);
    // Closed before code is looked at, so a failed read leaves no open file behind either.
    file.close();
    file.io_result();
    if (!code) return Failure{"cannot read " + dos_name};
    plc::LoadProgram(s, *code);
    if (s.program_length == 0) return Failure{dos_name + " holds no instruction"};
    if (warnings) {
        for (const std::string& w : plc::CodeFileWarnings(*code, size)) {
            *warnings << "plctool sim: warning: " << dos_name << ": " << w << '\n';
        }
    }
    return std::nullopt;
}

// Compiles the diagram as the simulator does and loads the temporary code file.
std::optional<Failure> LoadDiagram(const std::string& path, std::string_view conn_error_text,
                                   plc::SimState& s) {
    const std::optional<std::string> bytes = ReadHostFile(pc::ResolveDosName(path));
    if (!bytes) return Failure{"cannot open " + path};
    auto diagram = std::make_unique<diagram::Diagram>();
    const std::span<const uint8_t> view(reinterpret_cast<const uint8_t*>(bytes->data()),
                                        bytes->size());
    if (diagram::DecodeDiagram(view, *diagram) != diagram::DecodeStatus::Ok) {
        return Failure{path + " is not a diagram file"};
    }
    auto compiler_state = std::make_unique<compiler::CompilerState>();
    const compiler::CompileRequest request{kSimProgramName, false, conn_error_text};
    compiler::CompileResult result = compiler::CompileDiagram(*diagram, request, *compiler_state);
    // Comes before the result is looked at, so it runs after a failed compile too, and before the
    // code file is opened for loading.
    compiler::CloseCompileFiles(*compiler_state, result);
    if (!result.ok()) {
        const bool has_row = result.error == compiler::CompileError::kInDiagram;
        // error_row counts from 0 and the message from 1, so an error_row of 4 reads row 5. Errors
        // other than kInDiagram are reported without a row.
        return Failure{path + (has_row ? ", row " + std::to_string(result.error_row + 1) : "") +
                       ": " + CompileErrorText(result, conn_error_text)};
    }
    const std::string code_name = compiler::CodeFileName(kSimProgramName);
    // The failure is held back until the erase below, so a code file that does not load is erased
    // as well. The result of the erase is dropped and does not change the outcome.
    std::optional<Failure> failure = LoadCodeFile(code_name, s, nullptr);
    pc::DosFile erase;
    erase.assign(code_name);
    erase.erase();
    erase.io_result();
    return failure;
}

std::optional<Failure> SetInitialStates(const std::vector<std::string>& relays, plc::SimState& s) {
    for (const std::string& text : relays) {
        if (plc::RelayTextKind(text) != plc::RelayKind::Relay) {
            return Failure{"--on needs a relay 0000..2377: " + text};
        }
        // A relay named twice is simply set again. ApplyInitialStates is called once, after the
        // whole list has passed, so a bad word leaves before it.
        s.initial_states[plc::RelayTextToIndex(text)] = 1;
    }
    plc::ApplyInitialStates(s);
    return std::nullopt;
}

std::optional<Failure> ReadScenario(const std::string& path, plc::Scenario& scenario) {
    if (path.empty()) return std::nullopt;
    const std::optional<std::string> text = ReadHostFile(path);
    if (!text) return Failure{"cannot open " + path};
    plc::ScenarioParse parse = plc::ParseScenario(*text);
    if (!parse.ok()) return Failure{path + ": " + parse.error};
    scenario = std::move(parse.scenario);
    return std::nullopt;
}

void ReportFailures(const std::vector<plc::ExpectFailure>& failures, std::ostream& out) {
    for (const plc::ExpectFailure& f : failures) {
        out << "scan " << f.scan << ": " << plc::IndexToRelayText(f.index)
            << (f.of_value ? " value is " : " is ") << f.found << ", expected " << f.expected
            << " (scenario line " << f.line << ")\n";
    }
}

void ListOnBits(const plc::SimState& s, std::ostream& out) {
    out << "ON:";
    bool any = false;
    for (int i = 0; i < plc::kImageSize; ++i) {
        // Only an image value of exactly 1 is listed. The line is also ended here, so callers
        // write their own beginning first and add no newline.
        if (s.relay_image[i] != 1) continue;
        out << ' ' << plc::IndexToRelayText(i);
        any = true;
    }
    out << (any ? "\n" : " none\n");
}

void ReportOnBits(const plc::SimState& s, std::ostream& out) {
    out << s.pass_count << (s.pass_count == 1 ? " scan" : " scans") << ", ";
    ListOnBits(s, out);
}

// The bits a scenario names, each once, in the order it first names them.
std::vector<int> NamedBits(const plc::Scenario& scenario) {
    std::vector<int> bits;
    for (const plc::ScenarioStep& step : scenario.steps) {
        if (std::find(bits.begin(), bits.end(), step.index) == bits.end()) {
            bits.push_back(step.index);
        }
    }
    return bits;
}

void TraceScan(uint32_t scan, const plc::SimState& s, const std::vector<int>& named,
               std::ostream& out) {
    out << "scan " << scan << ":";
    for (const int i : named) {
        // int keeps the byte from being printed as a character. With 0100 named and the one bit
        // ON, the line reads: scan 3: 0100=1; ON: 0100.
        out << ' ' << plc::IndexToRelayText(i) << '=' << int{s.relay_image[i]};
    }
    out << (named.empty() ? " " : "; ");
    ListOnBits(s, out);
}

// status is set at the very end, so it means something only when no Failure comes back.
std::optional<Failure> Run(std::span<const std::string> args, std::string_view conn_error_text,
                           std::ostream& out, std::ostream& err, int& status) {
    SimOptions options;
    if (auto f = ParseOptions(args, options)) return f;
    plc::Scenario scenario;
    if (auto f = ReadScenario(options.scenario_path, scenario)) return f;
    const uint32_t last = scenario.LastScan();
    // Without --scans the run is as long as the scenario needs, or one scan when there is none.
    // With a last scan of 12, --scans 10 is refused before any program is loaded, since the later
    // steps would not be reached.
    const uint32_t scans = options.scans.value_or(last > 0 ? last : 1);
    if (scans < last) {
        return Failure{"the scenario goes on to scan " + std::to_string(last) + ", after scan " +
                       std::to_string(scans)};
    }
    auto state = std::make_unique<plc::SimState>();
    if (auto f = IsDiagramName(options.program)
                     ? LoadDiagram(options.program, conn_error_text, *state)
                     : LoadCodeFile(options.program, *state, &err)) {
        return f;
    }
    if (auto f = SetInitialStates(options.on_relays, *state)) return f;
    std::optional<ValueChangeDump> dump;
    // Made after the initial states are set, so the relays of --on show as values at time 0 and
    // not as changes of the first scan.
    if (!options.vcd_path.empty()) dump.emplace(*state);
    const std::vector<int> named = NamedBits(scenario);
    const std::vector<plc::ExpectFailure> failures =
        plc::RunScenario(*state, scenario, scans, [&](uint32_t scan, const plc::SimState& s) {
            if (options.trace) TraceScan(scan, s, named, out);
            if (dump) dump->AfterScan(scan, s);
        });
    ReportFailures(failures, out);
    ReportOnBits(*state, out);
    if (dump) {
        pc::DosFile file;
        // The reports are already out when the dump is written; a write that fails still ends in
        // status 2, whether or not expectations failed.
        if (!pc::WriteWholeFile(file, options.vcd_path, dump->Text(options.period_ms))) {
            return Failure{"cannot write " + options.vcd_path};
        }
    }
    status = failures.empty() ? 0 : 1;
    return std::nullopt;
}

}  // namespace

int SimCommand(std::span<const std::string> args, std::string_view conn_error_text,
               std::ostream& out, std::ostream& err) {
    // Help has to be the sole word; --trace --help, for one, ends as an unknown option.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << kUsage << '\n' << kAbout;
        return 0;
    }
    int status = 0;
    if (auto failure = Run(args, conn_error_text, out, err, status)) {
        err << "plctool sim: " << failure->message << '\n';
        return 2;
    }
    return status;
}

}  // namespace plctool
