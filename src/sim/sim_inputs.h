// What the user types into the simulator's input line, read. The line holds NameText as the
// input left it: eight characters padded with blanks, typed blanks as '_', or a single blank
// after Esc. Only the lower-case words are accepted, exactly as the simulator always did.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sim {

// F8: the number of passes, a decimal number above 0; nothing for anything else.
std::optional<uint32_t> ParsePassTarget(std::string_view typed);

// F12: one line of the initial ON states.
struct InitialStateInput {
    enum Kind {
        kSetRelay,  // relay `index` := value ("0001", "0001 on", "0001 off")
        kSetAll,    // every relay := value ("all on", "all off")
        kLeave,     // Esc
        kRefused,   // the siren, and the question again
    };
    Kind kind = kRefused;
    int index = 0;
    uint8_t value = 0;
};
InitialStateInput ParseInitialStateInput(std::string_view typed);

// A question asked with Ctrl during a run: "0001", "hr05", "tm05", "ct05", each optionally
// followed by "on" or "off". Prefixed texts name holding relays, timer and counter bits; typed
// as digits the same bits are refused.
struct RelayQuery {
    enum Kind {
        kShow,      // answer the bit's state
        kSwitch,    // switch the bit to `value` (only relays may be switched)
        kAskAgain,  // no answer: a new input
        kCancel,    // Esc
    };
    Kind kind = kAskAgain;
    int index = 0;
    uint8_t value = 0;
    std::string typed_name;  // the first four characters as typed, for the answer
};
RelayQuery ParseRelayQuery(std::string_view typed);

}  // namespace sim
