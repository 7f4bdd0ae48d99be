// Undo and redo in the editor, on the program object as plcdesk builds it: each operation
// undone gives back the diagram and the cursor from before it, redone the diagram after it.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "desk/desk.h"
#include "desk/editor_entry.h"
#include "host/headless_host.h"
#include "support/diagram_test_dir.h"

namespace ladder {
namespace {

struct State {
    std::unique_ptr<diagram::LadderGrid> grid;
    diagram::EditState edit;
    std::vector<int> tones;
};

// Rung numbers count only on rows that start a rung.
bool SameGrid(const diagram::LadderGrid& a, const diagram::LadderGrid& b) {
    if (a.cells != b.cells || a.operands != b.operands || a.texts != b.texts ||
        a.comments != b.comments) {
        return false;
    }
    for (int row = 0; row < diagram::kRows; ++row) {
        if (a.cell(0, row) == diagram::CodeRungStart &&
            a.rung_numbers[row] != b.rung_numbers[row]) {
            return false;
        }
    }
    return true;
}

class Undo : public diagram::testing::DiagramDirTest {
protected:
    // A fresh program in the editor, the keys played, and what the diagram is afterwards.
    State Run(const std::string& script) {
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
            std::filesystem::remove_all(entry.path());  // each run in an empty folder
        }
        const std::string log = (dir_ / "log").string();
        host::HeadlessHost host(host::HeadlessOptions{.script = script, .log_path = log});
        std::unique_ptr<desk::Desk> desk;
        host.run({"editor",
                  [&desk](pc::Pc& pc, const std::vector<std::string>&) {
                      desk = desk::MakeDesk(pc);
                      diagram::NewDiagram(desk->diagram);
                      desk->screen.OpenGraphics();
                      for (;;) desk::RunEditor(*desk);
                  }},
                 {});
        State s{std::make_unique<diagram::LadderGrid>(desk->diagram.grid), desk->diagram.edit, {}};
        std::ifstream in(log);
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("sound ", 0) != 0) continue;
            const int hz = std::stoi(line.substr(line.rfind(' ') + 1));
            if (hz) s.tones.push_back(hz);
        }
        return s;
    }
};

void ExpectSameDiagram(const State& got, const State& want, bool with_cursor) {
    EXPECT_TRUE(SameGrid(*got.grid, *want.grid));
    EXPECT_EQ(got.edit.modified, want.edit.modified);
    if (!with_cursor) return;
    EXPECT_EQ(got.edit.view_top, want.edit.view_top);
    EXPECT_EQ(got.edit.cursor_row, want.edit.cursor_row);
    EXPECT_EQ(got.edit.cursor_col, want.edit.cursor_col);
}

// A few rungs to work on, the cursor left on row 1, column 2.
constexpr char kSetUp[] = R"("1" "1" Enter "1" "2" Enter "0" "100" Enter Enter )"
                          R"("1" "100" Enter "5" "3" Enter "10" Enter Enter )"
                          R"(Up Right )";

TEST_F(Undo, EveryKindOfChangeIsUndoneAndRedone) {
    struct Case {
        const char* name;
        const char* keys;
    };
    const Case cases[] = {
        {"place a contact with its operand", R"("1" "7" Enter)"},
        {"erase a cell", "Left Up Space"},
        {"erase a row", "Up Shift+Space"},
        {"fill a line", "Down Down Shift+Tab"},
        {"a label", R"(Up Left Ins "PUMPA" Enter)"},
        {"a counter preset",
         R"(Right Right Right Right Right Right Right Right Right Right Ins "25" Enter)"},
        {"insert a row", "Ctrl+Ins"},
        {"delete a row", "Up Ctrl+Del"},
        {"a comment row", R"(Down Down t "Pumpa radi" Shift+Tab)"},
        {"paste a rung", "Up Ctrl+C Down Down Down Ctrl+V"},
        {"a vertical wire", "Down `"},
    };
    const State base = Run(kSetUp);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string op = std::string(kSetUp) + c.keys;
        const State after = Run(op);
        ASSERT_FALSE(SameGrid(*after.grid, *base.grid)) << "the operation changed nothing";
        const State undone = Run(op + " Ctrl+Z");
        ExpectSameDiagram(undone, base, false);
        const State redone = Run(op + " Ctrl+Z Shift+Ctrl+Z");
        ExpectSameDiagram(redone, after, false);
    }
}

TEST_F(Undo, TheCursorGoesWhereTheChangeWasMade) {
    const State undone = Run(std::string(kSetUp) + R"("1" "7" Enter Down Down Down Ctrl+Z)");
    EXPECT_EQ(undone.edit.view_top + undone.edit.cursor_row, 1);
    EXPECT_EQ(undone.edit.cursor_col, 2);
    const State redone =
        Run(std::string(kSetUp) + R"("1" "7" Enter Down Down Ctrl+Z Down Shift+Ctrl+Z)");
    EXPECT_EQ(redone.edit.view_top + redone.edit.cursor_row, 1);
    EXPECT_EQ(redone.edit.cursor_col, 2);
}

TEST_F(Undo, ModifiedFollowsTheSavedState) {
    const std::string saved = std::string(kSetUp) + R"(F4 "undo" Enter )";
    EXPECT_FALSE(Run(saved).edit.modified);
    EXPECT_TRUE(Run(saved + R"("1" "7" Enter)").edit.modified);
    EXPECT_FALSE(Run(saved + R"("1" "7" Enter Ctrl+Z)").edit.modified);
    EXPECT_TRUE(Run(saved + R"("1" "7" Enter Ctrl+Z Ctrl+Z)").edit.modified);
    EXPECT_TRUE(Run(saved + R"("1" "7" Enter Ctrl+Z Shift+Ctrl+Z)").edit.modified);
}

TEST_F(Undo, NothingToUndoOrRedoClicks) {
    const State fresh = Run("Ctrl+Z Shift+Ctrl+Z");
    const State clicks = Run("Ctrl+Z");
    EXPECT_FALSE(fresh.tones.empty());
    EXPECT_EQ(fresh.tones.size(), 2 * clicks.tones.size());
    EXPECT_EQ(clicks.tones, Run("Left").tones);  // the click of a refused move
}

TEST_F(Undo, ANewDiagramStartsAFreshHistory) {
    const State s = Run(std::string(kSetUp) + "Ctrl+N Enter Ctrl+Z");
    const State empty = Run("");
    EXPECT_TRUE(SameGrid(*s.grid, *empty.grid));
}

TEST_F(Undo, SixtyFourLevelsBack) {
    const auto changes = [](int n) {
        std::string keys;
        for (int i = 0; i < n; ++i) keys += i % 2 ? "Space " : R"("1" "1" Enter Up )";
        return keys;
    };
    std::string back = changes(70);
    for (int i = 0; i < 64; ++i) back += "Ctrl+Z ";
    const State far = Run(back);
    // 70 changes, 64 undone: the diagram after the sixth; one more undo only clicks.
    ExpectSameDiagram(far, Run(changes(6)), false);
    const State beyond = Run(back + "Ctrl+Z");
    ExpectSameDiagram(beyond, far, false);
    EXPECT_EQ(beyond.tones.size(), far.tones.size() + 1);
}

// Random edits: undoing all of them gives back the start, redoing all gives back the end.
TEST_F(Undo, RandomEditSequencesGoBackAndForthWhole) {
    const char* keys[] = {R"("1" "12" Enter)",
                          R"("0" "101" Enter)",
                          R"(Shift+1 "3" Enter)",
                          "Tab",
                          "Space",
                          "Shift+Space",
                          "Ctrl+Ins",
                          "Ctrl+Del",
                          "`",
                          "Home",
                          "End",
                          "PgUp",
                          "PgDn",
                          "Up",
                          "Down",
                          "Left",
                          "Right",
                          "Enter",
                          "Backspace",
                          R"(Ins "12" Enter)",
                          R"("3" "2" Enter)",
                          R"("5" "1" Enter "4" Enter)"};
    std::mt19937 rng(20261225);
    for (int round = 0; round < 12; ++round) {
        std::string script;
        for (int i = 0; i < 25; ++i) script += std::string(keys[rng() % std::size(keys)]) + " ";
        SCOPED_TRACE(script);
        const State end = Run(script);
        std::string undo_all = script, redo_all;
        for (int i = 0; i < 25; ++i) undo_all += "Ctrl+Z ";
        for (int i = 0; i < 25; ++i) redo_all += "Shift+Ctrl+Z ";
        const State start = Run("");
        State back = Run(undo_all);
        EXPECT_TRUE(SameGrid(*back.grid, *start.grid));
        EXPECT_FALSE(back.edit.modified);
        ExpectSameDiagram(Run(undo_all + redo_all), end, false);
    }
}

}  // namespace
}  // namespace ladder
