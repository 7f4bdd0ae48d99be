// What --stats tells at the end: the snapshots and failed reads, the requests served and their
// latency percentiles. The latencies go into buckets of an eighth of an octave, so a run of any
// length keeps the same few hundred counters.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace gateway {

class LatencyHistogram {
public:
    void Add(uint64_t us);
    uint64_t count() const { return count_; }
    // The latency below which the fraction q (0..1) of the requests lie, rounded up to its
    // bucket's upper edge; 0 with no requests.
    uint64_t Percentile(double q) const;
    uint64_t max_us() const { return max_us_; }

private:
    static constexpr int kSteps = 8;  // buckets per octave
    static constexpr int kBuckets = 40 * kSteps;
    static int Bucket(uint64_t us);
    static uint64_t UpperEdge(int bucket);

    std::array<uint64_t, kBuckets> counts_{};
    uint64_t count_ = 0;
    uint64_t max_us_ = 0;
};

struct GatewayStats {
    uint64_t snapshots = 0;
    uint64_t failed_reads = 0;
    uint64_t requests = 0;    // answered, with values or an exception
    uint64_t exceptions = 0;  // of those, answered with an exception
    uint64_t dropped = 0;     // connections closed for a bad frame or a stall
    LatencyHistogram latency;
};

// The lines --stats prints.
std::string StatsText(const GatewayStats& s);

}  // namespace gateway
