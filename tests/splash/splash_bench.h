// A small host for zorvik's tests: program time moves only by zorvik's waits, a key can be
// pressed at a chosen look at the keyboard, and every look records the time and the band's
// DAC colours (reading a key is a look too).
#pragma once
#include <array>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/pc.h"
#include "splash/zorvik.h"
#include "splash/zorvik_main.h"
#include "support/quiet_ports.h"

namespace splash_test {

namespace key {
constexpr uint16_t kEsc = 0x011B, kEnter = 0x1C0D, kA = 0x1E61, kB = 0x3062, kF1 = 0x3B00;
}

class SplashBench : public plc_test::QuietPorts {
public:
    struct Look {
        uint64_t t_us;
        std::array<uint8_t, 14 * 3> band;  // DAC registers 2..15
    };

    SplashBench() : pc(host()) {}

    // The user presses these keys just before the look-th look (1 = the first) at the keyboard.
    void press_at_look(int look, std::vector<uint16_t> codes) { presses_[look] = codes; }

    // Runs zorvik as plcdesk would start it (or with other parameters); returns its exit code.
    int run(const std::vector<std::string>& args = {"qodrane"}) {
        try {
            splash::ZorvikMain(pc, args);
        } catch (const pc::ProgramEnd& end) {
            return end.code;
        }
        throw std::logic_error("zorvik returned without an exit code");
    }

    // The same with another event wait standing in for the PC's.
    int run_with(splash::EventWait& wait) {
        return splash::RunZorvik({pc.vga, pc.video, pc.keyboard, wait}, {"qodrane"});
    }

    void on_keyboard_look(bool) override {
        Look l{now, {}};
        for (size_t i = 0; i < l.band.size(); ++i) l.band[i] = pc.vga.dac[2 + i / 3][i % 3];
        looks.push_back(l);
        if (looks.size() > 1000) throw std::runtime_error("zorvik never ended");
        for (uint16_t code : presses_[static_cast<int>(looks.size())])
            pc.keyboard.push(static_cast<uint8_t>(code >> 8), static_cast<uint8_t>(code));
    }
    std::vector<Look> looks;
    pc::Pc pc;

private:
    std::map<int, std::vector<uint16_t>> presses_;
};

}  // namespace splash_test
