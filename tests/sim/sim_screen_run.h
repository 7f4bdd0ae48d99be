// The simulator run under the headless host, played by a key script, on a diagram sketched row
// by row in a fresh temporary folder. After the run the machine is still there to be looked at:
// the pixels of the cells, the palette, the texts and sounds of the host's log.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/compile_diagram.h"
#include "compiler/compile_fixture.h"
#include "host/headless_host.h"
#include "plc/sim_state.h"
#include "screen/screen_state.h"

namespace sim_test {

struct LoggedText {
    int x, y, colour;
    std::string bytes;
};

// Keys that bring a script from the simulator's menu into a step-mode run: F9, the key after
// the list of relays set (only when there is one), the key after the start prompt.
inline constexpr char kStepRun[] = "F9 Space ";
inline constexpr char kStepRunWithList[] = "F9 Space Space ";

// A relay query: Ctrl held until the input line is up, then the question, Enter, and the key
// that takes the answer away.
std::string Query(std::string_view question);
// Initial states typed after F12, then back to the menu.
std::string InitialStates(const std::vector<std::string>& inputs);

class SimScreenTest : public ::testing::Test {
protected:
    SimScreenTest();
    ~SimScreenTest() override;

    // Runs the simulator on the sketch; the exit code (0: it returned, 2: the script ran out).
    int Run(const std::string& script);

    compiler_test::Sketch sketch;
    std::string shots_dir;  // where the script's shots go ("": the temporary folder)

    // --- after Run ----------------------------------------------------------------------
    bool entered() const { return entered_; }
    // The palette registers as the simulator found them.
    const std::array<uint8_t, 16>& palette_before() const { return palette_before_; }
    pc::Pc& machine() { return host_->pc(); }
    plc::SimState& state() { return *sim_; }
    // The pixel value on the wire of an element cell: every contact, coil and block half has
    // a line through (2, 23) of its square.
    int CellColour(int column, int view_row);
    std::vector<LoggedText> Texts() const;
    std::vector<LoggedText> TextsOf(std::string_view bytes) const;
    std::optional<LoggedText> LastTextAt(int x, int y) const;
    std::vector<unsigned> Tones() const;        // every tone started, in order
    std::vector<std::string> Messages() const;  // what a fatal end wrote on its way out
    int TimesPlayed(const std::vector<unsigned>& tune) const;
    bool FileHere(const std::string& name) const;

private:
    std::vector<std::string> LogLines() const;

    compiler_test::TempFolder folder_;
    std::unique_ptr<plc::SimState> sim_ = std::make_unique<plc::SimState>();
    std::unique_ptr<compiler::CompilerState> compiler_ =
        std::make_unique<compiler::CompilerState>();
    std::unique_ptr<screen::ScreenState> screen_;
    std::unique_ptr<host::HeadlessHost> host_;
    bool entered_ = false;
    std::array<uint8_t, 16> palette_before_{};
};

inline const std::vector<unsigned> kSuccessTune = {294, 588, 294, 588};
inline constexpr unsigned kErrorBeepHz = 250;
inline constexpr unsigned kSirenStartHz = 800;

}  // namespace sim_test
