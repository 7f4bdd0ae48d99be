// The papers the rendered pages go on: by name, and by the size in millimetres a locale gives.
#include "platform/paper.h"

#include <gtest/gtest.h>

namespace pc {
namespace {

// Checks the two ways to a Paper: PaperNamed takes a name in any letter case but no extra or
// missing character, and PaperForMillimetres takes a locale's size. Both give nullopt for what
// they refuse, and sizes come out in points.
TEST(PaperTest, NamesAreA4AndLetterInAnyCase) {
    const struct {
        const char* name;
        std::optional<Paper> paper;
    } cases[] = {{"a4", kA4Paper},         {"A4", kA4Paper},         {"letter", kLetterPaper},
                 {"LETTER", kLetterPaper}, {"Letter", kLetterPaper}, {"", std::nullopt},
                 {"legal", std::nullopt},  {"a4 ", std::nullopt},    {"a", std::nullopt},
                 {"letters", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(PaperNamed(c.name), c.paper) << c.name;
    EXPECT_NEAR(kA4Paper.width, 595.28, 0.01);
    EXPECT_NEAR(kA4Paper.height, 841.89, 0.01);
}

// Sizes near a known paper must equal its constant, not a converted copy. Others convert as given,
// without turning a wide sheet upright, while zero, negative, very small and very large sides are
// refused.
TEST(PaperTest, ALocalesMillimetresAreA4LetterOrKeptAsTheyAre) {
    const struct {
        int width, height;
        std::optional<Paper> paper;
    } cases[] = {
        {210, 297, kA4Paper},
        {216, 279, kLetterPaper},  // letter as glibc rounds it
        {216, 356, Paper{216 * kPointsPerMillimetre, 356 * kPointsPerMillimetre}},  // legal
        {297, 210, Paper{297 * kPointsPerMillimetre, 210 * kPointsPerMillimetre}},
        {0, 0, std::nullopt},
        {210, -297, std::nullopt},
        {49, 297, std::nullopt},
        {210, 5000, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PaperForMillimetres(c.width, c.height), c.paper) << c.width << " x " << c.height;
    }
}

}  // namespace
}  // namespace pc
