// The sinks behind LPT1: files and devices written as the bytes come, the printing system fed
// through a pipe, and the rendered pages written when a job ends.
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/page_renderer.h"
#include "platform/printer.h"

extern char** environ;

namespace pc {

namespace {

int64_t NowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t{ts.tv_sec} * 1000 + ts.tv_nsec / 1000000;
}

// A write to a pipe whose reader has gone must fail the write, not end the program.
void IgnoreBrokenPipes() { ::signal(SIGPIPE, SIG_IGN); }

// One byte to a non-blocking descriptor, waiting at most wait_ms for it to be taken.
bool PutByte(int fd, uint8_t byte, int wait_ms, std::string* why) {
    const int64_t deadline = NowMs() + wait_ms;
    for (;;) {
        const ssize_t n = ::write(fd, &byte, 1);
        if (n == 1) return true;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) {
            *why = std::strerror(errno);
            return false;
        }
        const int64_t left = deadline - NowMs();
        if (left <= 0) {
            *why = "not ready (nothing taken for " + std::to_string(wait_ms / 1000) + " s)";
            return false;
        }
        pollfd p{fd, POLLOUT, 0};
        ::poll(&p, 1, static_cast<int>(left));
    }
}

// Waits for a child at most wait_ms; one that does not end by then is stopped. True when it
// ended with status 0.
bool ChildSucceeded(pid_t child, int wait_ms) {
    const int64_t deadline = NowMs() + wait_ms;
    int status = 0;
    for (;;) {
        const pid_t got = ::waitpid(child, &status, WNOHANG);
        if (got == child) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (got < 0 && errno != EINTR) return false;
        if (NowMs() >= deadline) {
            ::kill(child, SIGTERM);
            ::waitpid(child, &status, 0);
            return false;
        }
        ::usleep(5000);
    }
}

// lp with its arguments, its input from stdin_fd (or none), its report line dropped.
pid_t StartLp(const std::vector<std::string>& args, int stdin_fd) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>("lp"));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdin_fd >= 0) posix_spawn_file_actions_adddup2(&actions, stdin_fd, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // lp gets the broken-pipe signal back that this program ignores.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t pipe_signal;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &pipe_signal);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t child = -1;
    const int rc = ::posix_spawnp(&child, "lp", &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) errno = rc;
    return rc == 0 ? child : -1;
}

// Why lp could not be started; a missing lp is named with the package that brings it.
std::string LpStartFailure(int err) {
    if (err == ENOENT) return "lp is not installed (the package cups-client brings it)";
    return std::string("cannot start lp: ") + std::strerror(err);
}

std::vector<std::string> QueueArgs(const std::string& queue) {
    if (queue.empty()) return {};
    return {"-d", queue};
}

class NoPrinter final : public PrinterSink {
public:
    int put(uint8_t) override { return fail("no printer (the printer chosen is none)"); }
    int end_job() override { return doserr::kOk; }
};

// Bytes straight to a file, a device or the printing system, as they come. After a failure the
// rest of the job is refused.
class StreamSink final : public PrinterSink {
public:
    // A device or file may be a pipe too.
    explicit StreamSink(const PrinterSetting& s) : setting_(s) { IgnoreBrokenPipes(); }
    ~StreamSink() override { close_stream(); }

    void start_job(const PrintJob&) override { failed_ = false; }

    int put(uint8_t byte) override {
        if (failed_) return doserr::kDeviceWriteFault;
        if (fd_ < 0 && !open_stream()) return refuse();
        std::string why;
        if (!PutByte(fd_, byte, setting_.wait_ms, &why)) {
            failed_ = true;
            close_stream();
            return fail(describe() + ": " + why);
        }
        return doserr::kOk;
    }

    int end_job() override {
        const bool ok = close_stream();
        if (failed_) return doserr::kDeviceWriteFault;
        return ok ? doserr::kOk : fail(describe() + " failed");
    }

private:
    std::string describe() const {
        if (setting_.kind == PrinterKind::kLp) return "lp";
        return setting_.target;
    }

    int refuse() {
        failed_ = true;
        if (setting_.kind == PrinterKind::kLp) return fail(LpStartFailure(errno));
        return fail("cannot open " + describe() + ": " + std::strerror(errno));
    }

    bool open_stream() {
        switch (setting_.kind) {
            case PrinterKind::kRaw:
                fd_ = ::open(setting_.target.c_str(),
                             O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0644);
                break;
            case PrinterKind::kDevice:
                fd_ = ::open(setting_.target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                break;
            default:
                return open_lp();
        }
        return fd_ >= 0;
    }

    bool open_lp() {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) return false;
        std::vector<std::string> args = {"-o", "raw"};
        for (const std::string& a : QueueArgs(setting_.target)) args.push_back(a);
        child_ = StartLp(args, ends[0]);
        const int err = errno;
        ::close(ends[0]);
        if (child_ < 0) {
            ::close(ends[1]);
            errno = err;
            return false;
        }
        fd_ = ends[1];
        ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
        return true;
    }

    // True when everything written was taken: the file closed cleanly, lp ended well.
    bool close_stream() {
        bool ok = true;
        if (fd_ >= 0) ok = ::close(fd_) == 0;
        fd_ = -1;
        if (child_ > 0) ok = ChildSucceeded(child_, setting_.wait_ms) && ok;
        child_ = -1;
        return ok;
    }

    PrinterSetting setting_;
    int fd_ = -1;
    pid_t child_ = -1;
    bool failed_ = false;
};

// The job collected and rendered when it ends: into a PDF, PNG pages, or a PDF for lp.
class PagesSink final : public PrinterSink {
public:
    explicit PagesSink(const PrinterSetting& s) : setting_(s) {}

    void start_job(const PrintJob& job) override {
        job_ = job;
        bytes_.clear();
    }
    int put(uint8_t byte) override {
        bytes_.push_back(byte);
        return doserr::kOk;
    }
    int end_job() override {
        if (bytes_.empty()) return doserr::kOk;
        const std::vector<PrintedPage> pages = LayOutPrinterBytes(bytes_);
        bytes_.clear();
        std::string why;
        bool ok = false;
        switch (setting_.kind) {
            case PrinterKind::kPdf:
                ok = WritePagesPdf(pages, setting_.paper, job_, pdf_path(), &why);
                break;
            case PrinterKind::kPng:
                ok = WritePng(pages, &why);
                break;
            default:
                ok = PrintPdfWithLp(pages, &why);
                break;
        }
        return ok ? doserr::kOk : fail(why);
    }

private:
    std::string stem() const { return job_.name + "-print"; }
    std::string pdf_path() const {
        return setting_.target.empty() ? stem() + ".pdf" : setting_.target;
    }

    bool WritePng(const std::vector<PrintedPage>& pages, std::string* why) {
        const std::string& dir = setting_.target;
        if (::mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) {
            *why = "cannot make " + dir + ": " + std::strerror(errno);
            return false;
        }
        return WritePagesPng(pages, setting_.paper, job_, dir, stem(), nullptr, why);
    }

    bool PrintPdfWithLp(const std::vector<PrintedPage>& pages, std::string* why) {
        const char* tmp = std::getenv("TMPDIR");
        std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/plcdesk-print-XXXXXX";
        const int fd = ::mkstemp(path.data());
        if (fd < 0) {
            *why = "cannot make a temporary file for lp";
            return false;
        }
        ::close(fd);
        bool ok = WritePagesPdf(pages, setting_.paper, job_, path, why);
        if (ok) {
            std::vector<std::string> args = QueueArgs(setting_.target);
            args.push_back(path);
            const pid_t child = StartLp(args, -1);
            if (child < 0) {
                ok = false;
                *why = LpStartFailure(errno);
            } else {
                ok = ChildSucceeded(child, setting_.wait_ms);
                if (!ok) *why = "lp failed";
            }
        }
        ::unlink(path.c_str());
        return ok;
    }

    PrinterSetting setting_;
    PrintJob job_;
    std::vector<uint8_t> bytes_;
};

}  // namespace

std::unique_ptr<PrinterSink> MakePrinterSink(const PrinterSetting& setting) {
    switch (setting.kind) {
        case PrinterKind::kNone:
            return std::make_unique<NoPrinter>();
        case PrinterKind::kRaw:
        case PrinterKind::kDevice:
        case PrinterKind::kLp:
            return std::make_unique<StreamSink>(setting);
        case PrinterKind::kPdf:
        case PrinterKind::kPng:
        case PrinterKind::kLpPdf:
            return std::make_unique<PagesSink>(setting);
    }
    return std::make_unique<NoPrinter>();
}

}  // namespace pc
