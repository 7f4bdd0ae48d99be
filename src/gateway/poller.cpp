/*
 * Runs queued commands, then reads a snapshot, and publishes each outcome as a new shared object
 * in place of the last, so a reader keeps a consistent one while it holds the pointer. Requests
 * wake the loop through a condition variable, and outcomes wake the server through an eventfd. One
 * mutex guards the shared state but is released during PLC calls, so a slow line does not block
 * readers.
 */
#include "gateway/poller.h"

#include <sys/eventfd.h>
#include <unistd.h>

namespace gateway {

Poller::Poller(PlcAccess& plc, AnsweringChanged changed, std::chrono::milliseconds active_after)
    : plc_(plc),
      changed_(std::move(changed)),
      active_after_(active_after),
      newest_(std::make_shared<Published>()),
      last_asked_(std::chrono::steady_clock::now()),  // a first read shows whether it answers
      wake_fd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

Poller::~Poller() {
    Stop();
    if (wake_fd_ >= 0) ::close(wake_fd_);
}

void Poller::Start() {
    thread_ = std::thread([this] { Loop(); });
}

void Poller::Stop() {
    {
        std::lock_guard lock(mu_);
        // Set under the lock so that Loop cannot test it, miss the notification and sleep on. It
        // is not cleared again, so a Start after Stop ends at once.
        stop_ = true;
    }
    cv_.notify_all();
    if (thread_.joinable()) thread_.join();
}

bool Poller::Active() const {
    return !commands_.empty() || std::chrono::steady_clock::now() - last_asked_ < active_after_;
}

void Poller::Loop() {
    for (;;) {
        {
            std::unique_lock lock(mu_);
            cv_.wait(lock, [this] { return stop_ || Active(); });
            if (stop_) return;
        }
        Step();
    }
}

void Poller::Step() {
    for (;;) {
        std::pair<uint64_t, bool> command;
        {
            std::lock_guard lock(mu_);
            if (commands_.empty()) break;
            command = commands_.front();
            commands_.pop_front();
        }
        const plclink::LinkResult r = plc_.RunStop(command.second ? plclink::PlcCommand::kResume
                                                                  : plclink::PlcCommand::kStop);
        {
            std::lock_guard lock(mu_);
            done_.push_back({command.first, r});
            if (r == plclink::LinkResult::kSuccess) {
                // Readers may hold the published object, so it is copied, marked and replaced. seq
                // stays as it was, since no read has ended.
                auto p = std::make_shared<Published>(*newest_);
                p->overtaken = true;
                newest_ = std::move(p);
            }
        }
        Wake();
    }

    plclink::MonitorSnapshot shot;
    const plclink::LinkResult r = plc_.ReadSnapshot(shot);
    const SteadyTime at = std::chrono::steady_clock::now();
    bool was_answering = false, answering = false;
    {
        std::lock_guard lock(mu_);
        auto p = std::make_shared<Published>(*newest_);
        was_answering = p->answering();
        p->seq += 1;
        p->last_result = r;
        p->outcome_at = at;
        if (r == plclink::LinkResult::kSuccess) {
            p->have_snapshot = true;
            p->shot = shot;
            p->shot_at = at;
            p->overtaken = false;
            p->snapshots += 1;
        } else {
            p->failed_reads += 1;
        }
        answering = p->answering();
        // newest_ is still the previous outcome here. A failed first read leaves answering false
        // as before, so it needs this test to be told.
        const bool first = newest_->seq == 0;
        newest_ = std::move(p);
        // Runs with mu_ held: a callback that calls Newest, Asked or RunStop on this poller would
        // deadlock.
        if ((first || answering != was_answering) && changed_) changed_(answering, r);
    }
    Wake();
}

std::shared_ptr<const Published> Poller::Newest() const {
    std::lock_guard lock(mu_);
    return newest_;
}

void Poller::Asked() {
    bool was_idle = false;
    {
        std::lock_guard lock(mu_);
        // Must come before last_asked_ moves, after which Active is true. An idle loop sleeps
        // without a timeout and needs the notification.
        was_idle = !Active();
        last_asked_ = std::chrono::steady_clock::now();
    }
    if (was_idle) cv_.notify_all();
}

uint64_t Poller::RunStop(bool run) {
    uint64_t id = 0;
    {
        std::lock_guard lock(mu_);
        id = next_command_++;
        commands_.emplace_back(id, run);
    }
    cv_.notify_all();
    return id;
}

std::vector<CommandDone> Poller::TakeDone() {
    std::lock_guard lock(mu_);
    std::vector<CommandDone> out;
    out.swap(done_);
    return out;
}

void Poller::Wake() {
    const uint64_t one = 1;
    if (::write(wake_fd_, &one, sizeof one) < 0) {
        // The counter is full only when the server has not drained it; it is woken anyway.
    }
}

void Poller::Drain() {
    uint64_t n = 0;
    // The descriptor does not block: once a read has taken the whole count, the next fails and
    // ends the loop.
    while (::read(wake_fd_, &n, sizeof n) > 0) {
    }
}

}  // namespace gateway
