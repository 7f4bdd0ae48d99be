// The sheet the rendered pages (PDF, PNG) are drawn on, in points (1/72 inch). The raw bytes
// know no paper: the printer feeds whatever is loaded.
#pragma once
#include <optional>
#include <string_view>

namespace pc {

struct Paper {
    double width, height;
    bool operator==(const Paper&) const = default;
};

constexpr double kPointsPerMillimetre = 72 / 25.4;
constexpr Paper kLetterPaper{612, 792};  // 8.5 x 11 inches
constexpr Paper kA4Paper{210 * kPointsPerMillimetre, 297 * kPointsPerMillimetre};

// a4 or letter, in any case; nothing for another name.
std::optional<Paper> PaperNamed(std::string_view name);

// The paper of a size in whole millimetres, as a locale gives it: 210 x 297 is A4 and
// 216 x 279 letter (the locale rounds 215.9 x 279.4); another plausible size is kept as it
// is, for the page is scaled to whatever sheet it gets. Nothing for a size no printer takes.
std::optional<Paper> PaperForMillimetres(int width, int height);

}  // namespace pc
