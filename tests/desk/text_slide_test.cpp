/*
 * Fills the 80 by 25 text screen, slides it off, and checks that each cell is cleared, the byte
 * just past the screen survives and the slide takes about one 70 Hz frame per column.
 */
#include "desk/text_slide.h"

#include <gtest/gtest.h>

#include "host/headless_host.h"

namespace desk {
namespace {

TEST(TextSlide, PushesTheTextScreenOffLeftOneCellPerRetrace) {
    host::HeadlessHost host(host::HeadlessOptions{});
    pc::Pc& pc = host.pc();
    uint8_t* text = pc.vga.text_buffer();
    for (int cell = 0; cell < 25 * 80; ++cell) {
        text[2 * cell] = 'A' + cell % 26;
        text[2 * cell + 1] = 0x07;
    }
    text[2 * 25 * 80] = 'z';  // beyond the 25 rows: not part of the screen

    SlideTextScreenLeft(pc);

    for (int cell = 0; cell < 25 * 80; ++cell) {
        ASSERT_EQ(text[2 * cell], 0) << cell;
        ASSERT_EQ(text[2 * cell + 1], 0) << cell;
    }
    EXPECT_EQ(text[2 * 25 * 80], 'z');
    // Integer division gives 14285 us, so the bounds are 1128515 and 1157085 us.
    const uint64_t frame_us = 1'000'000 / 70;
    EXPECT_GE(host.now_us(), 79 * frame_us) << "80 steps, each at a new retrace";
    EXPECT_LT(host.now_us(), 81 * frame_us);
}

}  // namespace
}  // namespace desk
