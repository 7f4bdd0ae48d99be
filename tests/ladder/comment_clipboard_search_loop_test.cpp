// The comment row, the rung clipboard and the search reached through the editor loop's keys,
// on the program object as plcdesk builds it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "desk/desk.h"
#include "desk/editor_entry.h"
#include "host/headless_host.h"

namespace ladder {
namespace {

TEST(CommentClipboardSearchLoop, KeysOfTheEditorReachTheCommands) {
    const std::string script =
        "\"1\" \"1\" Enter "  // contact 0001 in column 1 of row 0
        "\"0\" \"2\" Enter "  // coil 0002 in column 12
        "Ctrl+C Down Down Ctrl+V "
        "Down Down t \"Pumpa\" Enter \"radi\" Shift+Tab "
        "Ctrl+F \"0001\" Enter Shift+Ctrl+F";
    host::HeadlessHost host(host::HeadlessOptions{.script = script});
    std::unique_ptr<desk::Desk> desk;
    host.run({"editor",
              [&desk](pc::Pc& pc, const std::vector<std::string>&) {
                  desk = desk::MakeDesk(pc);
                  diagram::NewDiagram(desk->diagram);  // as the start-up does
                  desk->screen.OpenGraphics();
                  desk::RunEditor(*desk);
              }},
             {});

    const diagram::LadderGrid& g = desk->diagram.grid;
    for (int c = 0; c < diagram::kColumns; ++c) EXPECT_EQ(g.cell(c, 2), g.cell(c, 0)) << c;
    EXPECT_EQ(std::string(g.operand(12, 2), g.operand(12, 2) + 4), "0002");
    EXPECT_EQ(g.cell(1, 4), diagram::CodeComment);
    EXPECT_EQ(std::string(g.comment(1, 4), g.comment(1, 4) + 4), "radi");
    // The second search went on from the contact of row 0 to the pasted one.
    EXPECT_EQ(desk->diagram.edit.cursor_col, 1);
    EXPECT_EQ(desk->diagram.edit.view_top + desk->diagram.edit.cursor_row, 2);
    EXPECT_EQ(desk->search.term, "0001");
}

}  // namespace
}  // namespace ladder
