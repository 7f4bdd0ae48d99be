// Watchers of the bytes on the wire for the pty program: the trace of every line each way with
// its time, and the statistics of each transaction (characters each way, the time the wire
// needs for them at its rate, and the time it really took).
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace plcemu {

// Writes "T ms > line" for lines from the workbench and "T ms < line" for the PLC's, bytes
// outside printable ASCII as \xHH; a line cut off is written when the other side speaks.
class TraceLog {
public:
    explicit TraceLog(std::FILE* out) : out_(out) {}
    void byte_in(uint8_t b, uint64_t t_us);
    void byte_out(uint8_t b, uint64_t t_us);
    void flush_partial();

private:
    void add(std::string& line, uint64_t& start, uint8_t b, uint64_t t_us);
    void write(char dir, const std::string& line, uint64_t start, bool complete);

    std::FILE* out_;
    std::string in_, out_line_;
    uint64_t in_start_ = 0, out_start_ = 0;
};

struct TransactionStats {
    uint32_t number = 0;
    uint64_t chars_in = 0, chars_out = 0;
    uint64_t first_us = 0, last_us = 0;  // first bit in, last byte through
    uint32_t rate = 0;
    uint64_t wire_us() const;
    uint64_t elapsed_us() const { return last_us - first_us; }
};

// A transaction begins with a select message and ends with the release or the next select.
class WireStats {
public:
    explicit WireStats(std::FILE* out) : out_(out) {}
    // A byte from the workbench that has arrived at t_us, at rate bit/s.
    void byte_in(uint8_t b, uint64_t t_us, uint32_t rate);
    void byte_out(uint8_t b, uint64_t t_us);
    void finish();  // prints the transaction in progress, if any
    const TransactionStats& last() const { return last_; }

private:
    void print(const TransactionStats& s);

    std::FILE* out_;
    TransactionStats current_;
    TransactionStats last_;
    bool active_ = false;
    std::string line_;         // the first bytes of the line coming in
    uint64_t line_bytes_ = 0;  // its length so far
    uint64_t line_start_us_ = 0;
    uint64_t last_before_line_us_ = 0;  // where the transaction stood before this line
    uint32_t count_ = 0;
};

}  // namespace plcemu
