// The start of the screen unit and the way it ends the program.
#include <algorithm>
#include <string>

#include "screen/screen.h"

namespace screen {

namespace {

// DOS string output on the text screen (top line, grey on black) before the program ends.
[[noreturn]] void EndWithDosMessage(pc::Pc& pc, const std::string& message) {
    uint8_t* text = pc.vga.text_buffer();
    const size_t n = std::min<size_t>(message.size(), 80);
    for (size_t i = 0; i < n; ++i) {
        text[2 * i] = static_cast<uint8_t>(message[i]);
        text[2 * i + 1] = 0x07;
    }
    pc.log.message(message);
    throw pc::ProgramEnd{1};  // an end on a message is an error end
}

}  // namespace

void Screen::CheckMachine() {
    if (!pc_.cpu_is_286_or_later) EndWithDosMessage(pc_, kCpuMessage);
    if (pc_.video.select_scan_lines(0x30) != 0x12) EndWithDosMessage(pc_, kVgaMessage);
    if (pc_.video.get_mode() != 3) {
        pc_.video.set_mode(3);
        if (pc_.video.get_mode() != 3) EndWithDosMessage(pc_, kVgaMessage);
    }
}

void Screen::OpenGraphics() {
    auto& g = pc_.graphics;
    if (g.register_vga_driver() < 0 || g.register_trip_font() < 0) Fatal(kVgaMessage);
    int driver = pc::bgi::kVga, mode = pc::bgi::kVgaHi;
    g.init_graph(driver, mode);
    if (g.graph_result() != pc::bgi::grOk || driver != pc::bgi::kVga || mode != pc::bgi::kVgaHi) {
        Fatal(kVgaMessage);
    }
    g.set_bk_colour(0);
}

void Screen::Fatal(const std::string& message) {
    if (st_.fatal_exit) st_.fatal_exit(message);
    pc_.log.message(message);
    throw pc::ProgramEnd{0};
}

}  // namespace screen
