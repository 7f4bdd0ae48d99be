// The printer on LPT1 and where its output goes. The program writes a print job byte by byte,
// each write answering a DOS result, and ends the job so that a sink working on whole jobs (a
// PDF, PNG pages, a spooler) knows the print is complete.
//
// A PrinterSetting, which the host reads from its user, chooses the sink:
//   pdf[:PATH]      the pages rendered into a PDF, by default NAME-print.pdf here (the default)
//   png:DIR         one PNG per page, DIR/NAME-print-1.png, ...
//   raw:PATH        the exact bytes
//   device:PATH     the bytes to a printer device, never waiting without bound
//   lp[:QUEUE]      the bytes as a raw job to the printing system (lp -o raw)
//   lp-pdf[:QUEUE]  the rendered PDF to the printing system (lp)
//   none            a printer that is never ready
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_file.h"
#include "platform/page_renderer.h"

namespace pc {

namespace doserr {
// What a write to a printer that is off line, out of paper or missing answers.
constexpr int kDeviceWriteFault = 160;
}  // namespace doserr

enum class PrinterKind { kPdf, kPng, kRaw, kDevice, kLp, kLpPdf, kNone };

struct PrinterSetting {
    PrinterKind kind = PrinterKind::kPdf;
    std::string target;  // path, folder or queue; empty for the default
    // Longest wait for a device or the printing system to take a byte, or for lp to finish.
    int wait_ms = 10000;
    Paper paper = kLetterPaper;  // of the rendered pages; the raw bytes know none
};

// pdf, png and lp-pdf: the sinks that draw the pages, on paper.
bool RendersPages(PrinterKind kind);

inline constexpr char kPrinterChoices[] =
    "pdf[:PATH] (the default), png:DIR, raw:PATH, device:PATH, lp[:QUEUE], lp-pdf[:QUEUE] or "
    "none";

// An empty value is the default; nullopt for a value that names no sink.
std::optional<PrinterSetting> ParsePrinterSetting(std::string_view value);

class PrinterSink {
public:
    virtual ~PrinterSink() = default;
    virtual void start_job(const PrintJob& job) { (void)job; }
    virtual int put(uint8_t byte) = 0;  // doserr::kOk or an error
    virtual int end_job() = 0;
    // Why the last failure happened, for a tool to tell its user.
    const std::string& problem() const { return problem_; }

protected:
    int fail(std::string why) {
        problem_ = std::move(why);
        return doserr::kDeviceWriteFault;
    }

private:
    std::string problem_;
};

std::unique_ptr<PrinterSink> MakePrinterSink(const PrinterSetting& setting);

class Printer {
public:
    explicit Printer(const PrinterSetting& setting = {}) : sink_(MakePrinterSink(setting)) {}
    explicit Printer(std::unique_ptr<PrinterSink> sink) : sink_(std::move(sink)) {}

    // job.name: what the job's files are called after (the diagram name); no name is plcdesk.
    void start_job(const PrintJob& job);
    int write(uint8_t byte);
    int end_job();
    const std::string& problem() const { return sink_->problem(); }

private:
    std::unique_ptr<PrinterSink> sink_;
    bool in_job_ = false;
};

}  // namespace pc
