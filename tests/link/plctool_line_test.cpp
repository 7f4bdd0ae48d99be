// plctool's PLC commands in-process, up to the device: the exit status of each cause and the
// messages that name the option the user gave.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "download_subcommand.h"
#include "exit_status.h"
#include "monitor_subcommand.h"
#include "run_stop_subcommand.h"
#include "support/current_dir.h"
#include "upload_subcommand.h"

namespace {

using Command = int (*)(std::span<const std::string>, std::string_view, std::ostream&,
                        std::ostream&);

// Calls the subcommand functions directly and compares the returned status and the beginning of
// the error text. RunLine adds a speed and an address to the arguments of each case and gathers
// the status and both streams in a ToolRun. The table holds wrong usage, unusable files and
// devices that cannot be opened, so no case gets as far as talking to a PLC.
struct ToolRun {
    int status;
    std::string out, err;
};

ToolRun RunLine(Command command, std::vector<std::string> args) {
    // An empty argument list becomes "--baud 9600 --address A", which still names no file, so
    // download answers with its usage line.
    for (const char* a : {"--baud", "9600", "--address", "A"}) args.push_back(a);
    std::ostringstream out, err;
    const int status = command(args, "", out, err);
    return {status, out.str(), err.str()};
}

TEST(PlctoolLine, EachCauseHasItsOwnExitStatus) {
    plc_test::CurrentDirIn dir;
    // compile wrote FIRST.cod; the download is asked for "first".
    std::ofstream("FIRST.cod", std::ios::binary) << std::string("\x00\x00\x00", 3);
    // Two bytes cannot be whole records; the three zero bytes above make exactly one.
    std::ofstream("ODD.cod", std::ios::binary) << "ab";
    struct Case {
        Command command;
        std::vector<std::string> args;
        int status;
        std::string err_start;
    };
    // The file cases name /dev/null, which is no serial device, and still expect the file's error:
    // the code file must be examined before the port. The device cases therefore need a good file,
    // or a command that reads none.
    const Case cases[] = {
        {plctool::DownloadCommand, {}, plctool::kExitUsageOrFile, "usage: plctool download"},
        {plctool::StopCommand, {"extra"}, plctool::kExitUsageOrFile, "usage: plctool stop"},
        {plctool::DownloadCommand,
         {"nosuch", "--port", "/dev/null"},
         plctool::kExitUsageOrFile,
         "plctool download: NOSUCH.cod: not found or unreadable (\"FAJL NE POSTOJI"},
        {plctool::DownloadCommand,
         {"odd", "--port", "/dev/null"},
         plctool::kExitUsageOrFile,
         "plctool download: ODD.cod: of a bad format (empty, or not whole records) (\"FAJL JE "
         "LOŠEG FORMATA\")"},
        {plctool::DownloadCommand,
         {"first", "--port", "/dev/nonexistent"},
         plctool::kExitDevice,
         "plctool download: /dev/nonexistent (--port): no such device"},
        {plctool::RunCommand,
         {"--port", "/dev/nonexistent"},
         plctool::kExitDevice,
         "plctool run: /dev/nonexistent (--port): no such device"},
        {plctool::UploadCommand,
         {"back", "--port", "/etc/passwd"},
         plctool::kExitDevice,
         "plctool upload: /etc/passwd (--port): not a serial device (not a tty); name a serial "
         "device in --port\n"},
        {plctool::MonitorCommand,
         {"--port", "/etc/passwd"},
         plctool::kExitDevice,
         "plctool monitor: /etc/passwd (--port): not a serial device"},
    };
    for (const Case& c : cases) {
        const ToolRun run = RunLine(c.command, c.args);
        EXPECT_EQ(run.status, c.status) << run.err;
        // rfind with position 0 tries only the start of the text, so this is a prefix check; the
        // rest of the message may vary.
        EXPECT_EQ(run.err.rfind(c.err_start, 0), 0u) << run.err;
        // A user of plctool must not be sent to the other program by a shared message.
        EXPECT_EQ(run.err.find("plcdesk"), std::string::npos) << run.err;
    }
    EXPECT_FALSE(std::ifstream("back.cod")) << "a failed upload leaves nothing";
}

}  // namespace
