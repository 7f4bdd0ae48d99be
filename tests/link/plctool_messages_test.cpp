// What the built plctool says on stderr for each cause, word for word: English, the program's
// own text quoted in UTF-8 after it; and the keys of its JSON outputs, which scripts read.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "compile_fixture.h"
#include "compiler/compile_messages.h"
#include "diagram/diagram_file.h"
#include "diagram/yu_text.h"
#include "english_messages.h"
#include "link/monitor_snapshot.h"
#include "monitor_subcommand.h"
#include "platform/dos_file.h"
#include "support/sav_file.h"
#include "watch_subcommand.h"

namespace {

namespace fs = std::filesystem;
// Provokes each kind of failure in the built plctool through the shell and compares its whole
// error output, then calls the message and JSON functions in-process with made-up snapshots and
// results. SilentPty stands in for a line on which no PLC answers, and AdaptersHere works out the
// part of a message that depends on the machine. The in-process tests guard the JSON key names and
// their order, and the rule that no cause falls back to the general sentence.
const std::string kBin = PLCDESK_BIN_DIR;
// Starts with a space because it is appended directly to the port's path.
constexpr char kLine[] = " --baud 9600 --address A";

using plc_test::WriteSav;

// A file that cannot be opened reads as an empty text.
std::string ReadText(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A pseudo-terminal that nobody answers on.
struct SilentPty {
    // The master side stays open but is never read or answered. The slave thus opens as a real
    // terminal, and a command fails for want of an answer, not for want of a device. O_NOCTTY
    // keeps it from becoming the test's controlling terminal.
    SilentPty() {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        EXPECT_GE(master, 0);
        ::grantpt(master);
        ::unlockpt(master);
        // ptsname returns a buffer that its next call may overwrite; the copy matters because the
        // test makes two of these in a row.
        slave = ::ptsname(master);
    }
    ~SilentPty() { ::close(master); }
    int master = -1;
    std::string slave;
};

// What "no such device" adds: the serial adapters of this machine.
std::string AdaptersHere() {
    std::vector<std::string> found;
    std::error_code ec;
    // With the error code given, a /dev that cannot be opened yields no entries instead of an
    // exception, and the text for "none" results.
    for (const auto& e : fs::directory_iterator("/dev", ec)) {
        const std::string name = e.path().filename().string();
        if (name.starts_with("ttyUSB") || name.starts_with("ttyACM")) {
            found.push_back(e.path().string());
        }
    }
    if (found.empty()) return "no USB serial adapter is plugged in";
    // The tool's line is compared word for word, so both must name the same adapters in the same
    // order; here it is the order of the directory.
    std::string list = "serial devices here:";
    for (const std::string& f : found) list += " " + f;
    return list;
}

TEST(PlctoolMessages, EachCauseHasItsEnglishLineWithTheProgramsTextQuoted) {
    const std::string tool = kBin + "/plctool";
    ASSERT_TRUE(fs::exists(tool)) << "build the plctool target";
    compiler_test::TempFolder folder;
    compiler_test::Sketch bad;
    bad.Row(0, "1:0001 > <:0100").Row(2, "1:0001 y > <:0100").Row(3, "1:0002 Q");
    WriteSav("BAD.sav", bad.diagram());
    compiler_test::Sketch good;
    good.Row(0, "1:0001 > <:0100");
    WriteSav("NOCODE.sav", good.diagram());
    // A directory under the name the file is first written to makes the creation fail even for
    // root, whom missing write permission would not stop.
    fs::create_directory(pc::PendingName("NOCODE.cod"));  // the code file cannot be created
    std::ofstream("JUNK.sav") << "not a diagram";
    std::ofstream("ODD.cod", std::ios::binary) << "ab";
    // The length must be given, since a plain literal would end at its first zero byte and leave
    // an empty file.
    std::ofstream("ONE.cod", std::ios::binary) << std::string("\0\0\0", 3);
    std::ofstream("END.cod", std::ios::binary) << std::string("\0\0\0", 3);
    SilentPty silent, held;
    // The lock belongs to this open descriptor, so it must stay open until the cases have run. The
    // tool opens the device anew and then meets the lock as a stranger would.
    const int lock = ::open(held.slave.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
    const std::string quiet = " --port " + silent.slave + kLine;

    struct Case {
        const char* cause;
        std::string args;
        int status;
        std::string err;
    };
    // Status 1 stands for a PLC that does not answer and a diagram that does not compile, 2 for
    // file trouble in compile and download, 11 for the device. create and merge report their file
    // trouble with 1.
    const Case cases[] = {
        {"no answer", "run" + quiet, 1,
         "plctool run: the PLC did not answer (\"greška u komunikaciji: PLC NE ODGOVARA\")\n"},
        {"no answer to the monitor", "monitor" + quiet, 1,
         "plctool monitor: the PLC did not answer (\"Greška u komunikaciji (PLC ne "
         "odgovara)\")\n"},
        {"device missing", std::string("stop --port /dev/plcdesk-none") + kLine, 11,
         "plctool stop: /dev/plcdesk-none (--port): no such device; " + AdaptersHere() + "\n"},
        {"device busy", "download ONE --port " + held.slave + kLine, 11,
         "plctool download: " + held.slave +
             " (--port): busy: another program has it open; close that program and try "
             "again\n"},
        {"compile error", "compile bad", 1,
         "plctool compile: BAD.sav, row 3: wrongly connected, closed or going back "
         "(\"pogrešno vezano, zatvoreno ili ide nazad\")\n"},
        {"disk error", "compile nocode", 2,
         "plctool compile: NOCODE.cod: cannot be created: the disk failed or is full "
         "(\"GRESKA NA DISKU ILI DISK PUN\")\n"},
        {"missing file", "download nosuch --port /dev/null" + std::string(kLine), 2,
         "plctool download: NOSUCH.cod: not found or unreadable (\"FAJL NE POSTOJI ILI GREŠKA "
         "NA DISKU\")\n"},
        {"missing code file of the creator", "create none", 1,
         "plctool create: NONE.cod: the code file does not exist or the disk failed (\"FAJL NE "
         "POSTOJI ILI GREŠKA NA DISKU\")\n"},
        {"bad format of a code file", "download odd --port /dev/null" + std::string(kLine), 2,
         "plctool download: ODD.cod: of a bad format (empty, or not whole records) (\"FAJL JE "
         "LOŠEG FORMATA\")\n"},
        {"bad format of a diagram file", "compile junk", 2,
         "plctool compile: JUNK.sav: not a diagram file (\"Greška u fajlu!\")\n"},
        {"bad format of a merged file", "merge end odd", 1,
         "plctool merge: ODD.cod is of a bad format or cannot be read (\"LOŠ FORMAT FAJLA "
         "ODD.cod\")\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cause);
        // The temporary configuration directory keeps the settings of whoever runs the test out of
        // the result. The shell empties both output files for each case, so nothing carries over
        // from the one before.
        const int raw = std::system(("XDG_CONFIG_HOME='" + folder.path() + "' '" + tool + "' " +
                                     c.args + " >out.txt 2>err.txt")
                                        .c_str());
        EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, c.status);
        EXPECT_EQ(ReadText("err.txt"), c.err);
        // Errors must go to stderr alone, so that a script reading stdout gets no stray text.
        EXPECT_EQ(ReadText("out.txt"), "");
    }
    ::close(lock);
}

// The keys of every object in a JSON text, each once, in the order they first come.
std::vector<std::string> KeysOf(const std::string& json) {
    std::vector<std::string> keys;
    // Takes a quoted name of small letters and underscores with the colon right after it.
    // {"n":3,"on":1,"n":4} gives n, on. A key with a digit or a capital would go unnoticed.
    const std::regex key("\"([a-z_]+)\":");
    for (auto it = std::sregex_iterator(json.begin(), json.end(), key);
         it != std::sregex_iterator(); ++it) {
        const std::string k = (*it)[1];
        // A linear search instead of a set, since a set would lose the order of first appearance
        // that the tests compare.
        if (std::find(keys.begin(), keys.end(), k) == keys.end()) keys.push_back(k);
    }
    return keys;
}

TEST(PlctoolMessages, JsonKeysStayAsScriptsReadThem) {
    plclink::MonitorSnapshot shot;
    shot.relays[1] = 0xFF;
    shot.data[0x500 + 3] = 20;  // timer 3: preset 20, value 5
    shot.data[0x700 + 3] = 5;
    shot.data[0x100 + 2] = 7;  // counter 2: preset 7
    // The keys inside a timer entry appear only if a timer is present, hence the values set above.
    // The counters use names already seen, so nothing follows "counters" in the list.
    EXPECT_EQ(KeysOf(plctool::SnapshotJson(shot)),
              (std::vector<std::string>{
                  "status", "outputs", "inputs", "running", "valid", "short_cycle",
                  "communication_error", "cycle_error", "eeprom_bytes", "eeprom_alarm", "cycles",
                  "relays", "holding_relays", "timers", "n", "preset", "value", "on", "counters"}));
    // Here "n" is first met as the line's own number and "on" before the timers, so neither is
    // repeated after "timers".
    EXPECT_EQ(KeysOf(plctool::WatchLine(shot, true, 1, 0)),
              (std::vector<std::string>{"n", "at_ms", "status", "running", "valid", "short_cycle",
                                        "communication_error", "cycle_error", "eeprom_bytes",
                                        "eeprom_alarm", "cycles", "on", "timers", "preset", "value",
                                        "counters"}));
}

// Every result of the link and every message of the compiler has its own English sentence,
// never the catch-all one.
TEST(PlctoolMessages, EveryCauseHasItsOwnSentence) {
    using plclink::LinkResult;
    // Ten results with four commands make 40 pairs, including pairs a real run may never produce.
    // A result added to the enum must be added here by hand.
    for (const LinkResult r :
         {LinkResult::kSuccess, LinkResult::kNoAnswer, LinkResult::kUnknownCode,
          LinkResult::kDoesNotFit, LinkResult::kCommunication, LinkResult::kEepromWrite,
          LinkResult::kTooLarge, LinkResult::kWrongFormat, LinkResult::kDiskError,
          LinkResult::kInvalidInstruction}) {
        for (const plclink::PlcCommand c :
             {plclink::PlcCommand::kDownload, plclink::PlcCommand::kUpload,
              plclink::PlcCommand::kStop, plclink::PlcCommand::kResume}) {
            // The text must end with the program's own message for the same pair, converted to
            // UTF-8 and quoted, and must not begin with the general sentence.
            const std::string text = plctool::LinkResultText(r, c);
            const std::string quoted =
                " (\"" + diagram::YuToUtf8(plclink::LinkResultMessage(r, c)) + "\")";
            EXPECT_TRUE(text.ends_with(quoted)) << text;
            EXPECT_FALSE(text.starts_with("the PLC link failed")) << text;
        }
    }
    namespace msg = compiler::msg;
    compiler::CompileResult result;
    result.error = compiler::CompileError::kInDiagram;
    // The result object is reused and only its message changes, so the sentence has to be chosen
    // by the text of the message.
    for (const std::string own :
         {msg::kEmptyDiagram, msg::kUnknownElement, msg::kNoInputs, msg::kDeadEnd, msg::kTooDeep,
          msg::kTooHigh, msg::kNotOneOutput, msg::kTooComplex, msg::kNoContacts}) {
        result.message = own;
        const std::string text = plctool::CompileErrorText(result, compiler_test::kConnError);
        EXPECT_FALSE(text.starts_with("the diagram does not compile")) << text;
        EXPECT_TRUE(text.ends_with(" (\"" + diagram::YuToUtf8(own) + "\")")) << text;
    }
    // This wording is handed to CompileErrorText as its second argument and is not among the
    // constants above, so it gets a check of its own.
    result.message = compiler_test::kConnError;
    EXPECT_EQ(plctool::CompileErrorText(result, compiler_test::kConnError),
              "badly connected (\"loše veze\")");
    // The text contains a number, so comparing with one fixed message cannot recognise it; the 7
    // must also survive in the quoted part.
    result.message = msg::Internal(7);
    EXPECT_EQ(plctool::CompileErrorText(result, compiler_test::kConnError),
              "an internal check of the compiler failed (\"Oops! Nije trebalo da se desi (7)\")");
}

}  // namespace
