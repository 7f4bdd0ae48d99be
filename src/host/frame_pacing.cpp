#include "host/frame_pacing.h"

namespace host {

namespace {

// The event wait counts in whole milliseconds and may wake that much late.
constexpr uint64_t kEventWaitSlackUs = 1000;

}  // namespace

uint64_t FramePacer::next_due_us() const { return base_us_ + frames_ * 1000000 / kFramesPerSecond; }

bool FramePacer::due(uint64_t now_us, bool picture_changed) const {
    return wanted(picture_changed) && now_us >= next_due_us();
}

void FramePacer::shown(uint64_t now_us) {
    redraw_ = false;
    ++frames_;
    if (next_due_us() <= now_us) {
        // Nothing was shown for a while: the next frame is due one frame from now.
        base_us_ = now_us;
        frames_ = 1;
    }
}

WaitStep NextWaitStep(uint64_t now_us, uint64_t until_us, WaitEnd end) {
    if (now_us >= until_us) return {WaitStep::kDone, 0};
    const uint64_t left = until_us - now_us;
    if (end == WaitEnd::kAbout) return {WaitStep::kEvents, (left + 999) / 1000};
    const uint64_t spun = end == WaitEnd::kEdge ? kSpinUs : 0;
    if (left >= spun + kEventWaitSlackUs + 1000) {
        return {WaitStep::kEvents, (left - spun - kEventWaitSlackUs) / 1000};
    }
    if (left > spun) return {WaitStep::kSleep, left - spun};
    return {WaitStep::kSpin, 0};
}

}  // namespace host
