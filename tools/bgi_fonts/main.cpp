// Build tool: turns the graphics library's font sources into C++ tables, so that the program
// reads no font file at run time.
//   bgi_fonts bitmap font8x8.txt out.cpp
//   bgi_fonts stroke rowmant.jhf out.cpp
#include <fstream>
#include <iostream>

#include "common/read_file.h"
#include "font_sources.h"

using tools_common::ReadFile;

namespace {

std::string base_name(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace bgi_fonts_tool;
    if (argc != 4) {
        std::cerr << "usage: bgi_fonts bitmap|stroke SOURCE OUTPUT.cpp\n";
        return 1;
    }
    const std::string kind = argv[1], source = argv[2], output = argv[3];
    std::string text, error, table;
    if (!ReadFile(source, text)) {
        std::cerr << source << ": cannot read\n";
        return 1;
    }
    bool ok = false;
    if (kind == "bitmap") {
        BitmapFont font;
        ok = parse_bitmap_font(text, font, error);
        if (ok) table = bitmap_font_table(font);
    } else if (kind == "stroke") {
        StrokeFont font;
        ok = parse_hershey_font(text, font, error) && fit_stroke_font(font, error);
        if (ok) table = stroke_font_table(font, base_name(source));
    } else {
        error = "unknown kind " + kind;
    }
    if (!ok) {
        std::cerr << source << ": " << error << "\n";
        return 1;
    }
    std::ofstream out(output, std::ios::binary);
    out << table;
    if (!out) {
        std::cerr << output << ": cannot write\n";
        return 1;
    }
    return 0;
}
