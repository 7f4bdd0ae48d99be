// F12 of the simulator's menu: relays that are ON when a run starts.
#include <array>

#include "sim/sim_inputs.h"
#include "sim/sim_session.h"

namespace sim {

namespace {

struct HelpLine {
    int y;
    const char* text;
};
constexpr std::array<HelpLine, 7> kHelp = {{
    {10, "Unosite pune (npr. 0001 a ne 1) oznake releja a zatim pritisnite ESC"},
    {28, "za kraj."},
    {64, "Po~etna stanja svih releja su ina~e OFF (isklju~eno ili nula)."},
    {100, "Ako `elite da isklju~ite relej koji ste uklju~ili, unesite oznaku"},
    {118, "releja i iza nje OFF."},
    {154, "Ako `elite da uklju~ite ili isklju~ite sve releje (izuzev tajmera,"},
    {172, "holding releja i kauntera), unesite ALL OFF ili ALL ON."},
}};
constexpr int kHelpX = 10;

// Carries out one input; false when it was Esc.
bool Apply(Session& s, const InitialStateInput& in) {
    plc::SimState& st = s.state();
    switch (in.kind) {
        case InitialStateInput::kSetRelay:
            // relay_image takes the value at once, but StartRun clears the run state first and
            // then goes by initial_states, so the second write is the one that reaches a run.
            st.relay_image[in.index] = in.value;
            st.initial_states[in.index] = in.value;
            s.sounds().SuccessTune();
            return true;
        case InitialStateInput::kSetAll:
            // relay_image is left alone here; StartRun reads this table and switches on each relay
            // whose entry is 1.
            st.initial_states.fill(in.value);
            s.sounds().SuccessTune();
            return true;
        case InitialStateInput::kLeave:
            return false;
        case InitialStateInput::kRefused:
            // A refused line changes neither array, and true makes the caller read the next one.
            s.sounds().ErrorSiren();
            return true;
    }
    return true;
}

}  // namespace

void EditInitialStates(Session& s) {
    s.scr().ClearScreen();
    for (const HelpLine& l : kHelp) ShowGlyphText(s, kHelpX, l.y, l.text);
    // Apply does all the work in the condition; only kLeave, a line beginning with a blank, ends
    // the loop.
    while (Apply(s, ParseInitialStateInput(ReadInputLine(s)))) {
    }
}

}  // namespace sim
