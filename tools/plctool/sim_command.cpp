#include "sim_command.h"

#include <charconv>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "compiler/compile_diagram.h"
#include "compiler/compile_messages.h"
#include "compiler/relay_address.h"
#include "ladder/diagram_file.h"
#include "platform/dos_file.h"
#include "screen/screen_state.h"
#include "sim/scan_engine.h"
#include "sim/scan_scenario.h"
#include "yu_text.h"

namespace plctool {

namespace {

constexpr char kUsage[] = "usage: plctool sim FILE [--scans N] [--on RELAY]... [--scenario FILE]";
constexpr char kAbout[] =
    "Runs a code file (a .sav diagram file is compiled first) in the simulator's scan engine.\n"
    "--on RELAY: the relay starts ON; --scans N: scans to run; --scenario FILE: lines\n"
    "'at K on|off RELAY' (before scan K) and 'at K expect BIT 0|1' (after scan K).\n"
    "Exit status: 0 all expectations held, 1 some failed, 2 usage, file or compile error.\n";
constexpr char kSimProgramName[] = "sim#tmp#";

struct SimOptions {
    std::string program;
    std::optional<uint32_t> scans;
    std::vector<std::string> on_relays;
    std::string scenario_path;
};

// Carries the first error of a run to the exit status 2.
struct Failure {
    std::string message;
};

std::optional<uint32_t> PositiveNumber(std::string_view word) {
    uint32_t n = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), n);
    if (ec != std::errc() || end != word.data() + word.size() || n == 0 || n > sim::kMaxScans) {
        return std::nullopt;
    }
    return n;
}

std::optional<Failure> ParseOptions(std::span<const std::string> args, SimOptions& o) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool has_value = i + 1 < args.size();
        if (a == "--scans" && has_value) {
            o.scans = PositiveNumber(args[++i]);
            if (!o.scans) {
                return Failure{"--scans needs a number of 1 to " + std::to_string(sim::kMaxScans) +
                               ": " + args[i]};
            }
        } else if (a == "--on" && has_value) {
            o.on_relays.push_back(args[++i]);
        } else if (a == "--scenario" && has_value) {
            o.scenario_path = args[++i];
        } else if (a.starts_with("--") || !o.program.empty()) {
            return Failure{kUsage};
        } else {
            o.program = a;
        }
    }
    if (o.program.empty()) return Failure{kUsage};
    return std::nullopt;
}

// The whole file; nothing for a folder or a file that cannot be opened or read.
std::optional<std::string> ReadHostFile(const std::string& path) {
    pc::DosFile file;
    file.assign(path);
    file.reset();
    std::string bytes(file.file_size(), '\0');
    file.block_read(bytes.data(), static_cast<uint32_t>(bytes.size()));
    const bool read = file.io_result() == pc::doserr::kOk;
    if (file.is_open()) file.close();
    file.io_result();
    if (!read) return std::nullopt;
    return bytes;
}

bool IsDiagramName(std::string_view name) {
    if (name.size() < 4) return false;
    std::string ext(name.substr(name.size() - 4));
    for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return ext == ".sav";
}

std::optional<Failure> LoadCodeFile(const std::string& dos_name, sim::SimState& s) {
    pc::DosFile file;
    file.assign(dos_name);
    file.reset();
    if (file.io_result() != pc::doserr::kOk) return Failure{"cannot open " + dos_name};
    const int result = sim::LoadProgram(s, file);
    file.close();
    file.io_result();
    if (result != pc::doserr::kOk) return Failure{"cannot read " + dos_name};
    if (s.program_length == 0) return Failure{dos_name + " holds no instruction"};
    return std::nullopt;
}

// Compiles the diagram as the simulator does and loads the temporary code file.
std::optional<Failure> LoadDiagram(const std::string& path, std::string_view conn_error_text,
                                   sim::SimState& s) {
    const std::optional<std::string> bytes = ReadHostFile(path);
    if (!bytes) return Failure{"cannot open " + path};
    auto diagram = std::make_unique<ladder::Diagram>();
    const std::span<const uint8_t> view(reinterpret_cast<const uint8_t*>(bytes->data()),
                                        bytes->size());
    if (ladder::DecodeDiagram(view, *diagram) != ladder::DecodeStatus::Ok) {
        return Failure{path + " is not a diagram file"};
    }
    auto compiler_state = std::make_unique<compiler::CompilerState>();
    std::vector<uint8_t> text_buffer(screen::kWorkBufferSize);
    const compiler::CompileRequest request{kSimProgramName, false, conn_error_text, text_buffer};
    compiler::CompileResult result = compiler::CompileDiagram(*diagram, request, *compiler_state);
    compiler::CloseCompileFiles(*compiler_state, result);
    if (!result.ok()) {
        const bool has_row =
            result.message != compiler::msg::kDiskFull && !result.files_not_created;
        return Failure{path + (has_row ? ", row " + std::to_string(result.error_row + 1) : "") +
                       ": " + YuToUtf8(result.message)};
    }
    const std::string code_name = compiler::CodeFileName(kSimProgramName);
    std::optional<Failure> failure = LoadCodeFile(code_name, s);
    pc::DosFile erase;
    erase.assign(code_name);
    erase.erase();
    erase.io_result();
    return failure;
}

std::optional<Failure> SetInitialStates(const std::vector<std::string>& relays, sim::SimState& s) {
    for (const std::string& text : relays) {
        if (compiler::RelayTextKind(text) != compiler::RelayKind::Relay) {
            return Failure{"--on needs a relay 0000..2377: " + text};
        }
        s.initial_states[compiler::RelayTextToIndex(text)] = 1;
    }
    sim::ApplyInitialStates(s);
    return std::nullopt;
}

std::optional<Failure> ReadScenario(const std::string& path, sim::Scenario& scenario) {
    if (path.empty()) return std::nullopt;
    const std::optional<std::string> text = ReadHostFile(path);
    if (!text) return Failure{"cannot open " + path};
    sim::ScenarioParse parse = sim::ParseScenario(*text);
    if (!parse.ok()) return Failure{path + ": " + parse.error};
    scenario = std::move(parse.scenario);
    return std::nullopt;
}

void ReportFailures(const std::vector<sim::ExpectFailure>& failures, std::ostream& out) {
    for (const sim::ExpectFailure& f : failures) {
        out << "scan " << f.scan << ": " << compiler::IndexToRelayText(f.index) << " is "
            << int{f.found} << ", expected " << int{f.expected} << " (scenario line " << f.line
            << ")\n";
    }
}

void ReportOnBits(const sim::SimState& s, std::ostream& out) {
    out << s.pass_count << (s.pass_count == 1 ? " scan" : " scans") << ", ON:";
    bool any = false;
    for (int i = 0; i < sim::kImageSize; ++i) {
        if (s.relay_image[i] != 1) continue;
        out << ' ' << compiler::IndexToRelayText(i);
        any = true;
    }
    out << (any ? "\n" : " none\n");
}

std::optional<Failure> Run(std::span<const std::string> args, std::string_view conn_error_text,
                           std::ostream& out, int& status) {
    SimOptions options;
    if (auto f = ParseOptions(args, options)) return f;
    sim::Scenario scenario;
    if (auto f = ReadScenario(options.scenario_path, scenario)) return f;
    const uint32_t last = scenario.LastScan();
    const uint32_t scans = options.scans.value_or(last > 0 ? last : 1);
    if (scans < last) {
        return Failure{"the scenario goes on to scan " + std::to_string(last) + ", after scan " +
                       std::to_string(scans)};
    }
    auto state = std::make_unique<sim::SimState>();
    if (auto f = IsDiagramName(options.program)
                     ? LoadDiagram(options.program, conn_error_text, *state)
                     : LoadCodeFile(options.program, *state)) {
        return f;
    }
    if (auto f = SetInitialStates(options.on_relays, *state)) return f;
    const std::vector<sim::ExpectFailure> failures = sim::RunScenario(*state, scenario, scans);
    ReportFailures(failures, out);
    ReportOnBits(*state, out);
    status = failures.empty() ? 0 : 1;
    return std::nullopt;
}

}  // namespace

int SimCommand(std::span<const std::string> args, std::string_view conn_error_text,
               std::ostream& out, std::ostream& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << kUsage << '\n' << kAbout;
        return 0;
    }
    int status = 0;
    if (auto failure = Run(args, conn_error_text, out, status)) {
        err << "plctool sim: " << failure->message << '\n';
        return 2;
    }
    return status;
}

}  // namespace plctool
