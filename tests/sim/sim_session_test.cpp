// A stay in the simulator played by key scripts under the headless host: entering and leaving,
// the menu, initial states, the start of a run, the pass modes, the relay query and scrolling.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "plc/relay_address.h"
#include "sim/sim_colours.h"
#include "sim_screen_run.h"

namespace sim_test {
namespace {

constexpr char kCompiling[] = "KOMPAJLIRANJE U TOKU...";
constexpr char kMenuTitle[] = "- SIMULACIJA IZVRSENJA PROGRAMA -";

class SimSessionTest : public SimScreenTest {
protected:
    void OneRung() { sketch.Row(0, "1:0001 > <:0100"); }
    std::vector<std::string> TextsAt(int x, int y) const {
        std::vector<std::string> found;
        for (const LoggedText& t : Texts()) {
            if (t.x == x && t.y == y) found.push_back(t.bytes);
        }
        return found;
    }
    // What the relay query answered, in order.
    std::vector<std::string> Answers() const {
        std::vector<std::string> answers = TextsAt(4, 468);
        answers.erase(std::remove(answers.begin(), answers.end(), "prolaza:"), answers.end());
        return answers;
    }
    int Count(unsigned hz) const {
        const std::vector<unsigned> tones = Tones();
        return static_cast<int>(std::count(tones.begin(), tones.end(), hz));
    }
    bool PaletteIsIdentity() {
        for (int i = 0; i < 16; ++i) {
            if (machine().vga.palette_reg[i] != i) return false;
        }
        return true;
    }
};

TEST_F(SimSessionTest, AnEmptyDiagramOnlyBeeps) {
    sketch.Row(5, ". . . .");  // the rail alone is no diagram
    EXPECT_EQ(Run(""), 0);
    EXPECT_FALSE(entered());
    EXPECT_EQ(Tones(), std::vector<unsigned>{kErrorBeepHz});
    EXPECT_TRUE(Texts().empty());
    EXPECT_EQ(machine().vga.palette_reg, palette_before());
}

TEST_F(SimSessionTest, ItsOwnColoursInsideAndTheEditorsAfterwards) {
    OneRung();
    EXPECT_EQ(Run(""), 2);  // the script ends in the menu
    const auto& regs = machine().vga.palette_reg;
    EXPECT_EQ(regs[0], 2);
    EXPECT_EQ(regs[3], 9);
    EXPECT_EQ(regs[4], 6);
    EXPECT_EQ(regs[5], 10);
    EXPECT_EQ(regs[14], 15);
    EXPECT_EQ(regs[15], 0);
    EXPECT_EQ(machine().vga.overscan, 2);
    ASSERT_EQ(TextsOf(kMenuTitle).size(), 1u);
    EXPECT_EQ(TextsOf(kMenuTitle)[0].colour, sim::kTextColour);

    // A run clears the screen more than once: the background stays the simulator's.
    EXPECT_EQ(Run(std::string(kStepRun) + "Esc Esc"), 0);
    EXPECT_TRUE(entered());
    EXPECT_TRUE(PaletteIsIdentity());
    EXPECT_EQ(machine().vga.overscan, 0);
    EXPECT_FALSE(FileHere("sim#tmp#.cod"));
}

TEST_F(SimSessionTest, TimedModesRunOnePassPerIntervalTheContinuousOnePerLook) {
    OneRung();
    struct Case {
        const char* key;
        int wait_ms;
        uint32_t passes;
    };
    // Under the headless host an empty look at the keyboard takes a millisecond.
    for (const Case& c : {Case{"F4", 5000, 50}, Case{"F5", 5000, 5}, Case{"F1", 50, 50}}) {
        EXPECT_EQ(Run(std::string(c.key) + " Space wait " + std::to_string(c.wait_ms)), 2) << c.key;
        EXPECT_EQ(state().pass_count, c.passes) << c.key;
        EXPECT_EQ(TextsAt(76, 468).back(), std::to_string(c.passes)) << c.key;
    }
}

TEST_F(SimSessionTest, CountedRunAsksForANumberAboveZero) {
    OneRung();
    // The counted passes run while the script waits; the tune ends them.
    EXPECT_EQ(Run("F8 \"0\" Enter \"x\" Enter \"1\" Enter Space wait 10"), 2);
    EXPECT_EQ(state().pass_count, 1u);
    EXPECT_EQ(TimesPlayed(kSuccessTune), 1);
    // Then step mode: Space runs one more pass.
    EXPECT_EQ(Run("F8 \"1\" Enter Space wait 10 Space"), 2);
    EXPECT_EQ(state().pass_count, 2u);
    // Esc in the input goes back to the menu.
    EXPECT_EQ(Run("F8 Esc"), 2);
    EXPECT_EQ(TextsOf(kMenuTitle).size(), 2u);
}

TEST_F(SimSessionTest, CountedPassesDrawTheDiagramOnlyWhenDone) {
    OneRung();
    EXPECT_EQ(Run("F8 \"25\" Enter Space wait 100"), 2);
    EXPECT_EQ(state().pass_count, 25u);
    EXPECT_EQ(TextsAt(48 + 8, 0), std::vector<std::string>{"0001"});  // the contact's operand
    std::vector<std::string> counts = TextsAt(76, 468);
    EXPECT_EQ(counts.size(), 26u);  // 0 to 25
    EXPECT_EQ(TextsAt(297, 468), std::vector<std::string>{"1"});
    EXPECT_EQ(CellColour(1, 0), sim::kBitOffColour);
}

TEST_F(SimSessionTest, InitialStatesAnswerEachInput) {
    OneRung();
    EXPECT_EQ(Run(InitialStates({"0001", "0002", "0002 off", "0003_off", "2400 on", "ALL ON",
                                 "0001off", "0001"}) +
                  "Esc"),
              0);
    EXPECT_EQ(TimesPlayed(kSuccessTune), 6);
    EXPECT_EQ(Count(kSirenStartHz), 2);
    const auto& init = state().initial_states;
    EXPECT_EQ(std::count(init.begin(), init.end(), 1), 1);
    EXPECT_EQ(init[1], 1);

    EXPECT_EQ(Run(InitialStates({"all on"}) + "Esc"), 0);
    EXPECT_EQ(std::count(init.begin(), init.end(), 1), 1280);
    EXPECT_EQ(Run(InitialStates({"all on", "all off"}) + "Esc"), 0);
    EXPECT_EQ(std::count(init.begin(), init.end(), 1), 0);
}

TEST_F(SimSessionTest, ListOfRelaysSetStopsAtItsLastRowButAllAreSet) {
    OneRung();
    std::vector<std::string> relays;
    for (int n = 0; n < 145; ++n) relays.push_back(plc::IndexToRelayText(n));
    EXPECT_EQ(Run(InitialStates(relays) + "F9"), 2);  // ends at the list's key
    int listed = 0;
    for (const LoggedText& t : Texts()) {
        if (t.bytes.size() == 5 && t.bytes.back() == ',') {
            EXPECT_EQ(t.x, 1 + 16 * (1 + 6 * (listed % 6))) << t.bytes;
            EXPECT_EQ(t.y, 1 + 16 * (3 + listed / 6)) << t.bytes;
            EXPECT_EQ(t.bytes, relays[listed] + ",");
            ++listed;
        }
    }
    EXPECT_EQ(listed, 144);
    ASSERT_EQ(TextsOf("itd.").size(), 1u);
    EXPECT_EQ(TextsOf("itd.")[0].y, 1 + 16 * 27);
    const auto& image = state().relay_image;
    EXPECT_EQ(std::count(image.begin(), image.begin() + 0x500, 1), 145);
    EXPECT_EQ(image[144], 1);  // the last one, 0220, not listed
}

TEST_F(SimSessionTest, EscAtTheListOrTheStartPromptGoesBackToTheMenu) {
    OneRung();
    EXPECT_EQ(Run(InitialStates({"0001"}) + "F9 Esc F9 Space Esc"), 2);
    EXPECT_EQ(TextsOf(kMenuTitle).size(), 4u);  // entry, after F12, after each Esc
    EXPECT_TRUE(TextsAt(76, 468).empty());      // no run started
}

TEST_F(SimSessionTest, LaterRunsReuseTheCompiledProgramAndApplyTheInitialStatesAgain) {
    OneRung();
    const std::string first_run = InitialStates({"0001"}) + kStepRunWithList + Query("0001 off") +
                                  "Space Esc " + kStepRunWithList;
    EXPECT_EQ(Run(first_run + Query("0001")), 2);
    EXPECT_EQ(TextsOf(kCompiling).size(), 1u);
    EXPECT_EQ(Answers(), (std::vector<std::string>{"- OK -", "0001 = ON"}));
    EXPECT_EQ(CellColour(1, 0), sim::kBitOnColour);
    EXPECT_TRUE(FileHere("sim#tmp#.cod"));

    EXPECT_EQ(Run(first_run + "Esc Esc"), 0);
    EXPECT_FALSE(FileHere("sim#tmp#.cod"));
}

TEST_F(SimSessionTest, RelayQueryAnswers) {
    sketch.Row(0, "1:0001 > <:tm05/_0100_").Row(1, "1:tm05 > <:0100");
    // Ctrl held again after an answer asks the next question at once.
    const std::string script = std::string(kStepRun) +
                               "hold Ctrl wait 5 release Ctrl \"tm05\" Enter " + Query("tm05 on") +
                               "hold Ctrl wait 5 release Ctrl \"2505\" Enter \"0001 on\" Enter "
                               "Space " +
                               Query("0001") + "Space";
    EXPECT_EQ(Run(script), 2);
    EXPECT_EQ(Answers(),
              (std::vector<std::string>{"tm05 = OFF", "samo releji !", "- OK -", "0001 = ON"}));
    EXPECT_EQ(Count(kErrorBeepHz), 1);
    EXPECT_EQ(state().relay_image[1], 1);
    EXPECT_EQ(state().relay_image[0x545], 0);  // not switched
    EXPECT_EQ(state().pass_count, 1u);         // queries run no pass; the last Space does
    EXPECT_EQ(CellColour(1, 0), sim::kBitOnColour);
}

TEST_F(SimSessionTest, ScrollingMovesTheViewWithinTheGrid) {
    OneRung();
    EXPECT_EQ(Run(std::string(kStepRun) + "Down Shift+Down Shift+F5 Down Up Shift+F1 Up"), 2);
    EXPECT_EQ(TextsAt(297, 468), (std::vector<std::string>{"1", "2", "10", "392", "391", "1"}));
    EXPECT_EQ(state().pass_count, 0u);
    EXPECT_EQ(CellColour(1, 0), sim::kBitOffColour);  // row 0 drawn again at the top
}

TEST_F(SimSessionTest, ACompileErrorGoesBackToTheEditor) {
    sketch.Row(0, "1:0001 > 1:0002");  // no output element at the end of the rung
    EXPECT_EQ(Run("F9 Space"), 0);
    EXPECT_TRUE(entered());
    EXPECT_EQ(TextsOf("GRE[KA U KOMPAJLIRANJU").size(), 1u);
    EXPECT_FALSE(FileHere("sim#tmp#.cod"));
    EXPECT_FALSE(FileHere("sim#tmp#.LST"));
    EXPECT_TRUE(PaletteIsIdentity());
}

TEST_F(SimSessionTest, RelaysSwitchedOffByAllOffStayOffInTheRun) {
    OneRung();
    EXPECT_EQ(Run(InitialStates({"0001", "all off"}) + kStepRun + "Space"), 2);
    EXPECT_EQ(state().relay_image[1], 0);
    EXPECT_EQ(CellColour(1, 0), sim::kBitOffColour);
    EXPECT_EQ(CellColour(12, 0), sim::kBitOffColour);
}

TEST_F(SimSessionTest, ANewRunRightAfterATimedOneStarts) {
    OneRung();
    EXPECT_EQ(Run("F5 Space Esc F9 Space Space"), 2);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(state().pass_count, 1u);
}

}  // namespace
}  // namespace sim_test
