// Build tool: turns the glyph art and the frame description into the C++ tables of GlyphFont
// and FrameImages.
//   glyph_font_gen glyphs.txt frame.txt out.cpp
#include <fstream>
#include <iostream>

#include "common/read_file.h"
#include "glyph_sources.h"

using tools_common::ReadFile;

namespace {}  // namespace

int main(int argc, char** argv) {
    using namespace glyph_font_tool;
    if (argc != 4) {
        std::cerr << "usage: glyph_font_gen GLYPHS.txt FRAME.txt OUTPUT.cpp\n";
        return 1;
    }
    std::string glyph_text, frame_text, error;
    if (!ReadFile(argv[1], glyph_text) || !ReadFile(argv[2], frame_text)) {
        std::cerr << "glyph_font_gen: cannot read the sources\n";
        return 1;
    }
    std::array<uint8_t, 4096> font{};
    if (!ParseGlyphArt(glyph_text, font, error)) {
        std::cerr << argv[1] << ": " << error << "\n";
        return 1;
    }
    std::vector<FrameRing> rings;
    if (!ParseFrameRings(frame_text, rings, error)) {
        std::cerr << argv[2] << ": " << error << "\n";
        return 1;
    }
    std::ofstream out(argv[3], std::ios::binary);
    out << FontDataSource(font, RenderFrameImages(rings));
    if (!out) {
        std::cerr << argv[3] << ": cannot write\n";
        return 1;
    }
    return 0;
}
