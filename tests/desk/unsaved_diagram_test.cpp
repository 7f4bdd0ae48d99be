// A modified diagram is kept in the user's state folder on every end of the program.
#include "desk/unsaved_diagram.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "desk/fatal_exit.h"
#include "desk_run.h"
#include "diagram/diagram_file.h"
#include "platform/disk_error.h"

namespace core_test {
namespace {

std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(UnsavedFolder, StateHomeWhenAbsoluteElseUnderHome) {
    EXPECT_EQ(desk::UnsavedFolder("/x/state", "/home/u"), "/x/state/plcdesk/unsaved");
    EXPECT_EQ(desk::UnsavedFolder("rel", "/home/u"), "/home/u/.local/state/plcdesk/unsaved");
    EXPECT_EQ(desk::UnsavedFolder("", "/home/u"), "/home/u/.local/state/plcdesk/unsaved");
    EXPECT_EQ(desk::UnsavedFolder("", ""), "");
}

TEST(UnsavedStamp, TheLocalDateAndTime) {
    plc_test::ScopedEnv tz("TZ", "UTC");
    tzset();
    EXPECT_EQ(desk::UnsavedStamp(1798158896), "20261225-003456");  // 00:34:56 UTC
}

TEST(TableName, TheNameTheDiagramTableTakes) {
    const struct {
        const char* diagram_name;
        const char* table_name;
    } cases[] = {
        {"MOTOR   ", "MOTOR"},     {"noname##", "NONAME##"}, {"pumpa", "PUMPA"},
        {"a.b*c?  ", "A_B_C_"},    {"        ", "NONAME##"}, {"", "NONAME##"},
        {"longname9", "LONGNAME"}, {"x/y", "X_Y"},
    };
    for (const auto& c : cases) EXPECT_EQ(desk::TableName(c.diagram_name), c.table_name);
}

class UnsavedOnEndTest : public DeskRunTest {
protected:
    UnsavedOnEndTest() { CopyBuiltAuxFileHere(); }
    // FatalExit goes back to the start folder, the test's own, which goes with the test.
    ~UnsavedOnEndTest() override { fs::current_path(start_); }
    fs::path start_ = fs::current_path();
    fs::path state_ = dir_.path() / "state";
    fs::path unsaved_ = state_ / "plcdesk" / "unsaved";
    plc_test::ScopedEnv state_env_{"XDG_STATE_HOME", state_.string()};
};

TEST_F(UnsavedOnEndTest, CtrlQWithAChangedDiagramKeepsItOutsideTheCurrentFolder) {
    const auto before = FilesIn(work_);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Run({"/EDIT"}, R"("1" "1" Enter Right "0" "100" Enter Ctrl+Q)"), 0);
    const std::string err = testing::internal::GetCapturedStderr();

    // A folder for this end, named after its time, holding the diagram under its table name.
    const auto ends = FilesIn(unsaved_);
    ASSERT_EQ(ends.size(), 1u) << err;
    EXPECT_TRUE(fs::is_directory(ends[0]));
    EXPECT_EQ(ends[0].filename().string().size(), 15u) << ends[0];
    const auto kept = FilesIn(ends[0]);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].filename(), "NONAME##.sav");
    EXPECT_EQ(err, "plcdesk: the unsaved diagram is kept in " + kept[0].string() + "\n");
    const std::vector<uint8_t> expected = diagram::EncodeDiagram(desk_->diagram);
    EXPECT_EQ(ReadText(kept[0]), std::string(expected.begin(), expected.end()));
    EXPECT_EQ(FilesIn(work_), before);

    // Loaded back, it is the diagram that was typed.
    diagram::Diagram back;
    ASSERT_EQ(diagram::DecodeDiagram(expected, back), diagram::DecodeStatus::Ok);
    EXPECT_EQ(back.grid.cell(1, 0), diagram::CodeContactNO);
    EXPECT_EQ(back.grid.cell(12, 0), diagram::CodeCoil);
}

TEST_F(UnsavedOnEndTest, AFatalErrorKeepsItAndAnUnchangedOrEmptyDiagramLeavesNothing) {
    // An unchanged diagram, and a changed one that was erased to nothing.
    testing::internal::CaptureStderr();
    EXPECT_EQ(Run({"/EDIT"}, R"(Right Left Ctrl+Q)"), 0);
    EXPECT_EQ(Run({"/EDIT"}, R"("1" "1" Enter Space Ctrl+Q)"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(FilesIn(unsaved_).empty());

    // A disk error while a changed diagram is in the editor; twice in one second gives two files.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Run({"/EDIT"}, R"("1" "1" Enter Esc)"), 2);
        testing::internal::CaptureStderr();
        EXPECT_THROW(desk::FatalExit(*desk_, pc::kDiskErrorFatalText), pc::ProgramEnd);
        testing::internal::GetCapturedStderr();
    }
    const auto ends = FilesIn(unsaved_);
    ASSERT_EQ(ends.size(), 2u);
    for (const auto& end : ends) EXPECT_EQ(FilesIn(end).size(), 1u) << end;
}

TEST_F(UnsavedOnEndTest, EndsInTheSameSecondHaveAFolderEach) {
    EXPECT_EQ(Run({"/EDIT"}, R"("1" "1" Enter Esc)"), 2);
    // This second's folder and the next ones are there already.
    const std::time_t now = std::time(nullptr);
    for (int s = 0; s < 3; ++s) fs::create_directories(unsaved_ / desk::UnsavedStamp(now + s));
    testing::internal::CaptureStderr();
    const fs::path kept = desk::KeepUnsavedDiagram(desk_->diagram);
    testing::internal::GetCapturedStderr();
    ASSERT_FALSE(kept.empty());
    const std::string end = kept.parent_path().filename().string();
    EXPECT_EQ(end.substr(15), "-2") << kept;
    EXPECT_EQ(kept.filename(), "NONAME##.sav");
    EXPECT_EQ(FilesIn(unsaved_).size(), 4u);
}

// Started in the folder of an end, the program lists the kept diagram in F8's list and loads
// it, also by its name on the command line: the diagram that was typed, cell for cell.
TEST_F(UnsavedOnEndTest, TheKeptDiagramLoadsInItsFolder) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(Run({"/EDIT"}, R"("1" "1" Enter Right "0" "100" Enter Down "1" "2" Enter )"
                             R"(Right "0" "tm07" Enter "25" Enter Ctrl+Q)"),
              0);
    testing::internal::GetCapturedStderr();
    const auto typed = std::make_unique<diagram::Diagram>(desk_->diagram);
    ASSERT_TRUE(typed->edit.modified);
    ASSERT_EQ(std::string(reinterpret_cast<const char*>(typed->grid.operand(12, 2)), 4), "tm07");
    const auto ends = FilesIn(unsaved_);
    ASSERT_EQ(ends.size(), 1u);

    work_ = ends[0];
    for (const auto& [args, keys] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"/EDIT"}, "F8 Enter Ctrl+Q"}, {{"NONAME##"}, "Ctrl+Q"}}) {
        SCOPED_TRACE(args[0]);
        ClearLog();
        EXPECT_EQ(Run(args, keys), 0);
        const diagram::Diagram& back = desk_->diagram;
        EXPECT_TRUE(back.grid.cells == typed->grid.cells);
        EXPECT_TRUE(back.grid.operands == typed->grid.operands);
        EXPECT_TRUE(back.grid.texts == typed->grid.texts);
        EXPECT_TRUE(back.grid.comments == typed->grid.comments);
        EXPECT_TRUE(back.grid.rung_numbers == typed->grid.rung_numbers);
        EXPECT_EQ(back.edit.last_used_row, typed->edit.last_used_row);
        EXPECT_EQ(back.edit.file_name, "NONAME##");
        EXPECT_FALSE(back.edit.modified);
        EXPECT_EQ(desk_->sav_table.count, 1);
        for (const std::string& l : LogLinesStartingWith("sound ")) {
            EXPECT_NE(l.substr(l.rfind(' ')), " 800") << "the siren of a load that failed";
        }
    }
    EXPECT_EQ(FilesIn(unsaved_), ends) << "a loaded diagram unchanged is not kept again";
}

}  // namespace
}  // namespace core_test
