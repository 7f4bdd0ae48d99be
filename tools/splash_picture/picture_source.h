// The readable source of the splash picture: a glyph set drawn as strokes and a list of
// drawing commands in picture pixels (see data/splash/splash_picture.txt for the language).
#pragma once
#include <map>
#include <string>
#include <vector>

namespace splash_picture_tool {

struct Point {
    double x = 0, y = 0;
};

// A polyline; a single point is a round dot.
using Path = std::vector<Point>;

// Glyph units: the baseline is y 0, y grows upwards, capitals are 10 high.
struct Glyph {
    double advance = 0;  // width of the glyph's paths, without the stroke's own width
    std::vector<Path> paths;
};

enum class CommandKind { kDisc, kBox, kPolygon, kStroke, kText };

struct Command {
    CommandKind kind = CommandKind::kDisc;
    bool ink = true;              // false: the shape clears pixels
    int line = 0;                 // where it stands in the source
    std::vector<double> numbers;  // disc: cx cy r; box: x1 y1 x2 y2; stroke: width;
                                  // text: x baseline size weight spacing
    Path points;                  // polygon corners, stroke path
    std::string text;             // text: the characters
    bool centred = false;         // text: x is the centre of the line, not its left edge
};

struct PictureSource {
    std::map<char, Glyph> glyphs;
    std::vector<Command> commands;
};

// Parses the whole source. Returns false with "line N: what is wrong" in error.
bool ParsePictureSource(const std::string& text, PictureSource& source, std::string& error);

}  // namespace splash_picture_tool
