// The window's pixels drawn on the processor, only where the frame changed: what reaches the
// screen (the pixels inside each returned box, over what was there) must be, frame for frame,
// the whole frame scaled anew, and at a whole scale exactly the scan-out, while the palette
// changes under a steady picture and pixels change here and there.
#include "host/surface_picture.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/vga.h"
#include "support/quiet_ports.h"

namespace {

using host::PixelBox;
using host::ScaledPicture;

constexpr int kW = pc::kScreenW, kH = pc::kScreenH;

struct Window {
    int w, h;
    bool full_screen;
};

TEST(SurfacePicture, TheScreenGetsEachFrameAsAWholeRedrawWouldShowIt) {
    std::mt19937 rng(30);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    plc_test::QuietClock clock;
    pc::Vga vga(clock);
    vga.set_mode(0x12);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x)
            vga.set_pixel(x, y, static_cast<uint8_t>((x / 40 + y / 30) % 16));
    }
    std::vector<uint32_t> frame(static_cast<size_t>(kW) * kH);
    for (const Window win :
         {Window{1280, 960, false}, Window{1000, 700, false}, Window{1920, 1080, true},
          Window{800, 800, false}, Window{300, 200, false}}) {
        SCOPED_TRACE(std::to_string(win.w) + " x " + std::to_string(win.h));
        const int pitch = win.w + 3;  // a surface's rows may be longer than the window
        std::vector<uint32_t> pixels(static_cast<size_t>(pitch) * win.h, 0xDEADBEEF);
        std::vector<uint32_t> screen(pixels.size(), 0x12345678);
        ScaledPicture picture;
        for (int step = 0; step < 40; ++step) {
            switch (pick(0, 3)) {
                case 0:  // the selection's throb: one DAC entry, the picture as it was
                    vga.outb(0x3C8, static_cast<uint8_t>(pick(0, 15)));
                    for (int i = 0; i < 3; ++i) vga.outb(0x3C9, static_cast<uint8_t>(pick(0, 63)));
                    break;
                case 1: {  // a few pixels somewhere, the picture's corners included
                    const int x = pick(0, 1) ? pick(0, kW - 1) : (pick(0, 1) ? 0 : kW - 1);
                    const int y = pick(0, 1) ? pick(0, kH - 1) : (pick(0, 1) ? 0 : kH - 1);
                    for (int i = 0; i < pick(1, 30); ++i) {
                        vga.set_pixel(std::min(kW - 1, x + i), y,
                                      static_cast<uint8_t>(pick(0, 15)));
                    }
                    break;
                }
                case 2:
                    if (pick(0, 5) == 0) picture.forget();
                    break;
                default:
                    break;
            }
            vga.scan_out(frame.data());
            const uint32_t border = step < 20 ? 0 : vga.overscan_rgb() ^ 0x0000FF;
            const PixelBox box = picture.update(frame.data(), border, pixels.data(), pitch, win.w,
                                                win.h, win.full_screen);
            for (int y = box.y; y < box.y + box.h; ++y) {
                for (int x = box.x; x < box.x + box.w; ++x) {
                    screen[static_cast<size_t>(y) * pitch + x] =
                        pixels[static_cast<size_t>(y) * pitch + x];
                }
            }
            std::vector<uint32_t> whole(pixels.size(), 0x12345678);
            ScaledPicture fresh;
            fresh.update(frame.data(), border, whole.data(), pitch, win.w, win.h, win.full_screen);
            ASSERT_TRUE(screen == whole) << "step " << step;
            if (win.w == 2 * kW && win.h == 2 * kH) {
                std::vector<uint32_t> doubled(pixels.size(), 0x12345678);
                for (int y = 0; y < win.h; ++y) {
                    for (int x = 0; x < win.w; ++x) {
                        doubled[static_cast<size_t>(y) * pitch + x] =
                            frame[static_cast<size_t>(y / 2) * kW + x / 2];
                    }
                }
                ASSERT_TRUE(screen == doubled) << "step " << step;
            }
        }
    }
}

TEST(SurfacePicture, APictureThatStaysTheSameSendsNothing) {
    std::vector<uint32_t> frame(static_cast<size_t>(kW) * kH, 0x00AA00);
    std::vector<uint32_t> pixels(static_cast<size_t>(1280) * 960);
    ScaledPicture picture;
    const PixelBox first = picture.update(frame.data(), 0, pixels.data(), 1280, 1280, 960, false);
    EXPECT_EQ(first.w * first.h, 1280 * 960);
    EXPECT_TRUE(picture.update(frame.data(), 0, pixels.data(), 1280, 1280, 960, false).empty());
    frame[kW * 100 + 7] = 0xFFFFFF;  // one pixel: two by two on the screen
    const PixelBox one = picture.update(frame.data(), 0, pixels.data(), 1280, 1280, 960, false);
    EXPECT_EQ(one.x, 14);
    EXPECT_EQ(one.y, 200);
    EXPECT_EQ(one.w, 2);
    EXPECT_EQ(one.h, 2);
}

}  // namespace
