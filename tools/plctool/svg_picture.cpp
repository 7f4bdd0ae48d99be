/*
 * Turns a pixel picture into SVG text that covers the same pixels with filled rectangles. The
 * commonest colour becomes one background rectangle and its pixels are then left out. The other
 * pixels are cut into horizontal runs, merged downwards where they match, and grouped by colour so
 * that each fill is written once. The rectangles do not overlap, so the grouping may change their
 * order without changing the picture.
 */
#include "svg_picture.h"

#include <cstdio>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace plctool {

namespace {

struct Rect {
    int x, y, w, h;
    uint32_t colour;
};

// The colour most pixels have: drawn once as the whole background.
uint32_t Background(const ladder::DiagramPicture& pic) {
    std::unordered_map<uint32_t, size_t> count;
    uint32_t best = 0;
    size_t most = 0;
    for (const uint32_t c : pic.rgb) {
        // Counted in one pass. On a tie the colour that reached the count first stays, and a
        // picture without pixels gives 0.
        if (++count[c] > most) {
            most = count[c];
            best = c;
        }
    }
    return best;
}

// Runs of one colour in every row, each joined to the run just above it when that run has the
// same ends and colour.
std::vector<Rect> Rectangles(const ladder::DiagramPicture& pic, uint32_t background) {
    std::vector<Rect> rects;
    std::map<std::tuple<int, int, uint32_t>, size_t> open;  // (x, w, colour) of the row above
    for (int y = 0; y < pic.height; ++y) {
        // Holds the runs of this row only and replaces open at its end, so a rectangle can grow
        // only from the row directly above. A line one pixel wide through rows 10 to 57 becomes
        // one rectangle of height 48; a gap of one row starts a new one.
        std::map<std::tuple<int, int, uint32_t>, size_t> now;
        const uint32_t* row = &pic.rgb[static_cast<size_t>(y) * pic.width];
        for (int x = 0; x < pic.width;) {
            const uint32_t c = row[x];
            int end = x + 1;
            while (end < pic.width && row[end] == c) ++end;
            if (c != background) {
                const auto key = std::make_tuple(x, end - x, c);
                const auto above = open.find(key);
                if (above != open.end()) {
                    ++rects[above->second].h;
                    now[key] = above->second;
                } else {
                    now[key] = rects.size();
                    rects.push_back({x, y, end - x, 1, c});
                }
            }
            x = end;
        }
        open = std::move(now);
    }
    return rects;
}

std::string Hex(uint32_t rgb) {
    // Exactly '#', six digits and the closing zero; the mask below keeps the number to six digits.
    char s[8];
    std::snprintf(s, sizeof s, "#%06x", rgb & 0xFFFFFF);
    return s;
}

}  // namespace

std::string SvgOfPicture(const ladder::DiagramPicture& pic) {
    const uint32_t background = Background(pic);
    std::map<uint32_t, std::vector<Rect>> by_colour;
    for (const Rect& r : Rectangles(pic, background)) by_colour[r.colour].push_back(r);
    const std::string w = std::to_string(pic.width), h = std::to_string(pic.height);
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" +
                      h + "\" viewBox=\"0 0 " + w + " " + h +
                      "\" shape-rendering=\"crispEdges\">\n<rect width=\"" + w + "\" height=\"" +
                      h + "\" fill=\"" + Hex(background) + "\"/>\n";
    for (const auto& [colour, rects] : by_colour) {
        svg += "<g fill=\"" + Hex(colour) + "\">\n";
        for (const Rect& r : rects) {
            svg += "<rect x=\"" + std::to_string(r.x) + "\" y=\"" + std::to_string(r.y) +
                   "\" width=\"" + std::to_string(r.w) + "\" height=\"" + std::to_string(r.h) +
                   "\"/>\n";
        }
        svg += "</g>\n";
    }
    return svg + "</svg>\n";
}

}  // namespace plctool
