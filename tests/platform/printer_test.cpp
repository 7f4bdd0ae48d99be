// LPT1 and its sinks: the setting that chooses one, files and devices written byte by byte,
// the printing system through lp, and a printer that is never ready.
#include "platform/printer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "platform/temp_dir.h"
#include "support/scoped_env.h"

namespace pc {
namespace {

namespace fs = std::filesystem;

// Drives a Printer the way a program printing does: start_job, write for one byte at a time, then
// end_job. ParsePrinterSetting turns the setting text into a kind and a target, and
// MakePrinterSink builds the sink for it. Raw files, devices and lp can refuse a byte as it is
// written, whereas the PDF and PNG kinds do their work in end_job, so a caller must check both
// results. The tests use /dev/full, a named pipe and a fake lp script to bring the failures about.
TEST(PrinterSettingTest, ValuesAndRefusals) {
    struct Case {
        const char* value;
        bool ok;
        // In rows with ok false the kind and target are fillers and are not compared.
        PrinterKind kind;
        const char* target;
    } cases[] = {
        {"", true, PrinterKind::kPdf, ""},
        {"pdf", true, PrinterKind::kPdf, ""},
        {"pdf:out/a.pdf", true, PrinterKind::kPdf, "out/a.pdf"},
        {"png:pages", true, PrinterKind::kPng, "pages"},
        {"raw:/tmp/x:y", true, PrinterKind::kRaw, "/tmp/x:y"},
        {"device:/dev/usb/lp0", true, PrinterKind::kDevice, "/dev/usb/lp0"},
        {"lp", true, PrinterKind::kLp, ""},
        {"lp:office", true, PrinterKind::kLp, "office"},
        {"lp-pdf", true, PrinterKind::kLpPdf, ""},
        {"lp-pdf:office", true, PrinterKind::kLpPdf, "office"},
        {"none", true, PrinterKind::kNone, ""},
        {"png", false, {}, ""},
        {"raw", false, {}, ""},
        {"raw:", false, {}, ""},
        {"device", false, {}, ""},
        {"pdf:", false, {}, ""},
        {"none:x", false, {}, ""},
        {"PDF", false, {}, ""},
        {"printer", false, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // The text splits at the first colon only, so raw:/tmp/x:y keeps x:y in its path. Names
        // are matched in lower case, and a colon with nothing after it is refused.
        const std::optional<PrinterSetting> s = ParsePrinterSetting(c.value);
        ASSERT_EQ(s.has_value(), c.ok);
        if (!s) continue;
        EXPECT_EQ(s->kind, c.kind);
        EXPECT_EQ(s->target, c.target);
    }
}

// Makes printers for a given sink and sends them jobs in a temporary folder, so relative targets
// and files named after the job land there. Send leaves end_job to the test, as some failures show
// only then.
class PrinterTest : public pc_test::InTempDir {
protected:
    static Printer Make(PrinterKind kind, const std::string& target, int wait_ms = 2000) {
        PrinterSetting s;
        s.kind = kind;
        s.target = target;
        // Bounds how long a printer may take nothing before it counts as not ready. Tests of that
        // failure pass a short time.
        s.wait_ms = wait_ms;
        return Printer(MakePrinterSink(s));
    }
    // Sends the bytes; the index of the first refused byte, or -1.
    static int Send(Printer& p, const std::string& bytes) {
        // The job's name becomes part of the file name when a sink has no target, as in
        // JOB-print.pdf.
        p.start_job({.name = "JOB"});
        for (size_t i = 0; i < bytes.size(); ++i) {
            if (p.write(uint8_t(bytes[i])) != doserr::kOk) return int(i);
        }
        return -1;
    }
    // A fake lp first on PATH: it records its arguments and what it reads, and ends with the
    // status in FAKE_LP_STATUS.
    void InstallFakeLp() {
        const std::string bin = (dir_.path() / "bin").string();
        fs::create_directories(bin);
        // The loop leaves the last argument in f. If that names a file, the script copies it to
        // file; if not, it saves its input to in, so a test can tell how the job was handed over.
        // FAKE_LP_CLOSE comes first, to exit before anything is read.
        Write(bin + "/lp",
              "#!/bin/sh\n"
              "[ -n \"$FAKE_LP_CLOSE\" ] && exit 1\n"
              "echo \"$@\" > \"$FAKE_LP_DIR/args\"\n"
              "for a; do f=\"$a\"; done\n"
              "if [ -f \"$f\" ]; then cp \"$f\" \"$FAKE_LP_DIR/file\"; else cat > "
              "\"$FAKE_LP_DIR/in\"; fi\n"
              "exit ${FAKE_LP_STATUS:-0}\n");
        fs::permissions(bin + "/lp", fs::perms::owner_all);
        // Put before the old PATH, not in place of it, because the script still needs cp and cat.
        path_.emplace("PATH", bin + ":" + getenv("PATH"));
        lp_dir_.emplace("FAKE_LP_DIR", dir_.path().string());
    }
    // Held by the fixture so the settings outlast InstallFakeLp, and optional so that tests
    // without the fake lp leave the environment alone.
    std::optional<plc_test::ScopedEnv> path_, lp_dir_;
};

TEST_F(PrinterTest, ARawFileHoldsExactlyTheBytesSent) {
    Printer p = Make(PrinterKind::kRaw, "out.prn");
    std::string bytes;
    // All 256 values, so that a newline, a zero or a Ctrl-Z changed or dropped on the way would
    // show.
    for (int i = 0; i < 256; ++i) bytes += char(i);
    EXPECT_EQ(Send(p, bytes), -1);
    EXPECT_EQ(p.end_job(), doserr::kOk);
    EXPECT_EQ(Read("out.prn"), bytes);
    EXPECT_EQ(Send(p, "again"), -1);
    EXPECT_EQ(p.end_job(), doserr::kOk);
    EXPECT_EQ(Read("out.prn"), "again") << "each print is a file of its own";
}

// /dev/full opens normally and then fails each write for lack of space. An answer of 0 from Send
// means that the first byte was refused, so these sinks may not hold bytes back and report the
// failure later.
TEST_F(PrinterTest, AFullDiskOrAMissingPrinterFailsAtTheFirstByte) {
    struct Case {
        PrinterKind kind;
        const char* target;
    } cases[] = {{PrinterKind::kRaw, "/dev/full"},
                 {PrinterKind::kDevice, "/dev/full"},
                 {PrinterKind::kDevice, "/nonexistent/lp0"},
                 {PrinterKind::kRaw, "/nonexistent/out.prn"},
                 {PrinterKind::kNone, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        Printer p = Make(c.kind, c.target);
        EXPECT_EQ(Send(p, "abc"), 0);
        EXPECT_NE(p.write('d'), doserr::kOk) << "the rest of the job is refused";
        EXPECT_FALSE(p.problem().empty());
        p.end_job();
    }
}

TEST_F(PrinterTest, APrinterThatTakesNothingFailsAfterTheBoundedWait) {
    ASSERT_EQ(::mkfifo("lp0", 0600), 0);
    // Opened before the printer, since a pipe without a reader cannot be opened for writing
    // without waiting or failing. O_NONBLOCK lets this open return although no writer exists yet.
    const int reader = ::open("lp0", O_RDONLY | O_NONBLOCK);  // open, but never read
    ASSERT_GE(reader, 0);
    Printer p = Make(PrinterKind::kDevice, "lp0", 200);
    const auto start = std::chrono::steady_clock::now();
    // A megabyte is far more than a Linux pipe holds by default, 64 KiB, so the job must stall
    // partway.
    const int refused = Send(p, std::string(1 << 20, 'x'));
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GT(refused, 0) << "the pipe's buffer fills, then the printer is not ready";
    // Much longer than the 200 ms wait, so a slow machine passes but an endless wait does not.
    EXPECT_LT(waited, std::chrono::seconds(20));
    EXPECT_NE(p.problem().find("not ready"), std::string::npos) << p.problem();
    p.end_job();
    ::close(reader);
}

TEST_F(PrinterTest, LpTakesTheRawJobOnItsInput) {
    InstallFakeLp();
    Printer p = Make(PrinterKind::kLp, "office");
    EXPECT_EQ(Send(p, "page\r\n\x0c"), -1);
    EXPECT_EQ(p.end_job(), doserr::kOk);
    EXPECT_EQ(Read("in"), "page\r\n\x0c");
    EXPECT_EQ(Read("args"), "-o raw -d office\n");
}

TEST_F(PrinterTest, AFailingLpIsAPrinterErrorAndTheProgramLivesOn) {
    InstallFakeLp();
    plc_test::ScopedEnv status("FAKE_LP_STATUS", "1");
    for (const PrinterKind kind : {PrinterKind::kLp, PrinterKind::kLpPdf}) {
        Printer p = Make(kind, "");
        const int refused = Send(p, std::string(200000, 'x'));  // more than a pipe holds
        const int ended = p.end_job();
        // The failure may surface while bytes are sent or only once lp's exit status is known, so
        // either one counts.
        EXPECT_TRUE(refused >= 0 || ended != doserr::kOk);
    }
    // An lp that goes away without reading: writing into its closed pipe must not end us.
    plc_test::ScopedEnv closes("FAKE_LP_CLOSE", "1");
    Printer gone = Make(PrinterKind::kLp, "");
    // The job is larger than the pipe, so some write must meet the closed end. By default that
    // raises SIGPIPE, which would kill the whole test program.
    EXPECT_GE(Send(gone, std::string(1 << 20, 'x')), 0);
    EXPECT_NE(gone.end_job(), doserr::kOk);
    // lp that is not there at all.
    plc_test::ScopedEnv no_path("PATH", "/nonexistent");
    Printer p = Make(PrinterKind::kLp, "");
    EXPECT_EQ(Send(p, "x"), 0);
    EXPECT_EQ(p.problem(), "lp is not installed (the package cups-client brings it)");
}

TEST_F(PrinterTest, LpPdfPrintsTheRenderedPdfAndLeavesNoFileBehind) {
    InstallFakeLp();
    // Puts temporary files in the test's folder, where the loop at the end can find one left
    // behind.
    plc_test::ScopedEnv tmp("TMPDIR", dir_.path().string());
    Printer p = Make(PrinterKind::kLpPdf, "office");
    EXPECT_EQ(Send(p, "\xb3 hello\r\n"), -1);
    EXPECT_EQ(p.end_job(), doserr::kOk);
    EXPECT_EQ(Read("file").substr(0, 5), "%PDF-");
    // The ten characters cover the option and the printer's name; the PDF's path follows and is
    // not fixed.
    EXPECT_EQ(Read("args").substr(0, 10), "-d office ");
    for (const auto& e : fs::directory_iterator(dir_.path())) {
        EXPECT_EQ(e.path().filename().string().find("plcdesk-print"), std::string::npos);
    }
}

TEST_F(PrinterTest, PdfAndPngSinksWriteWhenTheJobEnds) {
    Printer pdf = Make(PrinterKind::kPdf, "");
    EXPECT_EQ(Send(pdf, "x\r\n"), -1);
    EXPECT_FALSE(fs::exists("JOB-print.pdf")) << "nothing before the job ends";
    EXPECT_EQ(pdf.end_job(), doserr::kOk);
    EXPECT_EQ(Read("JOB-print.pdf").substr(0, 5), "%PDF-");

    Printer png = Make(PrinterKind::kPng, "pages");
    // 66 line feeds bring the head to the top of the second sheet, and the 67th moves it down that
    // sheet. That makes it a page although nothing is printed on it, hence two files.
    EXPECT_EQ(Send(png, std::string(67, '\n')), -1);
    EXPECT_EQ(png.end_job(), doserr::kOk);
    EXPECT_TRUE(fs::exists("pages/JOB-print-1.png"));
    EXPECT_TRUE(fs::exists("pages/JOB-print-2.png"));

    Printer bad = Make(PrinterKind::kPdf, "/nonexistent/x.pdf");
    // Unlike a raw file with a bad path, a PDF takes its bytes without complaint and fails at the
    // end.
    EXPECT_EQ(Send(bad, "x"), -1);
    EXPECT_NE(bad.end_job(), doserr::kOk);
}

}  // namespace
}  // namespace pc
