/*
 * Parses the printer setting and passes print jobs on to the sink. Printer tracks whether a job is
 * open: start_job or a first write opens it, end_job closes it and returns the sink's result. The
 * sink therefore gets bytes only inside a job.
 */
#include "platform/printer.h"

#include <ctime>

namespace pc {

namespace {

constexpr char kDefaultJobName[] = "plcdesk";

struct KindName {
    std::string_view name;
    PrinterKind kind;
    bool needs_target;
};
constexpr KindName kKinds[] = {
    {"pdf", PrinterKind::kPdf, false},   {"png", PrinterKind::kPng, true},
    {"raw", PrinterKind::kRaw, true},    {"device", PrinterKind::kDevice, true},
    {"lp", PrinterKind::kLp, false},     {"lp-pdf", PrinterKind::kLpPdf, false},
    {"none", PrinterKind::kNone, false},
};

}  // namespace

std::optional<PrinterSetting> ParsePrinterSetting(std::string_view value) {
    if (value.empty()) return PrinterSetting{};
    // Split at the first colon, so a target may hold more: raw:a:b gives the target a:b.
    const size_t colon = value.find(':');
    const std::string_view name = value.substr(0, colon);
    const std::string_view target =
        colon == std::string_view::npos ? std::string_view{} : value.substr(colon + 1);
    for (const KindName& k : kKinds) {
        if (k.name != name) continue;
        if (k.kind == PrinterKind::kNone && colon != std::string_view::npos) return std::nullopt;
        // A colon must bring a target: "pdf" passes, "pdf:" does not.
        if (colon != std::string_view::npos && target.empty()) return std::nullopt;
        if (k.needs_target && target.empty()) return std::nullopt;
        PrinterSetting s;
        s.kind = k.kind;
        s.target = std::string(target);
        return s;
    }
    return std::nullopt;
}

bool RendersPages(PrinterKind kind) {
    return kind == PrinterKind::kPdf || kind == PrinterKind::kPng || kind == PrinterKind::kLpPdf;
}

void Printer::start_job(const PrintJob& job) {
    // PagesSink drops its collected bytes at a new start, so an open job is ended first.
    if (in_job_) end_job();
    PrintJob named = job;
    if (named.name.empty()) named.name = kDefaultJobName;
    sink_->start_job(named);
    in_job_ = true;
}

int Printer::write(uint8_t byte) {
    if (!in_job_) start_job({.name = kDefaultJobName, .printed = std::time(nullptr)});
    return sink_->put(byte);
}

int Printer::end_job() {
    if (!in_job_) return doserr::kOk;
    // Cleared first, so the job is over even if the sink fails.
    in_job_ = false;
    return sink_->end_job();
}

}  // namespace pc
