// Every fault kind in canned streams, and the refusal of faults that cannot be.
#include "plcemu/plc_faults.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plc_requests.h"

namespace {

using plcemu_test::PlcWire;

// Builds a wire whose PLC has the one fault described by text. If the text does not parse, the
// test is marked failed but goes on with a faultless PLC, so the empty spec is never dereferenced.
PlcWire WithFault(const std::string& text) {
    const auto parsed = plcemu::ParseFault(text);
    EXPECT_TRUE(parsed.spec) << text << ": " << parsed.error;
    plcemu::PlcOptions o;
    if (parsed.spec) o.faults.push_back(*parsed.spec);
    return PlcWire(o);
}

// The answers to a select and a monitor start, and the status line.
std::string SelectMonitorStatus(PlcWire& w) { return w.ask("#A") + w.ask("m") + w.ask("M"); }

// Six data bytes, 00 00 43 00 00 00, low nibble first, then the checksum A5h ^ 43h = E6h, sent as
// "6E".
constexpr char kStatus[] = "0000340000006E\n";

TEST(PlcFaults, EachKindShowsInTheStream) {
    struct Case {
        const char* fault;
        std::string expected;  // select, echo and status line as they arrive
    };
    // Each fault touches only the step it names, so the other answers arrive intact. Dropping a
    // zero byte leaves the XOR sum unchanged, which is why the short status line still ends in a
    // good "6E". Strings starting with NUL are given an explicit length, since a plain literal
    // would end at the first NUL.
    const Case cases[] = {
        // The PLC heard the select message; only its answer is lost or spoilt.
        {"none@select", "#Am\n" + std::string(kStatus)},
        {"none@status", std::string("#A\n#Am\n")},
        {"cut@select", "##Am\n" + std::string(kStatus)},
        {"digit@status", std::string("#A\n#Am\n") + "1000340000006E\n"},
        {"nonhex@status", std::string("#A\n#Am\n") + "z000340000006E\n"},
        {"odd@status", std::string("#A\n#Am\n") + "0000340000006\n"},
        {"length@status", std::string("#A\n#Am\n") + "00003400006E\n"},  // 5 bytes, good sum
        {"crlf@echo", "#A\n#Am\r\n" + std::string(kStatus)},
        {"nul@select", std::string("\0#A\n", 4) + "#Am\n" + kStatus},
        {"nul2@select", std::string("\0\0#A\n", 5) + "#Am\n" + kStatus},
        {"stale@echo", "#A\n#A\n#Am\n" + std::string(kStatus)},
        {"stale@status", "#A\n#Am\n#Am\n" + std::string(kStatus)},
        {"address@select", "#B\n#Am\n" + std::string(kStatus)},
        {"address@echo", "#A\n#Bm\n" + std::string(kStatus)},
        {"echo@echo", "#A\n#AM\n" + std::string(kStatus)},
        {"eE@status", "#A\n#Am\neE\n"},
        {"eX@echo", "#A\neX\n" + std::string(kStatus)},
    };
    for (const Case& c : cases) {
        // A new wire for each case keeps a fault or a selected state from reaching the next one.
        PlcWire w = WithFault(c.fault);
        EXPECT_EQ(SelectMonitorStatus(w), c.expected) << c.fault;
    }
}

TEST(PlcFaults, OverlongEndlessAndDelayedAnswers) {
    {
        PlcWire w = WithFault("long@select");
        const std::string got = w.ask("#A");
        EXPECT_GT(got.size(), 256u);
        EXPECT_EQ(got.back(), '\n');
        // The first newline is also the last character, so the answer is one overlong line and not
        // several short ones.
        EXPECT_EQ(got.find('\n'), got.size() - 1);
    }
    {
        PlcWire w = WithFault("endless@select");
        w.send("#A");
        // The second argument caps the bytes taken; without a cap the endless answer would be read
        // until the time limit.
        const std::string babble = w.take(500000, 2000);
        EXPECT_EQ(babble.size(), 2000u);
        EXPECT_EQ(babble.find('\n'), std::string::npos);
        EXPECT_EQ(babble.substr(0, 4), "#A#A");
        // The babble ends when the workbench speaks; what had arrived is still there.
        w.send("#A");
        const std::string rest = w.take();
        // Without this guard, a rest shorter than three bytes would make the subtraction below
        // wrap round. Only the tail is compared, as leftover babble may come before it.
        ASSERT_GE(rest.size(), 3u);
        EXPECT_EQ(rest.substr(rest.size() - 3), "#A\n");
        EXPECT_EQ(w.take(), "");
    }
    {
        PlcWire w = WithFault("delay2500@select");
        w.send("#A");
        const uint64_t sent = w.now;
        // The limit of 3 s must exceed the delay of 2500 ms, or the answer would be missed.
        EXPECT_EQ(w.take(3000000), "#A\n");
        EXPECT_GE(w.now - sent, 2500000u);
        EXPECT_EQ(w.ask("m"), "#Am\n");
    }
}

TEST(PlcFaults, WrongRateGarblesTheBytes) {
    PlcWire w = WithFault("baud@select");
    const std::string got = w.ask("#A");
    EXPECT_NE(got, "#A\n");
    EXPECT_EQ(w.ask("m"), "#Am\n");  // only that answer was sent at the wrong rate
    // The rate may be given in the fault. Here the select answer is good and only the echo of "m"
    // is garbled.
    PlcWire slow = WithFault("baud4800@echo");
    slow.ask("#A");
    EXPECT_NE(slow.ask("m"), "#Am\n");
}

TEST(PlcFaults, AFixedRateOtherThanTheLinesGarblesBothWays) {
    plcemu::PlcOptions o;
    o.fixed_rate = 9600;
    PlcWire w(o);  // the workbench's line is at 19200
    // Unlike the baud fault, which spoils one answer, a fixed rate also garbles the request, so
    // the PLC never recognises its address and stays silent.
    EXPECT_EQ(w.ask("#A"), "");
    o.fixed_rate = 19200;
    PlcWire same(o);
    EXPECT_EQ(same.ask("#A"), "#A\n");
}

TEST(PlcFaults, StopAndResumeAnswersAndTheDownloadErrors) {
    {
        PlcWire w = WithFault("echo@stop");
        w.ask("#A");
        // A stop is answered by two lines, normally "#A" and "K". The echo fault changes the case
        // of the letter and leaves the address line alone.
        EXPECT_EQ(w.ask("k"), "#A\nk\n");
    }
    {
        PlcWire w = WithFault("address@resume");
        w.ask("#A");
        EXPECT_EQ(w.ask("r"), "#B\nR\n");
    }
    {
        PlcWire w = WithFault("eE@block1");
        w.ask("#A");
        w.ask("s");
        EXPECT_EQ(w.ask("00005A"), "eE\n");
    }
    {
        PlcWire w = WithFault("eX@write");
        const auto replies = plcemu_test::Download(w, {0x0000});
        // The last reply is the one that follows the write, after all blocks have been answered;
        // without the fault it is "#A".
        EXPECT_EQ(replies.back(), "eX\n");
    }
    {
        PlcWire w = WithFault("digit@block2");
        const auto replies = plcemu_test::Download(w, {0x0000});
        // Replies 0 and 1 answer the select and the "s", so block n is answered in replies[n + 1].
        // Block 1 is the program and block 2 the first table block, whose checksum digits "5A"
        // arrive as "4A".
        EXPECT_EQ(replies[2], "5A\n");
        EXPECT_EQ(replies[3], "4A\n");
    }
}

TEST(PlcFaults, StepNumbersAndCountsAreDeterministic) {
    // Spoils a digit in the third monitor block, the first two times that block is sent.
    PlcWire w = WithFault("digit@mblock3x2");
    w.ask("#A");
    w.ask("m");
    w.ask("M");
    const std::string good = std::string(64, '0') + "5A\n";
    // Only the first digit differs; the checksum still belongs to the good data, so the receiver
    // can notice the error.
    const std::string bad = "1" + std::string(63, '0') + "5A\n";
    EXPECT_EQ(w.ask("."), good);
    EXPECT_EQ(w.ask("."), good);
    EXPECT_EQ(w.ask("."), bad);
    // "?" asks for the same block again and "." for the next. The repeat keeps number 3 and uses
    // up the second count, so the repeat after it is good.
    EXPECT_EQ(w.ask("?"), bad);
    EXPECT_EQ(w.ask("?"), good);
    EXPECT_EQ(w.ask("."), good);
    w.ask("-");
    w.send("#\xF4");
    // The count is used up: the next monitor's third block is good.
    w.ask("#A");
    w.ask("m");
    w.ask("M");
    for (int b = 0; b < 3; ++b) EXPECT_EQ(w.ask("."), good);
}

TEST(PlcFaults, UploadLinesAreNumberedWithTheirRepeats) {
    PlcWire w = WithFault("none@line2");
    w.ask("#A");
    w.ask("u");
    EXPECT_EQ(w.ask("U"), "00005A\n");
    EXPECT_EQ(w.ask("!"), "");  // table line 1 is the second line
    EXPECT_EQ(w.ask("h"), std::string(128, '0') + "5A\n");
}

TEST(PlcFaults, BadFaultsAreRefusedWithTheirReason) {
    struct Case {
        const char* text;
        // A part of the error text that must appear in it, not the whole message.
        const char* reason;
    };
    // The cases cover the form of the text, the numeric limits, and pairs that make no sense, such
    // as an address fault on a status line, which has no address. Kinds are case-sensitive: "ee"
    // is unknown although "eE" exists.
    const Case cases[] = {
        {"none", "no '@'"},
        {"bogus@select", "unknown fault kind 'bogus'"},
        {"digit@nowhere", "unknown step 'nowhere'"},
        {"digit5@select", "takes no number"},
        {"none@select3", "'select' takes no number"},
        {"none@block0", "numbered 1 to 21"},
        {"none@mblock40", "numbered 1 to 39"},
        {"none@selectx0", "at least 1"},
        {"none@selectx", "not a number"},
        {"none@selectxy", "not a number"},
        {"nul0@select", "1 to 255"},
        {"delay70000@any", "at most 60000"},
        {"baud10@any", "50 to 460800"},
        {"address@status", "names no address"},
        {"echo@block", "echoes no letter"},
        {"ee@block", "unknown fault kind 'ee'"},
        {"delay99999999999@any", "too large"},
    };
    for (const Case& c : cases) {
        const auto parsed = plcemu::ParseFault(c.text);
        EXPECT_FALSE(parsed.spec) << c.text;
        EXPECT_NE(parsed.error.find(c.reason), std::string::npos) << c.text << ": " << parsed.error;
    }
    // All four parts in one text: a delay of 250, step block, number 3, four times.
    const auto good = plcemu::ParseFault("delay250@block3x4");
    ASSERT_TRUE(good.spec);
    EXPECT_EQ(good.spec->kind, plcemu::FaultKind::Delay);
    EXPECT_EQ(good.spec->param, 250u);
    EXPECT_EQ(good.spec->step, plcemu::Step::Block);
    EXPECT_EQ(good.spec->index, 3);
    EXPECT_EQ(good.spec->times, 4u);
}

}  // namespace
