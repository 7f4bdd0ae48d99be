// icon: writes plcdesk's icon (the one its window shows) for the desktop's menu: a PNG of
// SIZE pixels (48, the drawn size, when not given), or with a .svg name a scalable picture of
// the same pixels.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "host/icon_picture.h"
#include "host/png_writer.h"
#include "platform/dos_file.h"

namespace {

constexpr int kN = host::kIconSize;

// Larger: each pixel taken from the nearest drawn one, so the edges stay sharp. Smaller: each
// pixel the average of the drawn pixels it covers.
std::vector<uint32_t> Scaled(const std::vector<uint32_t>& px, int size) {
    std::vector<uint32_t> out(static_cast<size_t>(size) * size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int x0 = x * kN / size, y0 = y * kN / size;
            const int x1 = std::max(x0 + 1, (x + 1) * kN / size);
            const int y1 = std::max(y0 + 1, (y + 1) * kN / size);
            uint32_t r = 0, g = 0, b = 0, n = 0;
            for (int sy = y0; sy < y1; ++sy) {
                for (int sx = x0; sx < x1; ++sx, ++n) {
                    const uint32_t c = px[static_cast<size_t>(sy) * kN + sx];
                    r += c >> 16 & 0xFF;
                    g += c >> 8 & 0xFF;
                    b += c & 0xFF;
                }
            }
            out[static_cast<size_t>(y) * size + x] = (r / n) << 16 | (g / n) << 8 | (b / n);
        }
    }
    return out;
}

// One rectangle for each run of a colour along a row.
std::string Svg(const std::vector<uint32_t>& px) {
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " +
                      std::to_string(kN) + " " + std::to_string(kN) +
                      "\" shape-rendering=\"crispEdges\">\n";
    char colour[8];
    for (int y = 0; y < kN; ++y) {
        for (int x = 0; x < kN;) {
            const uint32_t c = px[static_cast<size_t>(y) * kN + x];
            int end = x + 1;
            while (end < kN && px[static_cast<size_t>(y) * kN + end] == c) ++end;
            std::snprintf(colour, sizeof colour, "#%06X", c & 0xFFFFFF);
            svg += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
                   "\" width=\"" + std::to_string(end - x) + "\" height=\"1\" fill=\"" + colour +
                   "\"/>\n";
            x = end;
        }
    }
    return svg + "</svg>\n";
}

}  // namespace

int main(int argc, char** argv) {
    int size = kN;
    if (argc == 3) {
        const std::string_view s = argv[2];
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), size);
        if (ec != std::errc() || end != s.data() + s.size() || size < 16 || size > 512) argc = 0;
    }
    if (argc != 2 && argc != 3) {
        std::cerr << "usage: icon OUTPUT.png [SIZE 16..512] | OUTPUT.svg\n";
        return 2;
    }
    const std::vector<uint32_t> pixels = host::DrawIcon();
    const std::string path = argv[1];
    if (path.ends_with(".svg")) {
        pc::DosFile file;
        if (!pc::WriteWholeFile(file, path, Svg(pixels))) {
            std::cerr << "icon: cannot write " << path << '\n';
            return 1;
        }
        return 0;
    }
    const std::vector<uint32_t> scaled = size == kN ? pixels : Scaled(pixels, size);
    std::string error;
    if (!host::WritePng(path, scaled.data(), size, size, &error)) {
        std::cerr << "icon: " << error << '\n';
        return 1;
    }
    return 0;
}
