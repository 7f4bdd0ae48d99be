/*
 * Draws the parsed commands onto the one-bit canvas. Render takes them in source order, so a later
 * shape overwrites an earlier one and an erasing shape cuts only into what is already there.
 * Strokes, discs and text all come down to capsule, while box and polygon fill their pixels
 * directly. Render reads the numbers by position without checking their count, relying on the
 * parser for that.
 */
#include "raster.h"

#include <algorithm>
#include <cmath>

namespace splash_picture_tool {
namespace {

double DistanceToSegment(Point p, Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    // When both ends coincide, as they do for a disc, t is 0 and the result is the distance to
    // that point.
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

}  // namespace

void Canvas::capsule(Point a, Point b, double radius, bool ink) {
    // The bounds are clipped to the canvas because set does not check its coordinates.
    const int x1 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - radius)));
    const int x2 = std::min(width_ - 1, static_cast<int>(std::ceil(std::max(a.x, b.x) + radius)));
    const int y1 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - radius)));
    const int y2 = std::min(height_ - 1, static_cast<int>(std::ceil(std::max(a.y, b.y) + radius)));
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (DistanceToSegment({x + 0.5, y + 0.5}, a, b) <= radius) set(x, y, ink);
}

void Canvas::disc(Point centre, double radius, bool ink) { capsule(centre, centre, radius, ink); }

void Canvas::box(Point a, Point b, bool ink) {
    // The pixels whose centres lie within the rectangle.
    const int x1 = std::max(0, static_cast<int>(std::ceil(std::min(a.x, b.x) - 0.5)));
    // A box from 0 to 10 covers pixels 0 to 9, so boxes sharing a whole-number edge neither
    // overlap nor leave a gap.
    const int x2 = std::min(width_ - 1, static_cast<int>(std::floor(std::max(a.x, b.x) - 0.5)));
    const int y1 = std::max(0, static_cast<int>(std::ceil(std::min(a.y, b.y) - 0.5)));
    const int y2 = std::min(height_ - 1, static_cast<int>(std::floor(std::max(a.y, b.y) - 0.5)));
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) set(x, y, ink);
}

void Canvas::polygon(const Path& corners, bool ink) {
    for (int y = 0; y < height_; ++y) {
        const double cy = y + 0.5;
        std::vector<double> crossings;
        for (size_t i = 0; i < corners.size(); ++i) {
            const Point a = corners[i], b = corners[(i + 1) % corners.size()];
            // A corner exactly on the scan line counts as above it, so an edge passing through is
            // counted once. Horizontal edges never qualify, which also keeps the division from
            // zero.
            if ((a.y <= cy) != (b.y <= cy))
                crossings.push_back(a.x + (cy - a.y) / (b.y - a.y) * (b.x - a.x));
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2)
            for (int x = std::max(0, static_cast<int>(std::ceil(crossings[i] - 0.5)));
                 x < width_ && x + 0.5 <= crossings[i + 1]; ++x)
                set(x, y, ink);
    }
}

void Canvas::stroke(const Path& path, double width, bool ink) {
    if (path.size() == 1) disc(path[0], width / 2, ink);
    // Neighbouring capsules share an end point, and their round caps form the joint.
    for (size_t i = 0; i + 1 < path.size(); ++i) capsule(path[i], path[i + 1], width / 2, ink);
}

namespace {

// Width of a line of text as drawn: each glyph's advance plus the stroke, spacing between.
double TextWidth(const PictureSource& source, const std::string& text, double scale, double weight,
                 double spacing) {
    double w = 0;
    for (char c : text) w += source.glyphs.at(c).advance * scale + weight + spacing;
    // Takes back the spacing after the last glyph: two glyphs of advance 6 at scale 1, weight 2
    // and spacing 1 give 18 - 1 = 17.
    return text.empty() ? 0 : w - spacing;
}

bool DrawText(const PictureSource& source, const Command& c, Canvas& canvas, std::string& error) {
    // All characters are checked before any is drawn, so a failing text leaves no pixels and the
    // at() lookups below always succeed.
    for (char ch : c.text)
        if (!source.glyphs.count(ch)) {
            error =
                "line " + std::to_string(c.line) + ": no glyph for '" + std::string(1, ch) + "'";
            return false;
        }
    const double size = c.numbers[2], weight = c.numbers[3], spacing = c.numbers[4];
    const double scale = size / 10.0, baseline = c.numbers[1];
    double x = c.numbers[0];
    if (c.centred) x -= TextWidth(source, c.text, scale, weight, spacing) / 2;
    for (char ch : c.text) {
        const Glyph& g = source.glyphs.at(ch);
        // Half the weight is added so that a stroke at glyph x 0 has its outer edge at x.
        const double left = x + weight / 2;
        for (const Path& path : g.paths) {
            Path placed;
            // Glyph y grows upwards and canvas y downwards, hence the subtraction: at size 20 a
            // point 10 units high lands 20 pixels above the baseline.
            for (Point p : path) placed.push_back({left + p.x * scale, baseline - p.y * scale});
            canvas.stroke(placed, weight, c.ink);
        }
        x += g.advance * scale + weight + spacing;
    }
    return true;
}

}  // namespace

bool Render(const PictureSource& source, Canvas& canvas, std::string& error) {
    for (const Command& c : source.commands) {
        const std::vector<double>& n = c.numbers;
        switch (c.kind) {
            case CommandKind::kDisc:
                canvas.disc({n[0], n[1]}, n[2], c.ink);
                break;
            case CommandKind::kBox:
                canvas.box({n[0], n[1]}, {n[2], n[3]}, c.ink);
                break;
            case CommandKind::kPolygon:
                canvas.polygon(c.points, c.ink);
                break;
            case CommandKind::kStroke:
                canvas.stroke(c.points, n[0], c.ink);
                break;
            case CommandKind::kText:
                if (!DrawText(source, c, canvas, error)) return false;
                break;
        }
    }
    return true;
}

}  // namespace splash_picture_tool
