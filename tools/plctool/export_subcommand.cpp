/*
 * Exports a diagram or a compiled program as IEC 61131-3 texts. ExportCommand checks the options
 * and Export does the work: it reads the source and brings it to one iec::Program, either by
 * decoding and compiling the diagram in memory or by analysing the code bytes. The wanted forms
 * are then rendered from that program, and only when all of them exist does writing begin.
 */
#include "export_subcommand.h"

#include <charconv>
#include <ctime>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "compiler/compile_diagram.h"
#include "diagram/diagram_file.h"
#include "english_messages.h"
#include "iec/diagram_source.h"
#include "iec/iec_names.h"
#include "iec/iec_program.h"
#include "iec/plcopen_export.h"
#include "iec/text_export.h"
#include "platform/dos_file.h"

namespace plctool {

namespace {

// The line between the two failures: a file that does not decode as a diagram is kUsageOrFile,
// while one that decodes but does not compile is kRefused.
constexpr int kWritten = 0, kRefused = 1, kUsageOrFile = 2;

constexpr char kAbout[] =
    "Exports a diagram (NAME.sav, compiled in memory first) or a compiled program (NAME.cod,\n"
    "multipl#.cod, an uploaded one) as IEC 61131-3: --plcopen a PLCopen TC6 XML 2.01 project\n"
    "with a ladder body (diagrams only), --st Structured Text, --il Instruction List; FILE -\n"
    "is standard output. One program POU, one resource, one cyclic task of --interval-ms\n"
    "(default 100, the simulator's timed pass). A bare NAME is NAME.sav when there is one.\n"
    "Names: relay 0001 R0001, hr05 HR05 (RETAIN BOOL), tm05 TM05 (TON; its bit TM05.Q),\n"
    "ct01 CT01 (CTU; its bit CT01.Q); the POU is P_ and the program name.\n"
    "Relays only read are at %IX, relays driven at %QX: 0001 is %IX0.1, 0100 %QX10.0.\n"
    "Timer preset P: PT = P x interval (bit on in the (P+1)-th cycle of its input). Counter\n"
    "preset P: PV = P, CV counts up where the PLC counts down (CV = P - value; below zero the\n"
    "values differ, the bits agree). Holding relay: (set OR HRnn) AND NOT reset.\n"
    "For git diff of .sav and .cod files: in .gitattributes '*.sav diff=plcdesk' and\n"
    "'*.cod diff=plcdesk', and git config diff.plcdesk.textconv 'plctool export --st -'.\n"
    "Exit status: 0 written, 1 the diagram does not compile or the code is refused (the\n"
    "reason on stderr), 2 usage, a file missing, unreadable or not written.\n";

struct Options {
    std::string source;
    std::string plcopen, st, il;  // empty: not wanted
    int interval_ms = 100;
};

// Tells whether s ends in ext. Only s is folded to lower case, so ext must be given in lower case:
// "PUMP.SAV" matches ".sav".
bool Lower(std::string_view s, std::string_view ext) {
    if (s.size() < ext.size()) return false;
    for (size_t i = 0; i < ext.size(); ++i) {
        char c = s[s.size() - ext.size() + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        if (c != ext[i]) return false;
    }
    return true;
}

// Fills o and gives the first complaint, or nothing when o can be used. An option given twice
// keeps its last value. The source must appear exactly once, but its place among the options is
// free.
std::optional<std::string> ParseOptions(std::span<const std::string> args, Options& o) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--plcopen" || a == "--st" || a == "--il" || a == "--interval-ms") {
            if (i + 1 == args.size()) return a + " needs a value";
            // The next word is taken as the value whatever it looks like, which lets "-" through;
            // stepping i also keeps it from being read as NAME.
            const std::string& v = args[++i];
            if (a == "--plcopen") o.plcopen = v;
            if (a == "--st") o.st = v;
            if (a == "--il") o.il = v;
            if (a == "--interval-ms") {
                // The number must take up the whole word: "50ms" parses as 50 but stops at the 'm'
                // and is refused. A number too large for an int is caught through ec.
                const auto [end, ec] =
                    std::from_chars(v.data(), v.data() + v.size(), o.interval_ms);
                if (ec != std::errc() || end != v.data() + v.size() || o.interval_ms < 1 ||
                    o.interval_ms > iec::kMaxIntervalMs) {
                    return "--interval-ms needs 1.." + std::to_string(iec::kMaxIntervalMs);
                }
            }
        } else if (a.starts_with("--")) {
            return "unknown option " + a;
        } else if (o.source.empty()) {
            o.source = a;
        } else {
            return "one NAME only";
        }
    }
    if (o.source.empty()) return "NAME is missing";
    if (o.plcopen.empty() && o.st.empty() && o.il.empty()) return "no --plcopen, --st or --il";
    return std::nullopt;
}

// Gives the whole file, or nothing if it cannot be opened or read. An empty file is an empty
// string, not nothing, so callers can tell the two apart.
std::optional<std::string> ReadHostFile(const std::string& path) {
    pc::DosFile file;
    file.assign(path);
    file.reset();
    if (file.io_result() != pc::doserr::kOk) return std::nullopt;
    std::string bytes(file.file_size(), '\0');
    file.block_read(bytes.data(), static_cast<uint32_t>(bytes.size()));
    // Fetched before close(), so that the answer is about the read; the result of the close is
    // taken afterwards and dropped.
    const bool read = file.io_result() == pc::doserr::kOk;
    file.close();
    file.io_result();
    if (!read) return std::nullopt;
    return bytes;
}

// The program's name: the file's name without folder and extension, upper case; git's
// temporary copy of a file (six characters and _ before the name) keeps the name it copies.
std::string ProgramName(const std::string& path) {
    // Without a slash the search gives npos, and npos + 1 is 0, so the whole path is kept.
    std::string name = path.substr(path.find_last_of('/') + 1);
    if (const size_t dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) {
        name.resize(dot);
    }
    // Only names longer than 8 characters can lose a prefix: "Ab12Cd_PUMP" becomes "PUMP", while
    // "MOTOR1_A", with its '_' in the same place but just 8 characters, stays whole.
    if (name.size() > 8 && name[6] == '_') name.erase(0, 7);
    for (char& c : name) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    return name;
}

// The project's creation time, UTC.
std::string Now() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    return text;
}

// A view without a copy: s must outlive the span and stay unchanged meanwhile.
std::span<const uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

int Export(const Options& o, std::string_view conn_error_text, std::ostream& out,
           std::ostream& err) {
    std::string path = o.source;
    bool diagram = Lower(path, ".sav");
    if (!diagram && !Lower(path, ".cod")) {
        // A bare name counts as a diagram only if its .sav can be read. Otherwise .cod is assumed,
        // and a failure below names that file.
        diagram = ReadHostFile(path + ".sav").has_value();
        path += diagram ? ".sav" : ".cod";
    }
    const std::optional<std::string> bytes = ReadHostFile(path);
    if (!bytes) {
        err << "plctool export: cannot read " << path << '\n';
        return kUsageOrFile;
    }
    // The ladder body is drawn from the diagram, which a code file does not carry. Refusing here
    // also ensures that ExportPlcopen below gets a decoded diagram and a compiled state.
    if (!diagram && !o.plcopen.empty()) {
        err << "plctool export: --plcopen needs a diagram (.sav), not " << path << '\n';
        return kUsageOrFile;
    }
    iec::ExportOptions options{ProgramName(path), o.interval_ms, Now()};
    auto d = std::make_unique<diagram::Diagram>();
    auto st = std::make_unique<compiler::CompilerState>();
    iec::Notes notes;
    std::string reason;
    std::optional<iec::Program> program;
    if (diagram) {
        if (diagram::DecodeDiagram(Bytes(*bytes), *d) != diagram::DecodeStatus::Ok) {
            err << "plctool export: " << path << " is not a diagram file\n";
            return kUsageOrFile;
        }
        std::vector<plc::Instruction> code;
        const compiler::CompileResult result = iec::CompileInMemory(*d, conn_error_text, *st, code);
        if (!result.ok()) {
            // error_row counts from 0, the message from 1.
            err << "plctool export: " << path << ", row " << result.error_row + 1 << ": "
                << CompileErrorText(result, conn_error_text) << '\n';
            return kRefused;
        }
        notes = iec::NotesOf(*d);
        program = iec::AnalyseProgram(code, reason);
    } else {
        program = iec::ReadProgram(Bytes(*bytes), reason);
    }
    // Both branches above end here: an empty program means refusal, with the cause left in reason.
    if (!program) {
        err << "plctool export: " << path << ": " << reason << '\n';
        return kRefused;
    }
    struct Output {
        // Refers to a string in o, which outlives the list.
        const std::string& target;
        std::string text;
    };
    // Collected before anything is written, so a refused PLCopen export leaves no file behind. The
    // order is also the order on standard output when several targets are "-".
    std::vector<Output> outputs;
    if (!o.plcopen.empty()) {
        std::optional<std::string> xml =
            iec::ExportPlcopen(*d, *program, notes, options, *st, reason);
        if (!xml) {
            err << "plctool export: " << path << ": " << reason << '\n';
            return kRefused;
        }
        outputs.push_back({o.plcopen, std::move(*xml)});
    }
    if (!o.st.empty()) outputs.push_back({o.st, iec::ExportSt(*program, notes, options)});
    if (!o.il.empty()) outputs.push_back({o.il, iec::ExportIl(*program, notes, options)});
    for (const Output& output : outputs) {
        if (output.target == "-") {
            out << output.text;
            continue;
        }
        pc::DosFile file;
        // The first target that cannot be written ends the run, and those after it are not tried.
        if (!pc::WriteWholeFile(file, output.target, output.text)) {
            err << "plctool export: cannot write " << output.target << '\n';
            return kUsageOrFile;
        }
    }
    return kWritten;
}

}  // namespace

int ExportCommand(std::span<const std::string> args, std::string_view conn_error_text,
                  std::ostream& out, std::ostream& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << "usage: " << kExportUsage << "\n" << kAbout;
        return kWritten;
    }
    Options options;
    if (const std::optional<std::string> problem = ParseOptions(args, options)) {
        err << "plctool export: " << *problem << "\nusage: " << kExportUsage << '\n';
        return kUsageOrFile;
    }
    return Export(options, conn_error_text, out, err);
}

}  // namespace plctool
