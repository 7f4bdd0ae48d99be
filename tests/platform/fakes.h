// Small stand-ins for the host ports, for tests of single PC pieces.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/host_ports.h"
#include "support/quiet_ports.h"

namespace pc_test {

// Virtual time that moves only when the PC idles; records each idle so a test can see it.
class FakeClock : public plc_test::QuietClock {
public:
    void idle_until(uint64_t t_us) override {
        idles.push_back(t_us);
        QuietClock::idle_until(t_us);
    }
    std::vector<uint64_t> idles;
};

class FakeKeys : public pc::KeySource {
public:
    void on_keyboard_look(bool buffer_empty) override {
        looks.push_back(buffer_empty);
        if (on_look) on_look();
    }
    std::vector<bool> looks;
    std::function<void()> on_look;
};

class FakeSound : public pc::SoundSink {
public:
    void speaker(uint64_t t_us, unsigned hz) override { events.emplace_back(t_us, hz); }
    std::vector<std::pair<uint64_t, unsigned>> events;
};

class FakeChildHooks : public pc::ChildHooks {
public:
    void child_starting(std::vector<std::string>& env) override {
        ++started;
        env.insert(env.end(), added.begin(), added.end());
    }
    void child_ended() override { ++ended; }
    std::vector<std::string> added;
    int started = 0, ended = 0;
};

}  // namespace pc_test
