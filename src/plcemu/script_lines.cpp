/*
 * Reads a script of timed console commands and plays it into a pipe. ParseScriptLine turns one
 * line into a time and a command or an error, and keeps no state; the feeder's thread turns
 * relative times into times from the start, sleeps until each is due and writes the command with a
 * line feed. Feeder and thread share the stop flag and its condition variable, and the thread is
 * detached, so neither may count on the other still being there.
 */
#include "plcemu/script_lines.h"

#include <unistd.h>

#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <thread>

namespace plcemu {

namespace {

constexpr uint64_t kMaxMs = 24ull * 3600 * 1000;  // a day: more is a typing error

bool Blank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && Blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && (Blank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

}  // namespace

// An empty result (no command, no error) means there is nothing to do. "+250 on" gives relative,
// at_ms 250 and text "on"; "250" alone is refused because no blank follows the number.
ScriptLine ParseScriptLine(std::string_view line) {
    ScriptLine out;
    line = Trimmed(line);
    if (line.empty() || line.front() == '#') return out;
    if (line.front() == '+') {
        out.relative = true;
        line.remove_prefix(1);
    }
    const char* end = line.data() + line.size();
    const auto [rest, ec] = std::from_chars(line.data(), end, out.at_ms);
    // from_chars skips no blanks and takes no sign for an unsigned number, so "+ 5" and "-5" are
    // refused here, as is a number too large for 64 bits.
    if (ec != std::errc() || out.at_ms > kMaxMs) {
        out.error = "a script line begins with its time in milliseconds (+ for after the last)";
        return out;
    }
    if (rest == end || !Blank(*rest)) {
        out.error = "a command follows the time after a blank";
        return out;
    }
    out.text = std::string(Trimmed(std::string_view(rest, static_cast<size_t>(end - rest))));
    out.command = true;
    return out;
}

// Held by shared_ptr from both the feeder and its thread, so it outlives whichever ends first.
struct ScriptFeeder::Shared {
    std::mutex m;
    std::condition_variable cv;
    bool stop = false;
    int write_fd = -1;
};

ScriptFeeder::ScriptFeeder() : shared_(std::make_shared<Shared>()) {}

ScriptFeeder::~ScriptFeeder() {
    std::lock_guard lock(shared_->m);
    shared_->stop = true;
    shared_->cv.notify_all();
}

int ScriptFeeder::start(const std::string& path, std::string& why) {
    int fds[2];
    if (::pipe(fds) != 0) {
        why = "cannot make a pipe for the script";
        return -1;
    }
    shared_->write_fd = fds[1];
    const auto t0 = std::chrono::steady_clock::now();
    // A pipe's reader may wait for its writer for ever: the thread is left to end with the
    // program rather than joined.
    std::thread([shared = shared_, path, t0] {
        std::ifstream in(path);
        if (!in) std::fprintf(stderr, "plcemu: cannot read the script %s\n", path.c_str());
        uint64_t last_ms = 0;
        int number = 0;
        for (std::string text; in && std::getline(in, text);) {
            ++number;
            const ScriptLine l = ParseScriptLine(text);
            if (!l.error.empty()) {
                std::fprintf(stderr, "plcemu: script line %d: %s\n", number, l.error.c_str());
                continue;
            }
            if (!l.command) continue;
            // Refused and blank lines leave last_ms alone. After "1000 a", "+500 b" is due at
            // 1500; a following "200 c" is overdue and goes out at once, and a "+100" after it
            // counts from 200.
            last_ms = l.relative ? last_ms + l.at_ms : l.at_ms;
            std::unique_lock lock(shared->m);
            // Returns true only when the feeder asked for a stop; reaching the time gives false,
            // and the command is written.
            if (shared->cv.wait_until(lock, t0 + std::chrono::milliseconds(last_ms),
                                      [&] { return shared->stop; })) {
                break;
            }
            const std::string out = l.text + '\n';
            if (::write(shared->write_fd, out.data(), out.size()) < 0) break;
        }
        ::close(shared->write_fd);
    }).detach();
    return fds[0];
}

}  // namespace plcemu
