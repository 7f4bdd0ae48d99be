#include "link/snapshot_image.h"

namespace plclink {

namespace {
constexpr int kPlcRelays = 0x400;  // relays 0000..1777
}  // namespace

void SnapshotToImage(const MonitorSnapshot& shot, plc::SimState& s) {
    s.relay_image.fill(0);
    for (int r = 0; r < kPlcRelays; ++r) s.relay_image[r] = shot.relay_on(static_cast<uint16_t>(r));
    for (int n = 0; n < plc::kNumberedUnits; ++n) {
        const auto unit = static_cast<uint16_t>(n);
        s.relay_image[plc::kHoldingRelayBase + n] = shot.relay_on(kHoldingRelayBase + unit);
        s.relay_image[plc::kTimerBitBase + n] = shot.relay_on(kTimerRelayBase + unit);
        s.relay_image[plc::kCounterBitBase + n] = shot.relay_on(kCounterRelayBase + unit);
        s.timer_values[n] = shot.timer_value(n);
        s.counter_values[n] = shot.counter_value(n);
    }
}

}  // namespace plclink
