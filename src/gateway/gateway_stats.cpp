/*
 * Counts request latencies in a fixed set of buckets and formats the closing statistics. Adding a
 * latency picks its bucket from its highest set bit and the three bits below it; a percentile
 * walks the buckets upwards until enough requests have been seen.
 */
#include "gateway/gateway_stats.h"

#include <bit>
#include <cmath>
#include <sstream>

namespace gateway {

int LatencyHistogram::Bucket(uint64_t us) {
    if (us < kSteps) return static_cast<int>(us);  // one bucket per microsecond at the bottom
    const int octave = std::bit_width(us) - 1;     // 2^octave <= us < 2^(octave+1)
    // For 100 us the octave is 6 (64..127) and the step (100 >> 3) & 7 = 4, so the bucket is 4 * 8
    // + 4 = 36.
    const int step = static_cast<int>((us >> (octave - 3)) & (kSteps - 1));
    const int b = (octave - 2) * kSteps + step;
    return b < kBuckets ? b : kBuckets - 1;
}

// The inverse of Bucket: 36 gives octave 6 and step 4, hence (13 << 3) - 1 = 103, the end of
// 96..103.
uint64_t LatencyHistogram::UpperEdge(int bucket) {
    if (bucket < kSteps) return static_cast<uint64_t>(bucket);
    const int octave = bucket / kSteps + 2;
    const uint64_t step = static_cast<uint64_t>(bucket % kSteps);
    return ((kSteps + step + 1) << (octave - 3)) - 1;
}

void LatencyHistogram::Add(uint64_t us) {
    counts_[static_cast<size_t>(Bucket(us))] += 1;
    count_ += 1;
    if (us > max_us_) max_us_ = us;
}

uint64_t LatencyHistogram::Percentile(double q) const {
    if (count_ == 0) return 0;
    const auto rank = static_cast<uint64_t>(std::ceil(q * static_cast<double>(count_)));
    uint64_t seen = 0;
    for (int b = 0; b < kBuckets; ++b) {
        seen += counts_[static_cast<size_t>(b)];
        // The test on seen skips empty buckets when q is 0. The largest latency caps the edge, so
        // a single request of 100 us reports 100, not 103.
        if (seen >= rank && seen > 0) return std::min(UpperEdge(b), max_us_);
    }
    return max_us_;
}

namespace {

std::string Ms(uint64_t us) {
    std::ostringstream o;
    o.setf(std::ios::fixed);
    o.precision(2);
    o << static_cast<double>(us) / 1000.0 << " ms";
    return o.str();
}

}  // namespace

std::string StatsText(const GatewayStats& s) {
    std::ostringstream o;
    o << "snapshots " << s.snapshots << ", failed reads " << s.failed_reads << '\n'
      << "requests served " << s.requests << " (exceptions " << s.exceptions
      << "), connections dropped " << s.dropped << '\n'
      << "latency p50 " << Ms(s.latency.Percentile(0.50)) << ", p90 "
      << Ms(s.latency.Percentile(0.90)) << ", p99 " << Ms(s.latency.Percentile(0.99)) << ", max "
      << Ms(s.latency.max_us()) << '\n';
    return o.str();
}

}  // namespace gateway
