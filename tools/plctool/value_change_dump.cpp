/*
 * Records bit changes during a run and writes them as value change dump text afterwards. The
 * constructor keeps the starting image, AfterScan logs each difference from the last image seen,
 * and Text declares the bits that changed. AfterScan must be called in scan order, since Text
 * writes the log as it stands.
 */
#include "value_change_dump.h"

#include <algorithm>

#include "plc/relay_address.h"

namespace plctool {

namespace {

// The short identifiers of the format: printable characters from '!' on, in base 94.
std::string Identifier(int n) {
    // Lowest digit first: 0 gives !, 93 gives ~, and 94 gives ! followed by a double quote.
    std::string id;
    do {
        id += static_cast<char>('!' + n % 94);
        n /= 94;
    } while (n > 0);
    return id;
}

}  // namespace

ValueChangeDump::ValueChangeDump(const plc::SimState& before_first_scan)
    : start_(before_first_scan.relay_image), last_(before_first_scan.relay_image) {}

void ValueChangeDump::AfterScan(uint32_t scan, const plc::SimState& s) {
    for (int i = 0; i < plc::kImageSize; ++i) {
        if (s.relay_image[i] == last_[i]) continue;
        last_[i] = s.relay_image[i];
        changes_[i] = true;
        log_.push_back({scan, static_cast<uint16_t>(i), s.relay_image[i]});
    }
}

std::string ValueChangeDump::Text(uint32_t period_ms) const {
    std::array<std::string, plc::kImageSize> ids;
    std::string out = "$version plctool sim $end\n$timescale 1 ms $end\n$scope module plc $end\n";
    int next = 0;
    for (int i = 0; i < plc::kImageSize; ++i) {
        if (!changes_[i]) continue;
        ids[i] = Identifier(next++);
        out += "$var wire 1 " + ids[i] + " " + plc::IndexToRelayText(i) + " $end\n";
    }
    out += "$upscope $end\n$enddefinitions $end\n#0\n$dumpvars\n";
    for (int i = 0; i < plc::kImageSize; ++i) {
        if (changes_[i]) out += std::to_string(int{start_[i] != 0}) + ids[i] + "\n";
    }
    out += "$end\n";
    uint32_t shown = 0;
    for (const Change& c : log_) {
        if (c.scan != shown) {
            // One time mark per scan with changes. The product is taken in 64 bits, as many scans
            // times a long period pass 32.
            out += "#" + std::to_string(uint64_t{c.scan} * period_ms) + "\n";
            shown = c.scan;
        }
        out += std::to_string(int{c.value != 0}) + ids[c.index] + "\n";
    }
    return out;
}

}  // namespace plctool
