// The simulator's typed inputs as the input line leaves them in NameText: eight characters,
// typed blanks as '_', padded with blanks; a single blank after Esc.
#include "sim/sim_inputs.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using sim::InitialStateInput;
using sim::RelayQuery;

// Pads to the eight characters of the input line, so "0001" gets four blanks; anything longer
// would be cut.
std::string Typed(std::string s) {
    s.resize(8, ' ');
    return s;
}
// Goes to the parsers as it is, because Typed would stretch it to eight blanks and it would no
// longer stand for Esc.
constexpr char kEsc[] = " ";

// Leading zeros do not make the number octal: 00000250 is 250. Eight nines are the most the line
// can hold and still fit 32 bits, and a minus sign is refused rather than wrapped to a huge count.
TEST(PassTargetTest, NumbersAboveZeroOnly) {
    EXPECT_EQ(sim::ParsePassTarget(Typed("1")), 1u);
    EXPECT_EQ(sim::ParsePassTarget(Typed("00000250")), 250u);
    EXPECT_EQ(sim::ParsePassTarget(Typed("99999999")), 99999999u);
    for (const char* refused : {"0", "0000", "12a", "1_2", "abc", "-1"}) {
        EXPECT_FALSE(sim::ParsePassTarget(Typed(refused))) << refused;
    }
}

TEST(InitialStateInputTest, EachFormOfTheInput) {
    struct Case {
        const char* typed;
        InitialStateInput::Kind kind;
        int index;
        uint8_t value;
    };
    // Digits are octal, so 2377 is 0x4FF, the highest relay accepted here, and 2400 is 0x500,
    // already a holding relay. Blanks after the digits are skipped wherever they fall, which is
    // why 0100_o_n still means on. The zeros in the refused rows are fillers.
    const Case cases[] = {
        {"0001", InitialStateInput::kSetRelay, 1, 1},
        {"0001on", InitialStateInput::kSetRelay, 1, 1},
        {"0001_on", InitialStateInput::kSetRelay, 1, 1},
        {"0001_off", InitialStateInput::kSetRelay, 1, 0},
        {"0001off", InitialStateInput::kSetRelay, 1, 0},
        {"2377", InitialStateInput::kSetRelay, 0x4FF, 1},
        {"0100_o_n", InitialStateInput::kSetRelay, 64, 1},
        {"2400_on", InitialStateInput::kRefused, 0, 0},  // a holding relay
        {"7777", InitialStateInput::kRefused, 0, 0},
        {"0001_OFF", InitialStateInput::kRefused, 0, 0},  // only the lower-case words
        {"0001_x", InitialStateInput::kRefused, 0, 0},
        {"1", InitialStateInput::kRefused, 0, 0},  // the full four digits are needed
        {"0008", InitialStateInput::kRefused, 0, 0},
        {"hr01", InitialStateInput::kRefused, 0, 0},
        {"all_on", InitialStateInput::kSetAll, 0, 1},
        {"allon", InitialStateInput::kSetAll, 0, 1},
        {"all_off", InitialStateInput::kSetAll, 0, 0},
        {"ALL_ON", InitialStateInput::kRefused, 0, 0},
        {"all", InitialStateInput::kRefused, 0, 0},
    };
    for (const Case& c : cases) {
        const InitialStateInput in = sim::ParseInitialStateInput(Typed(c.typed));
        EXPECT_EQ(in.kind, c.kind) << c.typed;
        // The index is compared for this kind alone; kSetAll has a value but no single relay, and
        // the other kinds carry neither.
        if (c.kind == InitialStateInput::kSetRelay) {
            EXPECT_EQ(in.index, c.index) << c.typed;
            EXPECT_EQ(in.value, c.value) << c.typed;
        }
        if (c.kind == InitialStateInput::kSetAll) {
            EXPECT_EQ(in.value, c.value) << c.typed;
        }
    }
    EXPECT_EQ(sim::ParseInitialStateInput(kEsc).kind, InitialStateInput::kLeave);
}

TEST(RelayQueryTest, EachFormOfTheQuestion) {
    struct Case {
        const char* typed;
        RelayQuery::Kind kind;
        int index;
        uint8_t value;
    };
    // Unlike the initial states, a question may name hr, tm and ct bits, but only by those names.
    // 2505 is 0x545 in octal, the very bit of tm05, and is still turned down as digits. 2700 is
    // 0x5C0, one past ct77. A kShow row expects value 0, and that is checked.
    const Case cases[] = {
        {"0001", RelayQuery::kShow, 1, 0},
        {"2377", RelayQuery::kShow, 0x4FF, 0},
        {"hr00", RelayQuery::kShow, 0x500, 0},
        {"tm05", RelayQuery::kShow, 0x545, 0},
        {"ct77", RelayQuery::kShow, 0x5BF, 0},
        {"0001_on", RelayQuery::kSwitch, 1, 1},
        {"0001off", RelayQuery::kSwitch, 1, 0},
        {"tm05_on", RelayQuery::kSwitch, 0x545, 1},  // refused when answered
        {"2505", RelayQuery::kAskAgain, 0, 0},       // the timer bit typed as digits
        {"2400", RelayQuery::kAskAgain, 0, 0},
        {"2700", RelayQuery::kAskAgain, 0, 0},  // beyond the last counter bit
        {"hr8", RelayQuery::kAskAgain, 0, 0},
        {"tm5", RelayQuery::kAskAgain, 0, 0},
        {"0001_of", RelayQuery::kAskAgain, 0, 0},
        {"0001_ON", RelayQuery::kAskAgain, 0, 0},
        {"TM05", RelayQuery::kAskAgain, 0, 0},
    };
    for (const Case& c : cases) {
        const RelayQuery q = sim::ParseRelayQuery(Typed(c.typed));
        EXPECT_EQ(q.kind, c.kind) << c.typed;
        // An input that has to be asked again has no relay, value or name to compare.
        if (c.kind == RelayQuery::kAskAgain) continue;
        EXPECT_EQ(q.index, c.index) << c.typed;
        EXPECT_EQ(q.value, c.value) << c.typed;
        // The name is the first four characters as typed, without the word after it: both 0001_on
        // and 0001off give 0001.
        EXPECT_EQ(q.typed_name, std::string(c.typed).substr(0, 4)) << c.typed;
    }
    EXPECT_EQ(sim::ParseRelayQuery(kEsc).kind, RelayQuery::kCancel);
}

}  // namespace
