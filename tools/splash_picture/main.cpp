// Build tool: turns the readable source of the splash picture into its one-bit table of
// 640 x 240 pixels, 80 bytes a row, the lowest bit of a byte the leftmost pixel.
//   splash_picture SOURCE OUTPUT.cpp [PREVIEW.pbm]
// The preview shows the picture as drawn, for whoever works on the artwork.
#include <cstdio>
#include <fstream>
#include <iostream>

#include "common/read_file.h"
#include "picture_source.h"
#include "raster.h"

using tools_common::ReadFile;

namespace {

using splash_picture_tool::Canvas;

constexpr int kWidth = 640, kHeight = 240, kRowBytes = kWidth / 8;

uint8_t PackedByte(const Canvas& canvas, int x0, int y) {
    uint8_t b = 0;
    for (int i = 0; i < 8; ++i)
        if (canvas.at(x0 + i, y)) b |= static_cast<uint8_t>(1 << i);
    return b;
}

std::string Table(const Canvas& canvas) {
    std::ostringstream out;
    out << "// Generated from data/splash/splash_picture.txt by the splash_picture tool.\n"
           "#include \"splash/splash_picture.h\"\n\nnamespace splash {\n\n"
           "const std::array<uint8_t, kPictureBytes> kSplashPicture = {\n";
    char hex[8];
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; x += 8) {
            std::snprintf(hex, sizeof hex, "0x%02X,", PackedByte(canvas, x, y));
            out << (x % 128 == 0 ? "    " : " ") << hex << (x % 128 == 120 ? "\n" : "");
        }
    out << "};\n\n}  // namespace splash\n";
    return out.str();
}

std::string Preview(const Canvas& canvas) {
    std::ostringstream out;
    out << "P4\n" << kWidth << " " << kHeight << "\n";
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; x += 8) {
            uint8_t b = 0;  // PBM keeps the leftmost pixel in the highest bit
            for (int i = 0; i < 8; ++i)
                if (canvas.at(x + i, y)) b |= static_cast<uint8_t>(0x80 >> i);
            out.put(static_cast<char>(b));
        }
    return out.str();
}

bool WriteFile(const std::string& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary);
    out << data;
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: splash_picture SOURCE OUTPUT.cpp [PREVIEW.pbm]\n";
        return 1;
    }
    static_assert(kRowBytes * kHeight == 19200);
    std::string text, error;
    if (!ReadFile(argv[1], text)) {
        std::cerr << argv[1] << ": cannot read\n";
        return 1;
    }
    splash_picture_tool::PictureSource source;
    Canvas canvas(kWidth, kHeight);
    if (!splash_picture_tool::ParsePictureSource(text, source, error) ||
        !splash_picture_tool::Render(source, canvas, error)) {
        std::cerr << argv[1] << ": " << error << "\n";
        return 1;
    }
    if (!WriteFile(argv[2], Table(canvas))) {
        std::cerr << argv[2] << ": cannot write\n";
        return 1;
    }
    if (argc == 4 && !WriteFile(argv[3], Preview(canvas))) {
        std::cerr << argv[3] << ": cannot write\n";
        return 1;
    }
    return 0;
}
