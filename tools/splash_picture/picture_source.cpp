/*
 * Parses the picture language line by line into glyphs and drawing commands. ParsePictureSource
 * splits each line with Tokenize and passes the tokens to one Parser, which keeps two things
 * between lines: the glyph being defined and the current ink. Numbers checks the value counts, so
 * a stored command has the numbers its kind needs. Parsing stops at the first error, and what was
 * read before it stays in the source.
 */
#include "picture_source.h"

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <sstream>

namespace splash_picture_tool {
namespace {

// The quoted flag keeps "12" in quotes from passing as a number, and a quoted word from passing as
// a command.
struct Token {
    std::string text;
    bool quoted = false;
};

// Splits one line into words and "quoted strings" (\" and \\ inside); # starts a comment.
bool Tokenize(const std::string& line, std::vector<Token>& tokens, std::string& error) {
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            Token t{"", true};
            for (++i; i < line.size() && line[i] != '"'; ++i) {
                // A backslash takes the next character as it is, so \" does not end the string.
                if (line[i] == '\\' && i + 1 < line.size()) ++i;
                t.text += line[i];
            }
            if (i == line.size()) {
                error = "unterminated string";
                return false;
            }
            ++i;
            tokens.push_back(t);
        } else {
            Token t;
            // A word runs to a blank or #, so a quote in its middle is an ordinary character:
            // glyph"A" is one word.
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' &&
                   line[i] != '#')
                t.text += line[i++];
            tokens.push_back(t);
        }
    }
    return true;
}

bool ToNumber(const Token& t, double& value) {
    if (t.quoted || t.text.empty()) return false;
    char* end = nullptr;
    value = std::strtod(t.text.c_str(), &end);
    // The whole word must be used up, which rejects 12px; isfinite rejects inf, nan and values too
    // large for a double.
    return *end == '\0' && std::isfinite(value);
}

// Reads tokens [first, end) as numbers; the count must be exact, or at least `min` and a
// multiple of `step` when step > 0.
bool Numbers(const std::vector<Token>& tokens, size_t first, size_t count, int step,
             std::vector<double>& out, std::string& error) {
    const size_t n = tokens.size() - first;
    // With count 6 and step 2, six or eight values pass, while four or seven fail. With step 0
    // only the exact count passes.
    if (step == 0 ? n != count : n < count || n % step != 0) {
        error = "wrong number of values for " + tokens[0].text;
        return false;
    }
    out.clear();
    for (size_t i = first; i < tokens.size(); ++i) {
        double v = 0;
        if (!ToNumber(tokens[i], v)) {
            error = "not a number: " + tokens[i].text;
            return false;
        }
        out.push_back(v);
    }
    return true;
}

Path PointsOf(const std::vector<double>& v, size_t first) {
    Path p;
    for (size_t i = first; i + 1 < v.size(); i += 2) p.push_back({v[i], v[i + 1]});
    return p;
}

// An elliptic arc from angle a0 to a1 (degrees, 0 along +x, towards +y as the angle grows),
// in steps short enough that the polyline cannot be told from the curve.
Path ArcPath(double cx, double cy, double rx, double ry, double a0, double a1) {
    // One step for every 3 degrees, but at least four: a sweep of 90 gives 30 steps and 31 points,
    // a sweep of 5 gives 4 steps. A negative sweep runs backwards.
    const int steps = std::max(4, static_cast<int>(std::ceil(std::abs(a1 - a0) / 3.0)));
    Path p;
    for (int i = 0; i <= steps; ++i) {
        const double a = (a0 + (a1 - a0) * i / steps) * std::numbers::pi / 180.0;
        p.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return p;
}

class Parser {
public:
    explicit Parser(PictureSource& source) : source_(source) {}

    bool line(std::vector<Token>& t, int number, std::string& error) {
        // Needs at least one token; the caller skips blank and comment lines.
        const std::string& word = t[0].text;
        if (t[0].quoted) {
            error = "a line starts with a command, not a string";
            return false;
        }
        // An open glyph takes every line until its end, so line and arc there mean the glyph
        // forms, without a width, and picture commands are errors.
        if (glyph_) return glyph_line(t, error);
        if (word == "glyph") return glyph_start(t, error);
        if (word == "ink" || word == "erase") {
            if (t.size() != 1) {
                error = word + " takes no values";
                return false;
            }
            // The setting holds until the next ink or erase and is copied into each command made
            // meanwhile.
            ink_ = word == "ink";
            return true;
        }
        Command c;
        c.ink = ink_;
        c.line = number;
        if (!command(t, c, error)) return false;
        source_.commands.push_back(std::move(c));
        return true;
    }

    bool finish(std::string& error) {
        if (!glyph_) return true;
        error = "glyph without end";
        return false;
    }

private:
    bool glyph_start(const std::vector<Token>& t, std::string& error) {
        double advance = 0;
        if (t.size() != 3 || !t[1].quoted || t[1].text.size() != 1 || !ToNumber(t[2], advance)) {
            error = "glyph needs a one-character string and an advance";
            return false;
        }
        // Looked up before the [] below, which would find the existing glyph and add the new paths
        // to it.
        if (source_.glyphs.count(t[1].text[0])) {
            error = "glyph \"" + t[1].text + "\" given twice";
            return false;
        }
        // A std::map does not move its elements on insertion, so this pointer stays good until end
        // clears it.
        glyph_ = &source_.glyphs[t[1].text[0]];
        glyph_->advance = advance;
        return true;
    }

    bool glyph_line(const std::vector<Token>& t, std::string& error) {
        const std::string& word = t[0].text;
        std::vector<double> v;
        if (word == "end") {
            if (t.size() != 1) {
                error = "end takes no values";
                return false;
            }
            glyph_ = nullptr;
            return true;
        }
        if (word == "line") {
            // At least two points, and an even number of coordinates.
            if (!Numbers(t, 1, 4, 2, v, error)) return false;
            glyph_->paths.push_back(PointsOf(v, 0));
        } else if (word == "arc") {
            if (!Numbers(t, 1, 6, 0, v, error)) return false;
            // Glyph units grow upwards, so the angles turn the usual mathematical way.
            glyph_->paths.push_back(ArcPath(v[0], v[1], v[2], v[3], v[4], v[5]));
        } else if (word == "dot") {
            if (!Numbers(t, 1, 2, 0, v, error)) return false;
            // A path of one point, which Canvas::stroke draws as a disc as wide as the stroke.
            glyph_->paths.push_back(PointsOf(v, 0));
        } else {
            error = "unknown glyph command " + word;
            return false;
        }
        return true;
    }

    bool command(const std::vector<Token>& t, Command& c, std::string& error) {
        const std::string& word = t[0].text;
        std::vector<double> v;
        if (word == "disc") {
            c.kind = CommandKind::kDisc;
            return Numbers(t, 1, 3, 0, c.numbers, error);
        }
        if (word == "box") {
            c.kind = CommandKind::kBox;
            return Numbers(t, 1, 4, 0, c.numbers, error);
        }
        if (word == "poly") {
            c.kind = CommandKind::kPolygon;
            if (!Numbers(t, 1, 6, 2, v, error)) return false;
            c.points = PointsOf(v, 0);
            return true;
        }
        if (word == "line") {
            c.kind = CommandKind::kStroke;
            if (t.size() < 6 || t.size() % 2 != 0) {
                error = "line needs a width and at least two points";
                return false;
            }
            if (!Numbers(t, 1, t.size() - 1, 0, v, error)) return false;
            c.numbers = {v[0]};
            c.points = PointsOf(v, 1);
            return true;
        }
        if (word == "arc") {
            c.kind = CommandKind::kStroke;
            if (!Numbers(t, 1, 7, 0, v, error)) return false;
            c.numbers = {v[0]};
            // Picture y grows downwards, so here growing angles turn clockwise as seen, opposite
            // to the arcs in glyphs.
            c.points = ArcPath(v[1], v[2], v[3], v[4], v[5], v[6]);
            return true;
        }
        if (word == "text" || word == "centre") {
            c.kind = CommandKind::kText;
            c.centred = word == "centre";
            if (t.size() != 7 || !t[6].quoted) {
                error = word + " needs x, baseline, size, weight, spacing and a string";
                return false;
            }
            // The closing string is left off so that Numbers sees just the five values.
            std::vector<Token> values(t.begin(), t.end() - 1);
            if (!Numbers(values, 1, 5, 0, c.numbers, error)) return false;
            c.text = t[6].text;
            return true;
        }
        error = "unknown command " + word;
        return false;
    }

    PictureSource& source_;
    Glyph* glyph_ = nullptr;
    bool ink_ = true;
};

}  // namespace

bool ParsePictureSource(const std::string& text, PictureSource& source, std::string& error) {
    Parser parser(source);
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::vector<Token> tokens;
        std::string what;
        const bool ok =
            Tokenize(line, tokens, what) && (tokens.empty() || parser.line(tokens, number, what));
        if (!ok) {
            error = "line " + std::to_string(number) + ": " + what;
            return false;
        }
    }
    // A glyph still open at the end of the text is reported with the number of the last line.
    if (!parser.finish(error)) {
        error = "line " + std::to_string(number) + ": " + error;
        return false;
    }
    return true;
}

}  // namespace splash_picture_tool
