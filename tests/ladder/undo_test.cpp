// Undo and redo in the editor, on the program object as plcdesk builds it: each operation
// undone gives back the diagram and the cursor from before it, redone the diagram after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <random>
#include <string>

#include "desk/desk.h"
#include "desk/editor_entry.h"
#include "host/headless_host.h"
#include "ladder/undo_history.h"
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

// The modified flag is compared along with the grid, so an undo that restores the cells but leaves
// the flag wrong fails too.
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
    // One run of the set-up serves as the state before the change for all cases, since each case
    // plays the same set-up first.
    const State base = Run(kSetUp);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string op = std::string(kSetUp) + c.keys;
        const State after = Run(op);
        // Keys that do nothing would otherwise pass, as undoing nothing also gives back the base.
        ASSERT_FALSE(SameGrid(*after.grid, *base.grid)) << "the operation changed nothing";
        const State undone = Run(op + " Ctrl+Z");
        // The cursor is left out, since undo puts it at the place of the change and not where the
        // set-up left it.
        ExpectSameDiagram(undone, base, false);
        const State redone = Run(op + " Ctrl+Z Shift+Ctrl+Z");
        ExpectSameDiagram(redone, after, false);
    }
}

// The contact goes in at row 1, column 2, where the set-up leaves the cursor. The moves made
// before the undo, and between undo and redo, must not decide where the cursor ends.
TEST_F(Undo, TheCursorGoesWhereTheChangeWasMade) {
    const State undone = Run(std::string(kSetUp) + R"("1" "7" Enter Down Down Down Ctrl+Z)");
    // view_top + cursor_row is the row in the diagram, however far the view has scrolled.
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
    // The second undo goes back past the save and takes away a part of the set-up, so the diagram
    // differs from the saved one again.
    EXPECT_TRUE(Run(saved + R"("1" "7" Enter Ctrl+Z Ctrl+Z)").edit.modified);
    EXPECT_TRUE(Run(saved + R"("1" "7" Enter Ctrl+Z Shift+Ctrl+Z)").edit.modified);
}

TEST_F(Undo, NothingToUndoOrRedoClicks) {
    const State fresh = Run("Ctrl+Z Shift+Ctrl+Z");
    const State clicks = Run("Ctrl+Z");
    EXPECT_FALSE(fresh.tones.empty());
    // A redo with nothing to redo has to sound like the undo, so two refused keys give twice the
    // tones of one.
    EXPECT_EQ(fresh.tones.size(), 2 * clicks.tones.size());
    EXPECT_EQ(clicks.tones, Run("Left").tones);  // the click of a refused move
}

TEST_F(Undo, ANewDiagramStartsAFreshHistory) {
    // After Ctrl+N the changes of the set-up must be out of reach of undo: the grid has to equal
    // that of a run with no keys at all.
    const State s = Run(std::string(kSetUp) + "Ctrl+N Enter Ctrl+Z");
    const State empty = Run("");
    EXPECT_TRUE(SameGrid(*s.grid, *empty.grid));
}

TEST_F(Undo, SixtyFourLevelsBack) {
    // Even steps place a contact and move up, odd ones erase with Space. The keys of changes(6)
    // are the beginning of changes(70), so a run of them shows what 64 undos should leave.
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
    // The seed is fixed and mt19937 gives the same numbers with every standard library, so a
    // failing script comes up again. Taking the remainder directly keeps it so, as the library's
    // distributions may differ.
    std::mt19937 rng(20261225);
    for (int round = 0; round < 12; ++round) {
        std::string script;
        for (int i = 0; i < 25; ++i) script += std::string(keys[rng() % std::size(keys)]) + " ";
        SCOPED_TRACE(script);
        const State end = Run(script);
        std::string undo_all = script, redo_all;
        // Some entries only move the cursor, so there can be more undos than changes. The surplus
        // ones must not disturb the redo history, which the last check of the round plays from the
        // same point.
        for (int i = 0; i < 25; ++i) undo_all += "Ctrl+Z ";
        for (int i = 0; i < 25; ++i) redo_all += "Shift+Ctrl+Z ";
        const State start = Run("");
        State back = Run(undo_all);
        EXPECT_TRUE(SameGrid(*back.grid, *start.grid));
        // Nothing was ever saved here: undoing back to the start has to clear the flag as well,
        // since a new diagram counts as unmodified.
        EXPECT_FALSE(back.edit.modified);
        ExpectSameDiagram(Run(undo_all + redo_all), end, false);
    }
}

// The history against a reference that keeps a whole grid per state: random edits of every
// part of the grid (single bytes, runs across chunk edges, row shifts, whole-grid wipes), saves,
// undos and redos, beyond the limit of steps. After each, the diagram is the reference's.
class UndoReference {
public:
    struct Kept {
        std::unique_ptr<diagram::LadderGrid> grid;
        int last_used_row = 0;
        CursorPlace where;
        int id = 0;
    };

    explicit UndoReference(const diagram::Diagram& d) {
        seen_ = Copy(d, next_id_++);
        saved_ = seen_.id;
    }

    void Note(const diagram::Diagram& d, const CursorPlace& before) {
        if (std::memcmp(seen_.grid.get(), &d.grid, sizeof d.grid) != 0) {
            seen_.where = before;
            undo_.push_back(std::move(seen_));
            if (undo_.size() > kUndoLevels) undo_.pop_front();
            redo_.clear();
            seen_ = Copy(d, next_id_++);
        }
        seen_.last_used_row = d.edit.last_used_row;
        if (!d.edit.modified) saved_ = seen_.id;
    }
    // The diagram as the step leaves it, or false with the diagram as it was.
    bool Step(diagram::Diagram& d, bool redo) {
        std::deque<Kept>& from = redo ? redo_ : undo_;
        std::deque<Kept>& to = redo ? undo_ : redo_;
        if (from.empty()) return false;
        Kept target = std::move(from.back());
        from.pop_back();
        seen_.where = target.where;
        to.push_back(std::move(seen_));
        seen_ = std::move(target);
        d.grid = *seen_.grid;
        d.edit.last_used_row = seen_.last_used_row;
        d.edit.view_top = seen_.where.view_top;
        d.edit.cursor_row = seen_.where.cursor_row;
        d.edit.cursor_col = seen_.where.cursor_col;
        d.edit.modified = seen_.id != saved_;
        return true;
    }

private:
    static Kept Copy(const diagram::Diagram& d, int id) {
        return {std::make_unique<diagram::LadderGrid>(d.grid), d.edit.last_used_row, {}, id};
    }
    std::deque<Kept> undo_, redo_;
    Kept seen_;
    int next_id_ = 1;
    int saved_ = 0;
};

void RandomEdit(diagram::Diagram& d, std::mt19937& rng) {
    diagram::LadderGrid& g = d.grid;
    auto* bytes = reinterpret_cast<uint8_t*>(&g);
    const auto pick = [&rng](size_t n) { return static_cast<size_t>(rng() % n); };
    switch (rng() % 8) {
        case 0:  // one cell with its fields, the way an element is placed
        {
            const int col = 1 + static_cast<int>(pick(12)), row = static_cast<int>(pick(400));
            g.cell(col, row) = static_cast<uint8_t>(1 + pick(40));
            diagram::SetOperand(g, col, row, std::to_string(pick(1000)));
            diagram::SetText(g, col, row, std::to_string(pick(100)));
            break;
        }
        case 1:  // a single byte anywhere, the last one included
            bytes[rng() % 3 ? pick(sizeof g) : sizeof g - 1] ^= static_cast<uint8_t>(1 + pick(255));
            break;
        case 2:  // a run across chunk edges
        {
            const size_t at = pick(sizeof g), n = std::min(1 + pick(3 * kUndoChunk), sizeof g - at);
            std::memset(bytes + at, static_cast<int>(pick(256)), n);
            break;
        }
        case 3:  // a comment line
        {
            uint8_t* line = g.comment(static_cast<int>(pick(3)), static_cast<int>(pick(400)));
            std::memset(line, 'a' + static_cast<int>(pick(26)), diagram::kCommentLen);
            break;
        }
        case 4:  // every row from one down shifted, as an inserted row does
        {
            const int from = static_cast<int>(pick(400));
            for (int col = 0; col < diagram::kColumns; ++col) {
                for (int row = diagram::kRows - 1; row > from; --row)
                    g.cell(col, row) = g.cell(col, row - 1);
            }
            diagram::NumberRungs(g);
            break;
        }
        case 5:  // the whole grid gone
            g = diagram::LadderGrid{};
            break;
        case 6:  // rung numbers only
            g.rung_numbers[pick(400)] = static_cast<uint16_t>(rng());
            break;
        default:  // nothing: a cursor move, or an edit put back as it was
            break;
    }
    d.edit.last_used_row = static_cast<int>(pick(400));
    d.edit.view_top = static_cast<int>(pick(393));
    d.edit.cursor_row = static_cast<int>(pick(8));
    d.edit.cursor_col = 1 + static_cast<int>(pick(12));
    d.edit.modified = rng() % 10 != 0;  // now and then a save
}

TEST(UndoHistoryTest, GivesBackTheStatesAWholeGridCopyWouldKeep) {
    for (const uint32_t seed : {1u, 20270104u, 77u}) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        auto d = std::make_unique<diagram::Diagram>();
        diagram::NewDiagram(*d);
        UndoHistory h;
        StartHistory(h, *d);
        UndoReference ref(*d);
        auto want = std::make_unique<diagram::Diagram>();
        for (int op = 0; op < 3000; ++op) {
            // Mostly edits, then 80 undos (past the limit of steps) and 80 redos, then a mix.
            const int phase = op % 500;
            const unsigned what = phase < 300   ? rng() % 10 / 3 * 3
                                  : phase < 380 ? 5
                                  : phase < 460 ? 9
                                                : rng() % 10;
            if (what < 5) {
                const CursorPlace before = CursorOf(*d);
                RandomEdit(*d, rng);
                NoteCommand(h, *d, before);
                ref.Note(*d, before);
                continue;
            }
            // The reference works on a copy.
            const bool redo = what >= 8;
            *want = *d;
            const bool went = redo ? Redo(h, *d) : ladder::Undo(h, *d);
            ASSERT_EQ(went, ref.Step(*want, redo)) << "op " << op;
            ASSERT_EQ(std::memcmp(&d->grid, &want->grid, sizeof d->grid), 0) << "op " << op;
            ASSERT_EQ(d->edit.last_used_row, want->edit.last_used_row) << "op " << op;
            ASSERT_EQ(d->edit.view_top, want->edit.view_top) << "op " << op;
            ASSERT_EQ(d->edit.cursor_row, want->edit.cursor_row) << "op " << op;
            ASSERT_EQ(d->edit.cursor_col, want->edit.cursor_col) << "op " << op;
            ASSERT_EQ(d->edit.modified, want->edit.modified) << "op " << op;
            ASSERT_TRUE(HistoryKnows(h, *d));
        }
    }
}

// A grid changed behind the history's back (the creator) is not stepped over by an undo.
TEST(UndoHistoryTest, AGridItDoesNotKnowIsLeftAlone) {
    auto d = std::make_unique<diagram::Diagram>();
    diagram::NewDiagram(*d);
    UndoHistory h;
    EXPECT_FALSE(HistoryKnows(h, *d));
    StartHistory(h, *d);
    d->grid.cell(1, 0) = diagram::CodeHLine;
    NoteCommand(h, *d, CursorOf(*d));
    d->grid.cell(2, 0) = diagram::CodeHLine;
    const auto changed = std::make_unique<diagram::LadderGrid>(d->grid);
    EXPECT_FALSE(ladder::Undo(h, *d));
    EXPECT_EQ(std::memcmp(&d->grid, changed.get(), sizeof d->grid), 0);
    StartHistory(h, *d);
    EXPECT_FALSE(ladder::Undo(h, *d));
}

}  // namespace
}  // namespace ladder
