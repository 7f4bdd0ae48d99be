// A value change dump of a simulation run, for a waveform viewer: every bit that changes during
// the run, one variable each, named as the editor names it (0100, hr05, tm03, ct07); scan k at
// time k periods, the states before the first scan at time 0.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "plc/sim_state.h"

namespace plctool {

class ValueChangeDump {
public:
    explicit ValueChangeDump(const plc::SimState& before_first_scan);
    void AfterScan(uint32_t scan, const plc::SimState& s);
    // The dump text, with period_ms the time of one scan.
    std::string Text(uint32_t period_ms) const;

private:
    struct Change {
        uint32_t scan;
        uint16_t index;
        uint8_t value;
    };
    std::array<uint8_t, plc::kImageSize> start_{};
    std::array<uint8_t, plc::kImageSize> last_{};
    std::array<bool, plc::kImageSize> changes_{};
    std::vector<Change> log_;
};

}  // namespace plctool
