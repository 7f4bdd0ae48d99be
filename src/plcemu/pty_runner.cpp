#include "plcemu/pty_runner.h"

#include <poll.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>

namespace plcemu {

namespace {

uint64_t SteadyNs() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

constexpr uint64_t kIdleWaitUs = 50000;  // re-read the line's rate at least this often

}  // namespace

PtyRunner::PtyRunner(VirtualPlc& plc, PtyPort& port, RunnerHooks hooks)
    : plc_(plc), port_(port), hooks_(std::move(hooks)), start_ns_(SteadyNs()) {}

uint64_t PtyRunner::now_us() const { return (SteadyNs() - start_ns_) / 1000; }

// Empties the non-blocking master and gives each byte its arrival time. With a character time of
// 500 us, three bytes read at 1000 get 1500, 2000 and 2500; one read at 2200 still belongs to that
// burst and gets 3000.
void PtyRunner::read_line_bytes(uint64_t now) {
    uint8_t buf[4096];
    for (;;) {
        const ssize_t n = ::read(port_.master(), buf, sizeof buf);
        if (n <= 0) return;
        const uint32_t rate = plc_.line_rate();
        for (ssize_t i = 0; i < n; ++i) {
            // Each byte's time from the start of its burst, so that rounding never adds up.
            if (now >= last_in_us_ || rate != burst_rate_) {
                // After a change of rate within a burst last_in_us_ may lie ahead of now; starting
                // from the later of the two keeps incoming_ in time order, which deliver_due() and
                // next_deadline() rely on.
                burst_start_us_ = std::max(now, last_in_us_);
                burst_bytes_ = 0;
                burst_rate_ = rate;
            }
            last_in_us_ = burst_start_us_ + CharactersUs(++burst_bytes_, rate);
            incoming_.push_back({last_in_us_, buf[i]});
        }
    }
}

void PtyRunner::deliver_due(uint64_t now) {
    while (!incoming_.empty() && incoming_.front().at_us <= now) {
        const TimedByte b = incoming_.front();
        incoming_.pop_front();
        if (hooks_.byte_in) hooks_.byte_in(b.byte, b.at_us, plc_.line_rate());
        // The byte's own time is passed, not now, so a late wake-up does not push back the PLC's
        // answer.
        plc_.transmit(b.byte, b.at_us);
    }
}

// A byte nobody takes (nobody has the line open, or its buffer is full) is lost, as on a
// real line.
void PtyRunner::send_due(uint64_t now) {
    while (const auto t = plc_.next_arrival_us()) {
        if (*t > now) return;
        // The byte leaves the PLC before anyone checks for a listener, so an unheard one is gone
        // and does not wait for the next opener.
        const auto b = plc_.receive(now);
        if (!b) return;
        const uint8_t byte = *b;
        if (!port_.someone_listens()) continue;
        if (::write(port_.master(), &byte, 1) == 1 && hooks_.byte_out) {
            hooks_.byte_out(byte, now_us());
        }
    }
}

uint64_t PtyRunner::next_deadline() const {
    uint64_t t = plc_.next_scan_us();
    if (!incoming_.empty()) t = std::min(t, incoming_.front().at_us);
    if (const auto out = plc_.next_arrival_us()) t = std::min(t, *out);
    return t;
}

PtyRunner::CommandInput PtyRunner::read_commands(int fd) {
    char buf[512];
    // One read per wake-up: poll promises that one will not block, but not a second. An unfinished
    // line waits in command_buffer_, so "on 00" and then "01\nst" runs "on 0001" and keeps "st".
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) return errno == EAGAIN || errno == EINTR ? CommandInput::More : CommandInput::Closed;
    if (n == 0) return CommandInput::Closed;
    command_buffer_.append(buf, static_cast<size_t>(n));
    size_t eol = 0;
    while ((eol = command_buffer_.find('\n')) != std::string::npos) {
        const std::string line = command_buffer_.substr(0, eol);
        command_buffer_.erase(0, eol + 1);
        if (hooks_.command && hooks_.command(line)) return CommandInput::Quit;
    }
    return CommandInput::More;
}

void PtyRunner::run(int command_fd, int quit_fd) {
    // The bytes go out on deadlines a character time apart (174 us at 57600 bit/s): the
    // default 50 us of slack on each wake-up would stretch every answer.
    ::prctl(PR_SET_TIMERSLACK, 1000UL);
    for (;;) {
        // Opens are taken before the bytes: a new opener's request comes after its open.
        port_.take_opens();
        const uint64_t now = now_us();
        const uint32_t rate = port_.rate();
        if (rate != 0 && rate != plc_.line_rate()) plc_.configure(rate, 0x03);
        read_line_bytes(now);
        deliver_due(now);
        plc_.advance(now);
        send_due(now);
        if (hooks_.after_step) hooks_.after_step();

        // One reading of the clock: a deadline that passes between two readings would make
        // the difference wrap round, and the wait last until the next byte or for ever.
        const uint64_t before_wait = now_us();
        const uint64_t deadline = std::min(next_deadline(), before_wait + kIdleWaitUs);
        const uint64_t wait_us = deadline > before_wait ? deadline - before_wait : 0;
        pollfd fds[4] = {{port_.master(), POLLIN, 0},
                         {command_fd, POLLIN, 0},
                         {quit_fd, POLLIN, 0},
                         {port_.open_watch(), POLLIN, 0}};
        const timespec ts{static_cast<time_t>(wait_us / 1000000),
                          static_cast<long>(wait_us % 1000000) * 1000};
        if (::ppoll(fds, 4, &ts, nullptr) < 0 && errno != EINTR) return;
        if (quit_fd >= 0 && (fds[2].revents & (POLLIN | POLLHUP))) return;
        if (command_fd >= 0 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))) {
            const CommandInput got = read_commands(command_fd);
            if (got == CommandInput::Quit) return;
            if (got == CommandInput::Closed) command_fd = -1;  // the PLC runs on without it
        }
    }
}

}  // namespace plcemu
