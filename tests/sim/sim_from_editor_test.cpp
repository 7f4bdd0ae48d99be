// The editor's F2 on the program object: the simulator runs the diagram being edited, and the
// editor comes back with its screen, cursor and view.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "compiler/compile_fixture.h"
#include "desk/desk.h"
#include "desk/editor_entry.h"
#include "host/headless_host.h"

namespace {

constexpr char kSimTitle[] = "\"- SIMULACIJA IZVRSENJA PROGRAMA -\"";
constexpr char kLegend[] = "text 12 423 15 \"x:\"";

class SimFromEditorTest : public ::testing::Test {
protected:
    // Runs the editor on the sketch with the cursor on row 3, column 5.
    int Run(const std::string& script) {
        host_ = std::make_unique<host::HeadlessHost>(
            host::HeadlessOptions{.script = script, .log_path = folder_.path() + "/log.txt"});
        desk_ = desk::MakeDesk(host_->pc());
        return host_->run({"plcdesk",
                           [this](pc::Pc&, const std::vector<std::string>&) {
                               desk::Desk& d = *desk_;
                               d.screen.OpenGraphics();
                               d.screen_state.fade_pending = 0;
                               d.startup.editor_first_entry = false;
                               d.diagram = sketch_.diagram();
                               d.diagram.edit.cursor_row = 3;
                               d.diagram.edit.cursor_col = 5;
                               desk::RunEditor(d);
                           }},
                          {});
    }
    int Count(std::string_view text) const {
        std::ifstream in(folder_.path() + "/log.txt");
        int n = 0;
        for (std::string line; std::getline(in, line);) n += line.find(text) != std::string::npos;
        return n;
    }

    compiler_test::TempFolder folder_;
    compiler_test::Sketch sketch_;
    std::unique_ptr<host::HeadlessHost> host_;
    std::unique_ptr<desk::Desk> desk_;
};

TEST_F(SimFromEditorTest, F2SimulatesAndTheEditorScreenComesBack) {
    sketch_.Row(0, "1:0001 > <:0100");
    EXPECT_EQ(Run("F2 F9 Space Space Esc Esc"), 2);  // back in the editor, waiting
    EXPECT_EQ(Count(kSimTitle), 2);                  // the menu on entry and after the run
    EXPECT_EQ(desk_->sim.pass_count, 1u);
    EXPECT_EQ(Count(kLegend), 2);  // the editor's screen on entry and after the simulator
    for (int i = 0; i < 16; ++i) EXPECT_EQ(host_->pc().vga.palette_reg[i], i);
    EXPECT_EQ(host_->pc().vga.overscan, 0);
    EXPECT_EQ(desk_->diagram.edit.cursor_row, 3);
    EXPECT_EQ(desk_->diagram.edit.cursor_col, 5);
}

TEST_F(SimFromEditorTest, F2OnAnEmptyDiagramOnlyBeeps) {
    EXPECT_EQ(Run("F2"), 2);
    EXPECT_EQ(Count(kSimTitle), 0);
    EXPECT_EQ(Count(kLegend), 1);
    EXPECT_EQ(Count("sound "), 2);  // the beep on and off
}

}  // namespace
