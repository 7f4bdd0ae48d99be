// A one-bit canvas and the shapes the picture is made of. A pixel (x, y) covers the square
// [x, x+1) x [y, y+1) and belongs to a shape when its centre does.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "picture_source.h"

namespace splash_picture_tool {

class Canvas {
public:
    Canvas(int width, int height) : width_(width), height_(height), bits_(width * height) {}
    int width() const { return width_; }
    int height() const { return height_; }
    bool at(int x, int y) const { return bits_[y * width_ + x] != 0; }

    void disc(Point centre, double radius, bool ink);
    void box(Point a, Point b, bool ink);
    void polygon(const Path& corners, bool ink);  // even-odd rule
    // A round-capped, round-joined line of the given width along the path.
    void stroke(const Path& path, double width, bool ink);

private:
    void capsule(Point a, Point b, double radius, bool ink);
    void set(int x, int y, bool ink) { bits_[y * width_ + x] = ink; }
    int width_, height_;
    std::vector<uint8_t> bits_;
};

// Draws every command of the source in order. Returns false with a message naming the line
// when a text uses a character that has no glyph.
bool Render(const PictureSource& source, Canvas& canvas, std::string& error);

}  // namespace splash_picture_tool
