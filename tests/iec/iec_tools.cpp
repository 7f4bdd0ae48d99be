/*
 * Runs external commands through the shell, handing text over in files of a temporary folder made
 * for each call and reading the results back from there. The tools are probed once, on the first
 * call of Tools(), and the later functions take their paths from that result without asking
 * whether it is ready, so callers check ready first. A failed command comes back as an empty
 * optional or false, with its error output in the caller's string.
 */
#include "iec_tools.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/temp_dir.h"

namespace iec_test {

namespace {

// A file that cannot be opened gives an empty text, not an error.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteText(const std::string& path, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // command reads it.
    std::ofstream(path, std::ios::binary) << text;
}

// Runs a shell command with its output and errors in files of dir; its exit status.
int Run(const plc_test::TempDir& dir, const std::string& command, std::string& out,
        std::string& err) {
    const std::string o = dir / "out.txt", e = dir / "err.txt";
    // Input comes from /dev/null, so a command that reads it meets the end at once instead of
    // waiting. The result is the raw status of system(), of use only as zero or not zero.
    const int status = std::system((command + " >'" + o + "' 2>'" + e + "' </dev/null").c_str());
    out = ReadText(o);
    err = ReadText(e);
    return status;
}

// Each step returns at the first thing not found, with the reason in why; ready is set only after
// the last one.
IecTools SetUp() {
    IecTools t;
    t.folder = PLCDESK_SOURCE_DIR "/../shared/iec";
    plc_test::TempDir dir;
    std::string out, err;
    if (std::system(("test -x '" + t.folder + "/setup'").c_str()) != 0) {
        t.why = "the IEC 61131-3 tools are not beside the source tree (" + t.folder + ")";
        return t;
    }
    if (Run(dir, "'" + t.folder + "/setup' --print", out, err) != 0) {
        t.why = "the IEC 61131-3 tools could not be set up: " + err;
        return t;
    }
    const size_t at = out.find("BEREMIZ=");
    if (at == std::string::npos) {
        t.why = "setup --print names no BEREMIZ folder";
        return t;
    }
    // The path starts 8 characters after at, the length of "BEREMIZ=", and ends before the
    // newline. For "BEREMIZ=/opt/b\n" at place 0 the newline is at 14, which leaves 14 - 0 - 8 = 6
    // characters.
    t.schema = out.substr(at + 8, out.find('\n', at) - at - 8) + "/plcopen/tc6_xml_v201.xsd";
    if (std::system("command -v xmllint >/dev/null") != 0) {
        t.why = "xmllint (Debian's libxml2-utils) is not installed";
        return t;
    }
    t.ready = true;
    return t;
}

}  // namespace

// The local static is initialised once, even when several threads arrive together.
const IecTools& Tools() {
    static const IecTools tools = SetUp();
    return tools;
}

std::optional<Ticks> IecRun(const std::string& program, const std::vector<std::string>& ticks,
                            std::string& error) {
    plc_test::TempDir dir;
    WriteText(dir / "program.st", program);
    std::string input;
    for (const std::string& t : ticks) input += t + "\n";
    WriteText(dir / "ticks.txt", input);
    std::string out, err;
    // The ticks go in on standard input, which Run ties to /dev/null, so the command is put
    // together here.
    const int status = std::system(("'" + Tools().folder + "/iec-run' '" + (dir / "program.st") +
                                    "' <'" + (dir / "ticks.txt") + "' >'" + (dir / "out.txt") +
                                    "' 2>'" + (dir / "err.txt") + "'")
                                       .c_str());
    if (status != 0) {
        error = ReadText(dir / "err.txt");
        return std::nullopt;
    }
    Ticks result;
    std::istringstream lines(ReadText(dir / "out.txt"));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string word;
        words >> word >> word;  // "tick K"
        auto& values = result.emplace_back();
        while (words >> word) {
            const size_t eq = word.find('=');
            // "R0001=1" is stored as 1 under R0001; a word without "=" is passed over.
            if (eq != std::string::npos)
                values[word.substr(0, eq)] = std::atol(word.c_str() + eq + 1);
        }
    }
    // Callers can rely on one entry for each tick they gave.
    if (result.size() != ticks.size()) {
        error = "iec-run ran " + std::to_string(result.size()) + " ticks of " +
                std::to_string(ticks.size());
        return std::nullopt;
    }
    return result;
}

std::optional<std::string> PlcopenToSt(const std::string& xml, std::string& error) {
    plc_test::TempDir dir;
    WriteText(dir / "project.xml", xml);
    std::string out;
    if (Run(dir,
            "'" + Tools().folder + "/plcopen-to-st' '" + (dir / "project.xml") + "' '" +
                (dir / "program.st") + "'",
            out, error) != 0) {
        return std::nullopt;
    }
    return ReadText(dir / "program.st");
}

bool SchemaValid(const std::string& xml, std::string& error) {
    plc_test::TempDir dir;
    WriteText(dir / "project.xml", xml);
    std::string out;
    return Run(dir,
               "xmllint --noout --schema '" + Tools().schema + "' '" + (dir / "project.xml") + "'",
               out, error) == 0;
}

}  // namespace iec_test
