// The speaker reports each change of its tone, with the program time it happened at.
#include "speaker.h"

namespace pc {

void Speaker::on(unsigned hz) {
    if (hz == hz_) return;
    hz_ = hz;
    sink_.speaker(clock_.now_us(), hz);
}

void Speaker::off() { on(0); }

}  // namespace pc
