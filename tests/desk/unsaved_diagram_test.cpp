// A modified diagram is kept in the user's state folder on every end of the program.
#include "desk/unsaved_diagram.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

TEST(UnsavedFileName, TheDiagramNameWithDateAndTime) {
    plc_test::ScopedEnv tz("TZ", "UTC");
    tzset();
    const std::time_t t = 1798158896;  // 2026-12-25 00:34:56 UTC
    EXPECT_EQ(desk::UnsavedFileName("MOTOR   ", t), "MOTOR-20261225-003456.sav");
    EXPECT_EQ(desk::UnsavedFileName("noname##", t), "noname##-20261225-003456.sav");
}

class UnsavedOnEndTest : public DeskRunTest {
protected:
    UnsavedOnEndTest() { CopyBuiltAuxFileHere(); }
    fs::path state_ = dir_.path() / "state";
    fs::path unsaved_ = state_ / "plcdesk" / "unsaved";
    plc_test::ScopedEnv state_env_{"XDG_STATE_HOME", state_.string()};
};

TEST_F(UnsavedOnEndTest, CtrlQWithAChangedDiagramKeepsItOutsideTheCurrentFolder) {
    const auto before = FilesIn(work_);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Run({"/EDIT"}, R"("1" "1" Enter Right "0" "100" Enter Ctrl+Q)"), 0);
    const std::string err = testing::internal::GetCapturedStderr();

    const auto kept = FilesIn(unsaved_);
    ASSERT_EQ(kept.size(), 1u) << err;
    EXPECT_EQ(kept[0].filename().string().rfind("noname##-", 0), 0u) << kept[0];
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
    EXPECT_EQ(FilesIn(unsaved_).size(), 2u);
}

}  // namespace
}  // namespace core_test
