// How the window host spends the time a program waits: when it shows a frame and how it
// sleeps until the next thing that needs it (an event, a frame due, the program's deadline).
#pragma once
#include <cstdint>

namespace host {

// Frames at 60 a second, each due one frame after the one before it was due, so that the rate
// holds however late a look comes. A frame is shown only when the picture changed or the
// window needs drawing again; after a pause longer than a frame the count starts afresh.
class FramePacer {
public:
    static constexpr uint64_t kFramesPerSecond = 60;

    // Whether a frame is to be shown at now_us.
    bool due(uint64_t now_us, bool picture_changed) const;
    // Whether a frame is to be shown at all, and when the next one is due.
    bool wanted(bool picture_changed) const { return picture_changed || redraw_; }
    uint64_t next_due_us() const;
    void shown(uint64_t now_us);
    void redraw() { redraw_ = true; }  // the window was exposed, resized or shown again

private:
    uint64_t base_us_ = 0;  // when frame 0 of the current count was due
    uint64_t frames_ = 0;   // frames shown since then
    bool redraw_ = true;
};

// How a wait is to end. kAbout: about then (a frame; the event wait may wake a millisecond
// late). kDeadline: on time (a timer, a delay): slept to in the end, nothing spun, as a late
// end only makes the program's wait a few microseconds longer. kEdge: the program waits for a
// retrace edge and reads it right after; only then is the last fraction of a millisecond spun
// through, as a sleep can overshoot by that much.
enum class WaitEnd { kAbout, kDeadline, kEdge };

// One step of a wait until until_us: wait for window events (milliseconds, the host's event
// wait wakes early for an event), sleep (to now_us + amount), or spin.
struct WaitStep {
    enum Kind { kEvents, kSleep, kSpin, kDone } kind;
    uint64_t amount;  // milliseconds for kEvents, microseconds for kSleep
};
constexpr uint64_t kSpinUs = 300;
WaitStep NextWaitStep(uint64_t now_us, uint64_t until_us, WaitEnd end);

}  // namespace host
