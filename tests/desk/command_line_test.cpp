/*
 * Checks how the argument list becomes a start mode, a diagram name or a refusal. One table drives
 * ReadCommandLine, each row giving the arguments and the expected result. Options match in any
 * letter case; other text is taken as a diagram name, trimmed, upper-cased and limited to eight
 * characters.
 */
#include "desk/command_line.h"

#include <gtest/gtest.h>

namespace desk {
namespace {

// The parameter count is judged before the length: "abcdefghi" with "b" gets the one-parameter
// message. A space inside one argument also splits it in two.
TEST(CommandLine, OptionsNamesAndRefusals) {
    const struct {
        std::vector<std::string> args;
        StartMode mode;
        const char* name;
        const char* error;
    } cases[] = {
        {{}, StartMode::kOrdinary, "", ""},
        {{""}, StartMode::kOrdinary, "", ""},  // DOS sees no parameter in an empty one
        {{"/EDIT"}, StartMode::kEdit, "", ""},
        {{"/edit"}, StartMode::kEdit, "", ""},
        {{"/eDiT"}, StartMode::kEdit, "", ""},
        {{"/Fast"}, StartMode::kFast, "", ""},
        {{"motor"}, StartMode::kDiagram, "MOTOR", ""},
        {{"abcdefgh"}, StartMode::kDiagram, "ABCDEFGH", ""},
        {{" motor "}, StartMode::kDiagram, "MOTOR", ""},
        {{"/EDITX"}, StartMode::kDiagram, "/EDITX", ""},
        {{"abcdefghi"}, StartMode::kOrdinary, "", kNameTooLongMessage},
        {{"motor.sav"}, StartMode::kOrdinary, "", kNameTooLongMessage},
        {{"C:\\WORK\\M"}, StartMode::kOrdinary, "", kNameTooLongMessage},
        {{"a", "b"}, StartMode::kOrdinary, "", kOneParameterMessage},
        {{"/FAST", "/EDIT"}, StartMode::kOrdinary, "", kOneParameterMessage},
        {{"a b"}, StartMode::kOrdinary, "", kOneParameterMessage},
        {{"abcdefghi", "b"}, StartMode::kOrdinary, "", kOneParameterMessage},
    };
    for (const auto& c : cases) {
        const std::string shown = c.args.empty() ? "(none)" : c.args[0];
        const CommandLine line = ReadCommandLine(c.args);
        EXPECT_EQ(line.error, c.error) << shown;
        // A refused line has only its error compared; the mode and name in those rows are not
        // looked at.
        if (!line.error.empty()) continue;
        EXPECT_EQ(line.mode, c.mode) << shown;
        EXPECT_EQ(line.name, c.name) << shown;
    }
}

}  // namespace
}  // namespace desk
