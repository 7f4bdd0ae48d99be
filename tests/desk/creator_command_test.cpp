// 'k' in PROGRAMI: the creator runs over the menu; afterwards the diagram table is read again
// and the first created diagram is the one the load list offers, while the editor keeps its
// own diagram and file name.
#include <cctype>

#include "desk_run.h"
#include "diagram/sav_table.h"

namespace core_test {
namespace {

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

class CreatorCommandTest : public DeskRunTest {};

TEST_F(CreatorCommandTest, OffersTheCreatedDiagramAndLeavesTheEditorsName) {
    std::string code;
    for (int i = 0; i < 401; ++i) code += std::string("\x01\x01\x87\x04\x40\x87", 6);
    code += std::string(3, '\0');
    WriteText(Work("DEMO.cod"), code);
    WriteText(Work("OLD.sav"), kEmptyDiagram);
    ASSERT_EQ(Run({"/fast"}, "k \"demo\" Enter \"more\" Enter wait 10 Space Esc"), 0);
    EXPECT_TRUE(fs::exists(Work("demo.sav")) && fs::exists(Work("more.sav")));
    EXPECT_TRUE(fs::exists(Work("multipl#.L$T")));
    const diagram::SavTable& t = desk_->sav_table;
    EXPECT_EQ(t.count, 3);
    EXPECT_EQ(Upper(diagram::SavName(t, t.current)), "DEMO    ");
    EXPECT_EQ(desk_->diagram.edit.file_name, "\"") << "the editor's file name is left alone";
    const auto lines = LogLinesStartingWith("text ");
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.ends_with(" 14 \"OK.\"");
    })) << "the final message in the panel";
}

TEST_F(CreatorCommandTest, EscAtTheNameWritesNothing) {
    WriteText(Work("DEMO.cod"), std::string("\x00\x00\x00", 3));
    ASSERT_EQ(Run({"/fast"}, "k Esc wait 10 Esc"), 0);
    EXPECT_FALSE(fs::exists(Work("DEMO.sav")) || fs::exists(Work("DEMO.L$T")));
    EXPECT_EQ(desk_->menu_column, desk::kProgramsColumn);
}

}  // namespace
}  // namespace core_test
