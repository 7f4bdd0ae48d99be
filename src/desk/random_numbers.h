// The program's random numbers (the title screen's stars and colours): a linear congruential
// generator whose seed lives in the program's state, seeded from the clock at start-up.
#pragma once
#include <cstdint>

namespace desk {

struct RandomNumbers {
    uint32_t seed = 0;

    // 0 .. range-1 (0 for a range of 0).
    int Next(int range) {
        seed = seed * 134775813u + 1u;
        return static_cast<int>((uint64_t{seed} * static_cast<uint32_t>(range)) >> 32);
    }
    // lo .. hi.
    int Between(int lo, int hi) { return lo + Next(hi - lo + 1); }
};

}  // namespace desk
