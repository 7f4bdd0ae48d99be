// The picture in a window without a graphics card's help: the 640 x 480 frame scaled on the
// processor into the window's own pixels, only where it changed since the last frame. SDL's
// OpenGL renderer on a software rasteriser redraws and scales the whole window each frame,
// which costs far more than the few rows a blinking selection changes.
#pragma once
#include <cstdint>
#include <vector>

namespace host {

struct PixelBox {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
};

// Where the picture goes in a window of w x h: the largest 4:3 box, centred; in full screen
// the largest whole multiple that fits, so that every pixel stays square and sharp.
PixelBox PlacePicture(int w, int h, bool full_screen);

class ScaledPicture {
public:
    // Brings the window's pixels (XRGB, pitch in pixels) up to frame (640 x 480, RGB), with
    // the border colour around the picture; the box of pixels that changed. The whole window
    // is drawn the first time, after forget(), and when the size or the border changed.
    PixelBox update(const uint32_t* frame, uint32_t border, uint32_t* pixels, int pitch, int w,
                    int h, bool full_screen);
    // The window's pixels were lost (exposed, resized, shown again).
    void forget() { valid_ = false; }

private:
    std::vector<uint32_t> last_;  // the frame as last drawn
    bool valid_ = false;
    int w_ = 0, h_ = 0;
    bool full_screen_ = false;
    uint32_t border_ = 0;
};

}  // namespace host
