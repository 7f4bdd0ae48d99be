/*
 * Turns a paper name or a size in whole millimetres into a sheet in points.
 */
#include "platform/paper.h"

#include <cctype>

namespace pc {

namespace {

// Only a is lowered, so b must be given in lower case.
bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    }
    return true;
}

// From a postcard to A0: a locale giving anything outside is broken, not a paper.
constexpr int kSmallestSide = 50, kLargestSide = 1200;

}  // namespace

std::optional<Paper> PaperNamed(std::string_view name) {
    if (SameLetters(name, "a4")) return kA4Paper;
    if (SameLetters(name, "letter")) return kLetterPaper;
    return std::nullopt;
}

std::optional<Paper> PaperForMillimetres(int width, int height) {
    // Matched before the conversion, since 216 x 279 mm would come out as about 612.3 x 790.9
    // points, not kLetterPaper's 612 x 792.
    if (width == 210 && height == 297) return kA4Paper;
    if (width == 216 && height == 279) return kLetterPaper;
    for (const int side : {width, height}) {
        if (side < kSmallestSide || side > kLargestSide) return std::nullopt;
    }
    return Paper{width * kPointsPerMillimetre, height * kPointsPerMillimetre};
}

}  // namespace pc
