/*
 * Turns a pixel picture into an SVG of filled rectangles with a layer of invisible text on top.
 * SvgOfPicture takes the most common colour as one full background, lets Rectangles gather the
 * other pixels into runs joined downwards, and writes them grouped by colour. DiagramTexts works
 * from the grid, not the pixels, so its offsets have to match where the picture shows each field.
 * Its result is passed to SvgOfPicture by the caller; with no texts the layer is left out.
 */
#include "svg_picture.h"

#include <cstdio>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "diagram/cell_codes.h"
#include "diagram/yu_text.h"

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
        // The greater-than makes the colour that first reaches the top count win a tie: for the
        // pixels A, B, B, A the answer is B. A picture without pixels gives 0.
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
    // Holds indexes into rects, not pointers, because rects may move its elements as it grows.
    std::map<std::tuple<int, int, uint32_t>, size_t> open;  // (x, w, colour) of the row above
    for (int y = 0; y < pic.height; ++y) {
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
                    // A run at x 10, 3 wide, in rows 5 to 7 starts as a rectangle of height 1 at y
                    // 5 and is made taller twice. Its index goes into now, so the next row can
                    // find it again.
                    ++rects[above->second].h;
                    now[key] = above->second;
                } else {
                    now[key] = rects.size();
                    rects.push_back({x, y, end - x, 1, c});
                }
            }
            x = end;
        }
        // Runs that did not continue in this row are forgotten here; the same run after a gap
        // starts a new rectangle.
        open = std::move(now);
    }
    return rects;
}

std::string Hex(uint32_t rgb) {
    // Room for the hash sign, six digits and the closing zero; the mask keeps a value with a top
    // byte from needing more digits.
    char s[8];
    std::snprintf(s, sizeof s, "#%06x", rgb & 0xFFFFFF);
    return s;
}

// Quotes stay as they are, since the result goes between tags and not into an attribute.
std::string XmlText(std::string_view s) {
    std::string out;
    for (const char c : s) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

constexpr int kCell = 48, kGlyphW = 8;

// A field as drawn, its blanks kept out: the text moves right by the leading ones.
void AddField(std::vector<PictureText>& texts, int x, int y, const uint8_t* field, int len) {
    // The field has a fixed length and need not end in a zero. Two blanks before T1 in a field at
    // x 56 put the text at x 72; a field of blanks adds nothing.
    const std::string_view f(reinterpret_cast<const char*>(field), static_cast<size_t>(len));
    const size_t start = f.find_first_not_of(' ');
    if (start == std::string_view::npos) return;
    const size_t end = f.find_last_not_of(' ');
    texts.push_back({x + kGlyphW * static_cast<int>(start), y,
                     diagram::YuToUtf8(f.substr(start, end - start + 1))});
}

}  // namespace

std::vector<PictureText> DiagramTexts(const diagram::LadderGrid& g, int first, int last) {
    std::vector<PictureText> texts;
    for (int row = first; row <= last; ++row) {
        const int top = kCell * (row - first);
        if (g.cell(0, row) == diagram::CodeRungStart && g.rung_numbers[row] > 0) {
            const std::string n = std::to_string(g.rung_numbers[row]);
            // Right-aligned in three places: 7 starts at x 22, 123 at x 6.
            texts.push_back({6 + kGlyphW * (3 - static_cast<int>(n.size())), top + 15, n});
        }
        for (int column = 1; column <= 12; ++column) {
            const int left = kCell * column;
            switch (g.cell(column, row)) {
                case diagram::CodeContactNO:
                case diagram::CodeContactNC:
                case diagram::CodeCoil:
                case diagram::CodeCoilNot:
                    AddField(texts, left + 8, top, g.operand(column, row), diagram::kOperandLen);
                    AddField(texts, left, top + 33, g.text(column, row), diagram::kTextLen);
                    break;
                case diagram::CodeLatch:
                case diagram::CodeCounter:
                    AddField(texts, left + 8, top, g.operand(column, row), diagram::kOperandLen);
                    break;
                case diagram::CodeLatchReset:
                case diagram::CodeCounterReset:
                    // A reset shows the first four characters stored in the row above, which may
                    // lie before first; row 0 has no such row.
                    if (row > 0) AddField(texts, left + 8, top + 34, g.text(column, row - 1), 4);
                    break;
                case diagram::CodeComment:
                    if (column != 1) break;
                    for (int k = 0; k < diagram::kCommentLines; ++k) {
                        AddField(texts, left, top + 16 * k, g.comment(k, row),
                                 diagram::kCommentLen);
                    }
                    break;
                default:
                    break;
            }
        }
    }
    return texts;
}

std::string SvgOfPicture(const ladder::DiagramPicture& pic, const std::vector<PictureText>& texts) {
    const uint32_t background = Background(pic);
    // The map gives one group per colour, in ascending order, so the same picture gives the same
    // file. The groups follow the background because SVG paints later elements over earlier ones.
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
    if (!texts.empty()) {
        // Each text stretched over exactly its glyphs, whatever font the viewer has.
        svg += "<g fill-opacity=\"0\" font-family=\"monospace\" font-size=\"14\">\n";
        for (const PictureText& t : texts) {
            int glyphs = 0;
            // Counts characters, not bytes, by leaving out the UTF-8 continuation bytes
            // (10xxxxxx): a two-byte letter is one glyph, 8 pixels wide.
            for (const char c : t.utf8) glyphs += (static_cast<uint8_t>(c) & 0xC0) != 0x80;
            // SVG places text by its baseline, while t.y is the top of the glyph, hence the 12.
            svg += "<text x=\"" + std::to_string(t.x) + "\" y=\"" + std::to_string(t.y + 12) +
                   "\" textLength=\"" + std::to_string(kGlyphW * glyphs) +
                   "\" lengthAdjust=\"spacingAndGlyphs\">" + XmlText(t.utf8) + "</text>\n";
        }
        svg += "</g>\n";
    }
    return svg + "</svg>\n";
}

}  // namespace plctool
