// Host ports that answer every call and keep nothing, for tests, fuzzers and benchmarks that
// need a PC but do not look at what its host sees. A fake that records something derives from
// these and overrides only that. Header-only, so the fuzzers (which do not link the test
// support library) can use it too.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host_ports.h"
#include "platform/pc.h"

namespace plc_test {

// Virtual time that moves only when the PC idles, never backwards.
class QuietClock : public pc::Clock {
public:
    uint64_t now_us() override { return now; }
    void idle_until(uint64_t t_us) override { now = std::max(now, t_us); }
    uint64_t now = 0;
};

class QuietPorts : public QuietClock,
                   public pc::KeySource,
                   public pc::SoundSink,
                   public pc::EventLog,
                   public pc::ChildHooks {
public:
    void on_keyboard_look(bool) override {}
    void speaker(uint64_t, unsigned) override {}
    void text(int, int, int, std::string_view) override {}
    void message(std::string_view) override {}
    void child_starting(std::vector<std::string>&) override {}
    void child_ended() override {}

    pc::HostPorts host() { return pc::HostPorts{*this, *this, *this, *this, *this}; }
};

}  // namespace plc_test
