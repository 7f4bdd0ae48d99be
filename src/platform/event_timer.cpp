// The BIOS event wait and the time of day, both on program time.
#include "event_timer.h"

namespace pc {

namespace {

// Keeps one wait as a pointer to the caller's flag and a due time; a null pointer means idle, and
// expiry is noticed when pending() or poll() looks.
constexpr uint64_t kDayUs = uint64_t{24} * 3600 * 1000000;
constexpr uint8_t kTimeUp = 0x80;

}  // namespace

void EventTimer::finish_if_due() {
    if (flag_ && clock_.now_us() >= due_us_) {
        *flag_ |= kTimeUp;
        flag_ = nullptr;
    }
}

bool EventTimer::pending() {
    finish_if_due();
    return flag_ != nullptr;
}

bool EventTimer::start(uint32_t microseconds, uint8_t& flag) {
    if (pending()) return false;
    // The byte must outlive the wait, because it is written through this pointer on expiry.
    flag_ = &flag;
    due_us_ = clock_.now_us() + microseconds;
    return true;
}

bool EventTimer::cancel() {
    flag_ = nullptr;
    return true;
}

uint8_t EventTimer::poll(uint8_t& flag) {
    if (flag_ == &flag && clock_.now_us() < due_us_) clock_.idle_until(due_us_);
    finish_if_due();
    return flag;
}

int EventTimer::seconds() const { return static_cast<int>(hundredths_of_day() / 100 % 60); }

uint32_t EventTimer::hundredths_of_day() const {
    // Wraps at midnight: 23:59:59 plus two seconds gives 100 hundredths.
    const uint64_t t = (clock_.time_of_day_at_start_us() + clock_.now_us()) % kDayUs;
    return static_cast<uint32_t>(t / 10000);
}

}  // namespace pc
