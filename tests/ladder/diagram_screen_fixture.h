// A stand-in PC with its screen layer for the diagram table's pick lists and the load and save
// messages: virtual time, a queue of keys, and a record of the texts drawn, the sounds and
// colour 14 at every look at the keyboard.
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/pc.h"
#include "screen/keyboard.h"
#include "screen/screen.h"
#include "screen/sounds.h"
#include "support/quiet_ports.h"

namespace ladder::testing {

struct Key {
    uint8_t scan, ch;
    uint32_t after_ms = 0;  // pressed this long after the key before it
};
inline constexpr Key kUp{0x48, 0}, kDown{0x50, 0}, kEnter{0x1C, 0x0D}, kEsc{0x01, 0x1B},
    kF6{0x40, 0}, kLetterX{0x2D, 'x'};

struct Drawn {
    int x, y, colour;
    std::string bytes;
};

struct KeysUsedUp {};
struct FatalEnd {
    std::string message;
};

class ScreenFixture : public plc_test::QuietPorts {
public:
    ScreenFixture() {
        st.fatal_exit = [](const std::string& m) { throw FatalEnd{m}; };
        st.fast_start = true;
        scr.OpenGraphics();
    }

    void Press(std::initializer_list<Key> list) {
        if (script.empty() && list.size() > 0) due = now + list.begin()->after_ms * 1000;
        script.insert(script.end(), list);
    }
    bool AllKeysRead() const { return script.empty(); }
    // The texts drawn with these bytes, in order.
    std::vector<Drawn> Texts(const std::string& bytes) const {
        std::vector<Drawn> found;
        for (const Drawn& d : drawn) {
            if (d.bytes == bytes) found.push_back(d);
        }
        return found;
    }
    bool SoundHeard() const { return !tones.empty(); }

    // pc::KeySource: a key is pushed at the first look at an empty buffer once it is due.
    void on_keyboard_look(bool buffer_empty) override {
        dac14_at_look.push_back(pc.vga.dac[14]);
        if (!buffer_empty) return;
        if (script.empty()) throw KeysUsedUp{};
        if (now < due) {
            now += 1000;  // an empty look costs the program a millisecond
            return;
        }
        const Key k = script.front();
        script.pop_front();
        pc.keyboard.push(k.scan, k.ch);
        if (!script.empty()) due = now + script.front().after_ms * 1000;
    }
    // pc::SoundSink
    void speaker(uint64_t, unsigned hz) override { tones.push_back(hz); }
    // pc::EventLog
    void text(int x, int y, int colour, std::string_view bytes) override {
        drawn.push_back({x, y, colour, std::string(bytes)});
    }

    uint64_t due = 0;
    std::deque<Key> script;
    std::vector<Drawn> drawn;
    std::vector<unsigned> tones;
    std::vector<std::array<uint8_t, 3>> dac14_at_look;

    pc::Pc pc{host()};
    screen::ScreenState st;
    screen::Screen scr{pc, st};
    screen::Keys keys{pc, st};
    screen::Sounds sounds{scr};
};

}  // namespace ladder::testing
