// The poller keeps the newest snapshot of the PLC: snapshots back to back while a client has
// asked within the last few seconds, none otherwise. It alone talks to the PLC, so run and stop
// are handed to it and done between two snapshots. Each outcome is published whole; the
// server reads the newest one and is woken through a descriptor when there is a new one.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "gateway/plc_access.h"

namespace gateway {

using SteadyTime = std::chrono::steady_clock::time_point;

// How long after the last request the poller goes on reading.
inline constexpr std::chrono::milliseconds kActiveAfterRequest{5000};

// One outcome of the poller.
struct Published {
    uint64_t seq = 0;  // counts outcomes, 0 before the first
    plclink::LinkResult last_result = plclink::LinkResult::kNoAnswer;  // of the newest read
    SteadyTime outcome_at{};                                           // when the newest read ended
    bool have_snapshot = false;                                        // a read has ever succeeded
    plclink::MonitorSnapshot shot{};  // the newest complete snapshot
    SteadyTime shot_at{};             // when it was complete
    uint64_t snapshots = 0, failed_reads = 0;
    // A run or stop went through after the snapshot was taken: it may no longer be true.
    bool overtaken = false;

    bool answering() const { return seq > 0 && last_result == plclink::LinkResult::kSuccess; }
};

struct CommandDone {
    uint64_t id;
    plclink::LinkResult result;
};

class Poller {
public:
    // changed: told from the poller's thread each time the PLC starts or stops answering.
    using AnsweringChanged = std::function<void(bool answering, plclink::LinkResult why)>;

    Poller(PlcAccess& plc, AnsweringChanged changed,
           std::chrono::milliseconds active_after = kActiveAfterRequest);
    ~Poller();
    Poller(const Poller&) = delete;
    Poller& operator=(const Poller&) = delete;

    // Reads in a thread of its own until Stop().
    void Start();
    void Stop();
    // One round in the caller's thread: the waiting commands, then one snapshot.
    void Step();

    std::shared_ptr<const Published> Newest() const;
    // A client asked: keep reading (and start again when idle).
    void Asked();
    // Queues run (true) or stop; its outcome comes back through TakeDone() under the id
    // returned.
    uint64_t RunStop(bool run);
    std::vector<CommandDone> TakeDone();
    // Readable when a new outcome or a command's result is there; Drain() empties it.
    int wake_fd() const { return wake_fd_; }
    void Drain();

private:
    void Loop();
    bool Active() const;  // under mu_
    void Wake();

    PlcAccess& plc_;
    AnsweringChanged changed_;
    std::chrono::milliseconds active_after_;
    mutable std::mutex mu_;
    std::condition_variable cv_;
    std::shared_ptr<const Published> newest_;
    std::deque<std::pair<uint64_t, bool>> commands_;
    std::vector<CommandDone> done_;
    uint64_t next_command_ = 1;
    SteadyTime last_asked_{};
    bool stop_ = false;
    std::thread thread_;
    int wake_fd_ = -1;
};

}  // namespace gateway
