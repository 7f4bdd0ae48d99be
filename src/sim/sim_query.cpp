// The relay query: with Ctrl held during a run, the state of one bit is asked for, or a relay
// is switched by hand until the program writes it again.
#include <string>

#include "plc/relay_address.h"
#include "sim/sim_inputs.h"
#include "sim/sim_session.h"
#include "sim/sim_status_line.h"

namespace sim {

namespace {

constexpr char kSwitched[] = "- OK -";
constexpr char kOnlyRelays[] = "samo releji !";

std::string Answer(Session& s, const RelayQuery& q) {
    uint8_t& bit = s.state().relay_image[q.index];
    if (q.kind == RelayQuery::kShow) return q.typed_name + (bit ? " = ON" : " = OFF");
    if (q.index >= plc::kRelayCount) {
        s.sounds().ErrorBeep();
        return kOnlyRelays;
    }
    bit = q.value;
    return kSwitched;
}

// After an answer: true when Ctrl is still held (a new question at once); otherwise the next
// key, whatever it is, is taken and dropped.
bool AnotherQuestion(Session& s) {
    for (;;) {
        if (s.keys().CtrlHeld()) return true;
        if (s.keys().PollKeyRaw()) return false;
    }
}

}  // namespace

void QueryRelays(Session& s) {
    for (;;) {
        const RelayQuery q = ParseRelayQuery(ReadInputLine(s));
        if (q.kind == RelayQuery::kCancel) {
            RestorePassLabel(s);
            return;
        }
        if (q.kind == RelayQuery::kAskAgain) continue;
        ShowRelayAnswer(s, Answer(s, q));
        s.control.status_overwritten = true;
        if (!AnotherQuestion(s)) return;
    }
}

}  // namespace sim
