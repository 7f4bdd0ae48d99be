// A stand-in PC with recording host ports and the screen layer on top, fresh for every test.
// Keys are queued as (scan, character) pairs and enter the BIOS buffer, one at a time, when the
// program looks at an empty keyboard, as a user typing ahead of nothing would. A reader that
// keeps looking at an empty keyboard with nothing queued ends the test run's program with
// pc::ProgramEnd{2}, so a test never hangs.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/pc.h"
#include "screen/font_data.h"
#include "screen/keyboard.h"
#include "screen/screen.h"
#include "screen/sounds.h"
#include "support/quiet_ports.h"

namespace screen_test {

struct TextEvent {
    int x, y, colour;
    std::string bytes;
};

struct Key {
    uint8_t scan;
    uint8_t ch;
};

// Keys of the US keyboard the tests type.
inline Key Char(char c) { return {0, static_cast<uint8_t>(c)}; }
inline Key Extended(uint8_t scan) { return {scan, 0}; }
inline const Key kEnter{0x1C, 0x0D}, kEsc{0x01, 0x1B}, kBackspace{0x0E, 0x08}, kTab{0x0F, 0x09};

inline bool GlyphBit(uint8_t code, int row, int col) {
    return screen::kGlyphFont[code * screen::kGlyphHeight + row] & (0x80 >> col);
}

class Ports : public plc_test::QuietPorts {
public:
    void on_keyboard_look(bool buffer_empty) override {
        if (on_look) on_look();
        if (!buffer_empty) return;
        if (!queue.empty()) {
            keyboard->push(queue.front().scan, queue.front().ch);
            queue.pop_front();
            empty_looks = 0;
            return;
        }
        now += 1000;
        if (++empty_looks > kPatience) throw pc::ProgramEnd{2};
    }
    void speaker(uint64_t t_us, unsigned hz) override { sounds.emplace_back(t_us, hz); }
    void text(int x, int y, int colour, std::string_view bytes) override {
        texts.push_back({x, y, colour, std::string(bytes)});
    }
    void message(std::string_view bytes) override { messages.emplace_back(bytes); }

    static constexpr int kPatience = 10000;
    pc::BiosKeyboard* keyboard = nullptr;
    std::deque<Key> queue;
    int empty_looks = 0;
    std::function<void()> on_look;
    std::vector<std::pair<uint64_t, unsigned>> sounds;
    std::vector<TextEvent> texts;
    std::vector<std::string> messages;
};

class ScreenTest : public ::testing::Test {
protected:
    ScreenTest() : pc(ports.host()), scr(pc, st), keys(pc, st), sounds(scr) {
        ports.keyboard = &pc.keyboard;
        scr.OpenGraphics();
    }

    void Type(std::initializer_list<Key> ks) { ports.queue.insert(ports.queue.end(), ks); }
    void TypeText(const std::string& s) {
        for (char c : s) ports.queue.push_back(Char(c));
    }
    // Texts drawn with these bytes, in order.
    std::vector<TextEvent> TextsWith(const std::string& bytes) const {
        std::vector<TextEvent> found;
        for (const TextEvent& t : ports.texts) {
            if (t.bytes == bytes) found.push_back(t);
        }
        return found;
    }
    bool Drawn(const std::string& bytes) const { return !TextsWith(bytes).empty(); }
    uint64_t ElapsedMs(uint64_t since_us) const { return (ports.now - since_us) / 1000; }
    // Paints a rectangle straight into the planes.
    void Paint(int x1, int y1, int x2, int y2, uint8_t colour) {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) pc.vga.set_pixel(x, y, colour);
    }

    Ports ports;
    pc::Pc pc;
    screen::ScreenState st;
    screen::Screen scr;
    screen::Keys keys;
    screen::Sounds sounds;
};

}  // namespace screen_test
