/*
 * Listens to the bytes of both directions and reports them in two ways. TraceLog gathers each
 * direction into lines and writes one at its line feed; an incoming byte also forces out an answer
 * still lacking its own. WireStats looks for select messages among the incoming lines and counts
 * the characters of both directions from one select to the release or the next select. Neither
 * alters the bytes, and times come from the caller in microseconds.
 */
#include "plcemu/wire_watch.h"

#include "plcemu/line_rate.h"

namespace plcemu {

namespace {

constexpr size_t kTraceLineCap = 512;

// The backslash is escaped as well, as \x5C, so that an escape in the trace cannot be mistaken for
// text that was sent.
std::string Printable(const std::string& line) {
    std::string out;
    for (unsigned char c : line) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\x%02X", c);
            out += esc;
        }
    }
    return out;
}

}  // namespace

void TraceLog::add(std::string& line, uint64_t& start, uint8_t b, uint64_t t_us) {
    if (line.empty()) start = t_us;
    // Bytes past the cap are left out of the trace, so an endless answer cannot grow the buffer.
    if (line.size() < kTraceLineCap) line += static_cast<char>(b);
}

void TraceLog::write(char dir, const std::string& line, uint64_t start, bool complete) {
    std::fprintf(out_, "%12.3f ms %c %s%s\n", static_cast<double>(start) / 1000.0, dir,
                 Printable(line).c_str(), complete ? "" : "  (no line feed)");
    std::fflush(out_);
}

void TraceLog::byte_in(uint8_t b, uint64_t t_us) {
    if (!out_line_.empty()) {
        write('<', out_line_, out_start_, false);
        out_line_.clear();
    }
    if (b == '\n') {
        write('>', in_, in_start_, true);
        in_.clear();
        return;
    }
    add(in_, in_start_, b, t_us);
}

void TraceLog::byte_out(uint8_t b, uint64_t t_us) {
    if (b == '\n') {
        // An empty line has no first byte to give it a start, so the line feed's time stands in.
        write('<', out_line_, out_line_.empty() ? t_us : out_start_, true);
        out_line_.clear();
        return;
    }
    add(out_line_, out_start_, b, t_us);
}

void TraceLog::flush_partial() {
    if (!in_.empty()) write('>', in_, in_start_, false);
    if (!out_line_.empty()) write('<', out_line_, out_start_, false);
    in_.clear();
    out_line_.clear();
}

// Both directions are added up at the rate of the select message; the elapsed time beyond this was
// spent waiting.
uint64_t TransactionStats::wire_us() const {
    return rate ? CharactersUs(chars_in + chars_out, rate) : 0;
}

void WireStats::byte_in(uint8_t b, uint64_t t_us, uint32_t rate) {
    if (line_.empty() && line_bytes_ == 0) {
        // t_us is when the byte has fully arrived, so the line began one character time before.
        line_start_us_ = t_us - CharactersUs(1, rate);
        last_before_line_us_ = current_.last_us;
    }
    ++line_bytes_;
    if (active_) {
        ++current_.chars_in;
        current_.last_us = t_us;
    }
    if (b != '\n') {
        // Three characters are enough to tell a select, which has exactly two, from anything
        // longer; line_bytes_ counts them all, line feed included.
        if (line_.size() < 3) line_ += static_cast<char>(b);
        return;
    }
    const bool select = line_.size() == 2 && line_[0] == '#';
    const bool release = select && static_cast<uint8_t>(line_[1]) == 0xF4;
    const uint64_t bytes = line_bytes_;
    line_.clear();
    line_bytes_ = 0;
    if (release) {
        // The release's own characters stay counted in the transaction it ends.
        finish();
    } else if (select) {
        // The select message opens a transaction; one left open ends before it.
        if (active_) {
            // These bytes were counted before the line proved to be a select. With 20 characters
            // in, "#A" and its line feed made 23; the 3 go back and open the next transaction.
            current_.chars_in -= bytes;
            current_.last_us = last_before_line_us_;
            finish();
        }
        active_ = true;
        current_ = {};
        current_.number = ++count_;
        current_.rate = rate;
        current_.chars_in = bytes;
        current_.first_us = line_start_us_;
        current_.last_us = t_us;
    }
}

void WireStats::byte_out(uint8_t b, uint64_t t_us) {
    (void)b;
    if (!active_) return;
    ++current_.chars_out;
    current_.last_us = t_us;
}

void WireStats::finish() {
    if (!active_) return;
    active_ = false;
    // Kept even when there is no output file and print() does nothing.
    last_ = current_;
    print(current_);
}

void WireStats::print(const TransactionStats& s) {
    if (!out_) return;
    std::fprintf(out_,
                 "transaction %u: %llu chars in, %llu chars out, wire %.1f ms at %u bit/s, "
                 "elapsed %.1f ms\n",
                 s.number, static_cast<unsigned long long>(s.chars_in),
                 static_cast<unsigned long long>(s.chars_out), s.wire_us() / 1000.0, s.rate,
                 s.elapsed_us() / 1000.0);
    std::fflush(out_);
}

}  // namespace plcemu
