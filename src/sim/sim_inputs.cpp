/*
 * Turns the text of the input line into a pass count, a change to the initial states or a question
 * about one bit. The three parsers share no state and touch no relay: each returns a value for the
 * caller to act on. Both relay parsers take the first four characters as the name and compare what
 * follows with its blanks removed, so "0001 on" and "0001_o_n" read alike.
 */
#include "sim/sim_inputs.h"

#include "plc/relay_address.h"
#include "screen/name_characters.h"

namespace sim {

namespace {

constexpr size_t kNameLen = 4;

bool IsOctal(char c) { return c >= '0' && c <= '7'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool StartsWithFourOctalDigits(std::string_view s) {
    if (s.size() < kNameLen) return false;
    for (size_t i = 0; i < kNameLen; ++i) {
        if (!IsOctal(s[i])) return false;
    }
    return true;
}

// The words after a relay name are read with the blanks, typed or padding, taken out.
std::string WithoutBlanks(std::string_view s) {
    std::string out;
    for (char c : s) {
        if (c != ' ' && c != '_') out += c;
    }
    return out;
}

bool Cancelled(std::string_view typed) { return !typed.empty() && typed[0] == ' '; }

struct Prefix {
    std::string_view letters, digits;
};
constexpr Prefix kPrefixes[] = {{"hr", "24"}, {"tm", "25"}, {"ct", "26"}};

}  // namespace

std::optional<uint32_t> ParsePassTarget(std::string_view typed) {
    const std::string_view digits = screen::WithoutTrailingBlanks(typed);
    if (digits.empty()) return std::nullopt;
    uint64_t n = 0;
    for (char c : digits) {
        if (!IsDigit(c)) return std::nullopt;
        n = n * 10 + (c - '0');
        // Checked after each digit, so n is at most 4294967295 before the next step and n * 10 + 9
        // cannot overflow 64 bits.
        if (n > UINT32_MAX) return std::nullopt;
    }
    if (n == 0) return std::nullopt;
    return static_cast<uint32_t>(n);
}

InitialStateInput ParseInitialStateInput(std::string_view typed) {
    using In = InitialStateInput;
    if (StartsWithFourOctalDigits(typed)) {
        const int index = plc::RelayTextToIndex(typed.substr(0, kNameLen));
        if (index >= plc::kRelayCount) return {In::kRefused};
        const std::string rest = WithoutBlanks(typed.substr(kNameLen));
        if (rest == "off") return {In::kSetRelay, index, 0};
        if (rest.empty() || rest == "on") return {In::kSetRelay, index, 1};
        return {In::kRefused};
    }
    if (Cancelled(typed)) return {In::kLeave};
    const std::string words = WithoutBlanks(typed);
    if (words == "alloff") return {In::kSetAll, 0, 0};
    if (words == "allon") return {In::kSetAll, 0, 1};
    return {In::kRefused};
}

RelayQuery ParseRelayQuery(std::string_view typed) {
    RelayQuery q;
    if (Cancelled(typed)) {
        q.kind = RelayQuery::kCancel;
        return q;
    }
    if (typed.size() < kNameLen) return q;
    std::string digits(typed.substr(0, kNameLen));
    for (const Prefix& p : kPrefixes) {
        // "hr05" becomes "2405"; the text then begins with a digit, so no later prefix matches.
        // "hr09" becomes "2409" and fails the octal test below.
        if (digits.starts_with(p.letters)) digits.replace(0, 2, p.digits);
    }
    if (!StartsWithFourOctalDigits(digits)) return q;
    const int index = plc::RelayTextToIndex(digits);
    if (index >= plc::kBitCount) return q;
    // From kRelayCount up a bit is reached only by its letters; typed[0] is tested because digits
    // has already lost them.
    if (index >= plc::kRelayCount && IsDigit(typed[0])) return q;
    const std::string rest = WithoutBlanks(typed.substr(kNameLen));
    q.index = index;
    q.typed_name = std::string(typed.substr(0, kNameLen));
    if (rest.empty()) {
        q.kind = RelayQuery::kShow;
    } else if (rest == "off" || rest == "on") {
        q.kind = RelayQuery::kSwitch;
        q.value = rest == "on";
    }
    // Any other word leaves kind at kAskAgain, though index and typed_name are already set.
    return q;
}

}  // namespace sim
