// The PLC commands against the virtual PLC in virtual time: what goes on the wire, what the PLC
// holds afterwards, the code file an upload writes, and every fault's result with the file left
// as it was.
#include "link/program_transfer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "compiler/code_file.h"
#include "link/link_protocol.h"
#include "link/monitor_snapshot.h"
#include "plc_link_fixture.h"
#include "plcemu/plc_faults.h"

namespace {

using plclink::LinkResult;

// Packs the program three bytes to an instruction through plc::EncodeRecord. The result serves
// both as input for CompressCode and as the expected content of an uploaded code file, so a change
// to the record format moves both sides of the comparison together.
std::string Records(const std::vector<plc::Instruction>& program) {
    std::string bytes;
    for (const auto& ins : program) {
        uint8_t r[3];
        plc::EncodeRecord(ins, r);
        bytes.append(reinterpret_cast<const char*>(r), 3);
    }
    return bytes;
}

// LD 0000, AND NOT HR05, OUT 0100, LD 0001, TIM 5 with preset 0102h, LD TIM05, CNT 2 with
// preset 30, OUT 0101, END.
const std::vector<plc::Instruction> kProgram = {{0x01, 0x8700}, {0x09, 0x8C05}, {0x04, 0x8740},
                                                {0x01, 0x8701}, {0x85, 0x0102}, {0x01, 0x8C45},
                                                {0xC2, 30},     {0x04, 0x8741}, {0x00, 0}};

// Builds the line a data block makes on the wire: two hex digits per byte, two more for the
// checksum over the bytes themselves (not over their digits), then the newline. 64 bytes give 128
// + 2 = 130 digits.
std::string HexOf(const std::vector<uint8_t>& data) {
    std::string s;
    for (uint8_t b : data) {
        const auto d = plclink::HexDigits(b);
        s.append(d.data(), 2);
    }
    const auto c = plclink::HexDigits(plclink::LinkChecksum(data));
    return s.append(c.data(), 2) + "\n";
}

// Gives the tests two ways to get a program into the virtual PLC: Download goes over the line and
// leaves its traffic in wire->sent, while StoreInPlc writes the memory directly, so that a test
// can check the traffic of a later command alone.
class TransferTest : public link_test::PlcLinkFixture {
protected:
    LinkResult Download(const std::vector<plc::Instruction>& program) {
        const std::string code = Records(program);
        const plclink::Compressed c = plclink::CompressCode(
            std::span(reinterpret_cast<const uint8_t*>(code.data()), code.size()));
        // A failed compression is recorded but does not stop the helper, so the transfer's own
        // result is still returned to the caller's assertion.
        EXPECT_EQ(c.result, LinkResult::kSuccess);
        return plclink::DownloadProgram(serial, c.words, c.presets);
    }
    // The program straight into the PLC's EEPROM, without a word on the line.
    void StoreInPlc(const std::vector<plc::Instruction>& program) {
        const std::string code = Records(program);
        const plclink::Compressed c = plclink::CompressCode(
            std::span(reinterpret_cast<const uint8_t*>(code.data()), code.size()));
        std::vector<uint16_t> words;
        // c.words is a byte stream despite its name, high byte first, so 0x10, 0x05 joins to
        // 0x1005. Testing i + 1 against the size keeps the pair inside the vector and avoids a
        // subtraction that would wrap on an empty one.
        for (size_t i = 0; i + 1 < c.words.size(); i += 2) {
            words.push_back(static_cast<uint16_t>(c.words[i] << 8 | c.words[i + 1]));
        }
        // The compressed presets are in the download's layout and have to be converted to the form
        // the PLC's memory keeps. The upload's table has another byte order, so the two are not
        // interchangeable.
        plcemu::StoreProgram(plc().memory(), words, plcemu::PresetsFromDownload(c.presets));
    }
};

TEST_F(TransferTest, DownloadOfEndAloneSendsOneBlockThePresetsAndTheRelease) {
    ASSERT_EQ(Download({{0x00, 0}}), LinkResult::kSuccess);
    // END is the single word 0000, so the program block is two zero bytes and their checksum 5A.
    std::string expected = "#A\ns\n00005A\n";
    // The presets go out even when the program has no timer or counter: 4 blocks of 64 bytes are
    // 256 bytes, two for each of 64 timers and 64 counters.
    for (int k = 0; k < 4; ++k) expected += HexOf(std::vector<uint8_t>(64, 0));
    expected += "#\xF4\n";
    EXPECT_EQ(wire->sent, expected);
    EXPECT_EQ(plc().memory().program, std::vector<uint16_t>{0x0000});
}

// The sizes sit on both sides of the block limit. 63 words are 126 bytes, which make 252 digits
// and 2 of checksum, 254 in all; the 64th word starts a second block of 2 bytes, 4 + 2 = 6 digits.
// 126 words fill two blocks exactly and must not bring a third.
TEST_F(TransferTest, ProgramBlocksHold126BytesAndNoEmptyBlockFollows) {
    const struct {
        int words;
        std::vector<size_t> block_digits;  // each program block's hex digits, checksum included
    } cases[] = {{63, {254}}, {64, {254, 6}}, {126, {254, 254}}, {127, {254, 254, 6}}};
    for (const auto& c : cases) {
        // LD 0000 compresses to one word, as END does, so c.words - 1 of them and the END make
        // exactly c.words words.
        std::vector<plc::Instruction> program(c.words - 1, {0x01, 0x8700});
        program.push_back({0x00, 0});
        // All four cases share one connection, so the earlier traffic has to go before the search
        // for this download's first block.
        wire->sent.clear();
        ASSERT_EQ(Download(program), LinkResult::kSuccess) << c.words;
        std::vector<size_t> lengths;
        // The first program block starts right after the command line; the select before it
        // contains no s.
        size_t at = wire->sent.find("s\n") + 2;
        for (size_t k = 0; k < c.block_digits.size(); ++k) {
            const size_t end = wire->sent.find('\n', at);
            lengths.push_back(end - at);
            at = end + 1;
        }
        EXPECT_EQ(lengths, c.block_digits) << c.words;
        // The loop reads just the expected number of blocks, so a surplus one is caught here: it
        // would stand where the first preset block should be. That block is all zeros because the
        // program sets no presets, and the 130 digits leave out the newline.
        EXPECT_EQ(wire->sent.substr(at, 130), HexOf(std::vector<uint8_t>(64, 0)).substr(0, 130))
            << c.words << ": the preset blocks come next";
        EXPECT_EQ(plc().memory().program.size(), static_cast<size_t>(c.words));
    }
}

TEST_F(TransferTest, DownloadPutsTheProgramAndPresetsInThePlc) {
    ASSERT_EQ(Download(kProgram), LinkResult::kSuccess);
    // Nine instructions become nine words, with the operation in the top digit: AND NOT HR05 is 9
    // and 605. TIM 5 and CNT 2 keep just their number, 6005 and E002, since their presets travel
    // separately.
    EXPECT_EQ(plc().memory().program, (std::vector<uint16_t>{0x1000, 0x9605, 0x4040, 0x1001, 0x6005,
                                                             0x1505, 0xE002, 0x4041, 0x0000}));
    const auto table = plcemu::UploadPresetTable(plc().memory());
    EXPECT_EQ(table[10], 0x01);  // high byte first on the way back
    EXPECT_EQ(table[11], 0x02);
    // Counters follow the 64 two-byte timer presets, from offset 128. Counter 2 is at 128 + 4 and
    // 128 + 5, and 30 fits in the low byte, the second of the two.
    EXPECT_EQ(table[128 + 5], 30);
    EXPECT_LT(ports.now, 5'000'000u);
}

TEST_F(TransferTest, UploadOfADownloadGivesTheCodeFileBackByteForByte) {
    ASSERT_EQ(Download(kProgram), LinkResult::kSuccess);
    // Drops the download's traffic, so that the start and end checked below belong to the upload.
    wire->sent.clear();
    ASSERT_EQ(plclink::UploadProgram(serial, "back.cod"), LinkResult::kSuccess);
    EXPECT_EQ(ReadFile("back.cod"), Records(kProgram));
    EXPECT_TRUE(wire->sent.starts_with("#A\nu\nU\n"));
    EXPECT_TRUE(wire->sent.ends_with("!\n!\n!\n!\n^\n#\xF4\n"));
    // The listing also shows that no working file is left beside the finished one.
    EXPECT_EQ(Listing(), "back.cod;");
}

TEST_F(TransferTest, UploadOfAFullSizeProgramSpansManyLines) {
    std::vector<plc::Instruction> program;
    // The operands run from 8700 to 8AE7 without repeating, so a line lost, doubled or out of
    // order changes the file. In a run of equal instructions a swap would not show.
    for (int i = 0; i < 1000; ++i) program.push_back({0x01, static_cast<uint16_t>(0x8700 + i)});
    program.push_back({0x00, 0});
    ASSERT_EQ(Download(program), LinkResult::kSuccess);
    ASSERT_EQ(plclink::UploadProgram(serial, "big.cod"), LinkResult::kSuccess);
    EXPECT_EQ(ReadFile("big.cod"), Records(program));
}

TEST_F(TransferTest, StopAndResume) {
    ASSERT_EQ(plclink::RunStopCommand(serial, plclink::PlcCommand::kStop), LinkResult::kSuccess);
    EXPECT_FALSE(plc().memory().running);
    // Compared before the resume, which adds its own lines to wire->sent.
    EXPECT_EQ(wire->sent, "#A\nk\n#\xF4\n");
    ASSERT_EQ(plclink::RunStopCommand(serial, plclink::PlcCommand::kResume), LinkResult::kSuccess);
    EXPECT_TRUE(plc().memory().running);
}

TEST_F(TransferTest, MonitorSnapshotAsksForEachBlockAndHoldsThePlcState) {
    // Stored without the line, so that wire->sent holds the snapshot's traffic alone and can be
    // compared whole.
    StoreInPlc(kProgram);
    plcemu::SwitchInput(plc().memory(), 0, true);
    plcemu::SetHoldingRelay(plc().memory(), 5, true);
    // Lets the PLC run for 300 ms after the input and holding relay were set, before the snapshot
    // is taken.
    plc().advance(ports.now + 300'000);
    plclink::MonitorSnapshot shot;
    ASSERT_EQ(plclink::ReadMonitorSnapshot(serial, shot), LinkResult::kSuccess);
    std::string expected = "#A\nm\nM\n";
    for (int b = 0; b < 39; ++b) expected += ".\n";
    EXPECT_EQ(wire->sent, expected + "-\n#\xF4\n");
    // The snapshot is compared with the PLC's state after the exchange, which works because the
    // test changes no input or holding relay during the read. The assertion stops at the first
    // relay that differs.
    for (uint16_t r = 0; r < 0x700; ++r) {
        ASSERT_EQ(shot.relay_on(r), plcemu::RelayState(plc().memory(), r)) << r;
    }
    // Holding relay 5 in the PLC's own numbering, 600 + 5; the code file writes the same relay as
    // 8C05.
    EXPECT_TRUE(shot.relay_on(0x605));
    EXPECT_EQ(shot.timer_preset(5), 0x0102);
    EXPECT_EQ(shot.counter_preset(2), 30);
    EXPECT_TRUE(shot.status[2] & 0x40) << "running";
}

// A valid program of n instructions and END; each TIM n and CNT n once, so that its preset
// comes back as it went.
std::vector<plc::Instruction> RandomProgram(std::mt19937& rng, int n) {
    std::vector<plc::Instruction> p;
    std::vector<uint8_t> units(128);
    // The first 64 values, 80 to BF, are TIM 0 to 63, and the rest, C0 to FF, are CNT 0 to 63.
    for (int i = 0; i < 128; ++i) units[i] = static_cast<uint8_t>(0x80 + i);
    std::shuffle(units.begin(), units.end(), rng);
    constexpr uint8_t kRelayOps[] = {1, 2, 3, 4, 8, 9, 10, 11};
    constexpr uint16_t kBases[] = {0x8700, 0x8C00, 0x8C40, 0x8C80};
    // Counts the instructions made, not the turns: once the timers and counters are used up, a
    // turn that draws one adds nothing and another is drawn.
    while (static_cast<int>(p.size()) < n) {
        const unsigned kind = rng() % 8;
        if (kind < 5) {
            const uint16_t base = kBases[rng() % 4];
            // The first range has 1024 relays, 8700 to 8AFF; the others have 64 each and start 40h
            // apart, so a larger offset would run into the next kind of operand.
            const auto r = static_cast<uint16_t>(base + rng() % (base == 0x8700 ? 1024 : 64));
            p.push_back({kRelayOps[rng() % 8], r});
        } else if (kind == 5) {
            p.push_back({plc::OpHr, static_cast<uint16_t>(rng() % 64)});
        } else if (kind == 6) {
            p.push_back({static_cast<uint8_t>(rng() % 2 ? 0x0C : 0x0D), 0});
        } else if (!units.empty()) {
            // The preset may be any 16-bit value. Taking the unit off the list afterwards keeps a
            // second preset for the same timer or counter from overwriting this one.
            p.push_back({units.back(), static_cast<uint16_t>(rng())});
            units.pop_back();
        }
    }
    p.push_back({0x00, 0});
    return p;
}

TEST_F(TransferTest, RandomProgramsComeBackFromTheVirtualPlcAsTheyWent) {
    // The fixed seed repeats the same programs from run to run, though std::shuffle may order the
    // units differently under another standard library.
    std::mt19937 rng(15);
    for (int round = 0; round < 12; ++round) {
        const std::vector<plc::Instruction> program =
            RandomProgram(rng, 1 + static_cast<int>(rng() % 800));
        ASSERT_EQ(Download(program), LinkResult::kSuccess) << "round " << round;
        const plclink::UploadedProgram up = plclink::FetchProgram(serial);
        ASSERT_EQ(up.result, LinkResult::kSuccess) << "round " << round;
        // FetchProgram is called here without the code file step around it, so the test sends the
        // release itself before the next round selects the PLC again.
        plclink::SendRelease(serial);
        EXPECT_EQ(up.records, program) << "round " << round;
    }
}

TEST(CodeFileName, BlanksOffCutToEight) {
    EXPECT_EQ(plclink::CodeFileName("abc     "), "abc.cod");
    EXPECT_EQ(plclink::CodeFileName("abcdefghij"), "abcdefgh.cod");
}

// --- the faults -------------------------------------------------------------------------------

enum class Command { kDownload, kUpload, kStop, kResume, kMonitor };

// One row of the fault table: the command to run, the fault the virtual PLC makes during it and
// the result the command must return.
struct FaultCase {
    const char* name;
    Command command;
    const char* fault;  // plcemu's KIND@WHERE[xTIMES]
    LinkResult result;
};

const FaultCase kFaults[] = {
    {"DownloadSelectNone", Command::kDownload, "none@select", LinkResult::kNoAnswer},
    {"DownloadEchoCase", Command::kDownload, "echo@echo", LinkResult::kWrongFormat},
    {"DownloadEchoNone", Command::kDownload, "none@echo", LinkResult::kWrongFormat},
    {"DownloadBlockDigit", Command::kDownload, "digit@block", LinkResult::kCommunication},
    {"DownloadBlockNone", Command::kDownload, "none@block", LinkResult::kCommunication},
    {"DownloadBlockFull", Command::kDownload, "eE@block", LinkResult::kDoesNotFit},
    {"DownloadPresetBlockFull", Command::kDownload, "eE@block2", LinkResult::kCommunication},
    {"DownloadWriteFailed", Command::kDownload, "eX@write", LinkResult::kEepromWrite},
    {"DownloadWriteNone", Command::kDownload, "none@write", LinkResult::kCommunication},
    {"DownloadWriteSlow", Command::kDownload, "delay5000@write", LinkResult::kCommunication},
    {"UploadSelectNone", Command::kUpload, "none@select", LinkResult::kNoAnswer},
    {"UploadEchoCase", Command::kUpload, "echo@echo", LinkResult::kWrongFormat},
    {"UploadLineDigitOnce", Command::kUpload, "digit@line", LinkResult::kSuccess},
    {"UploadLineDigitFiveTimes", Command::kUpload, "digit@linex5", LinkResult::kSuccess},
    {"UploadLineDigitEvery", Command::kUpload, "digit@linex100", LinkResult::kCommunication},
    {"UploadLineNonHexEvery", Command::kUpload, "nonhex@linex100", LinkResult::kCommunication},
    {"UploadLineOddEvery", Command::kUpload, "odd@linex100", LinkResult::kCommunication},
    {"UploadLineShortEvery", Command::kUpload, "length@linex100", LinkResult::kWrongFormat},
    {"UploadLineNoneOnce", Command::kUpload, "none@line", LinkResult::kSuccess},
    {"UploadLineNoneEvery", Command::kUpload, "none@linex100", LinkResult::kNoAnswer},
    {"UploadTableLineDigitEvery", Command::kUpload, "digit@line2x100", LinkResult::kCommunication},
    {"UploadTableLineShort", Command::kUpload, "length@line3", LinkResult::kWrongFormat},
    {"UploadTableLineNoneEvery", Command::kUpload, "none@line5x100", LinkResult::kNoAnswer},
    {"StopSelectNone", Command::kStop, "none@select", LinkResult::kNoAnswer},
    {"StopReplyNone", Command::kStop, "none@stop", LinkResult::kNoAnswer},
    {"StopReplyWrongCase", Command::kStop, "echo@stop", LinkResult::kCommunication},
    {"StopReplyOtherAddress", Command::kStop, "address@stop", LinkResult::kCommunication},
    {"ResumeReplyCut", Command::kResume, "cut@resume", LinkResult::kNoAnswer},
    {"ResumeReplyWrongCase", Command::kResume, "echo@resume", LinkResult::kCommunication},
    {"DownloadSelectNul", Command::kDownload, "nul@select", LinkResult::kSuccess},
    {"DownloadSelectOtherAddress", Command::kDownload, "address@select", LinkResult::kNoAnswer},
    {"DownloadSelectCrLf", Command::kDownload, "crlf@selectx100", LinkResult::kNoAnswer},
    {"DownloadEchoCut", Command::kDownload, "cut@echo", LinkResult::kWrongFormat},
    {"DownloadBlockLong", Command::kDownload, "long@block", LinkResult::kCommunication},
    {"DownloadBlockEndless", Command::kDownload, "endless@block", LinkResult::kCommunication},
    {"DownloadBlockStale", Command::kDownload, "stale@block1", LinkResult::kCommunication},
    {"DownloadBlockWrongRate", Command::kDownload, "baud@block", LinkResult::kCommunication},
    {"UploadLineCutEvery", Command::kUpload, "cut@linex100", LinkResult::kNoAnswer},
    {"UploadLineLongEvery", Command::kUpload, "long@linex100", LinkResult::kCommunication},
    {"UploadLineEndlessOnce", Command::kUpload, "endless@line", LinkResult::kSuccess},
    // A line later than the time-out: the repeat asked for arrives after it, and the table's
    // first line is then that repeat.
    {"UploadLineLate", Command::kUpload, "delay3000@line", LinkResult::kWrongFormat},
    {"StopReplyNul", Command::kStop, "nul@stop", LinkResult::kCommunication},
    {"MonitorBlockEndlessOnce", Command::kMonitor, "endless@mblock5", LinkResult::kSuccess},
    {"MonitorBlockCutEvery", Command::kMonitor, "cut@mblock30x100", LinkResult::kNoAnswer},
    {"MonitorSelectNone", Command::kMonitor, "none@select", LinkResult::kNoAnswer},
    {"MonitorEchoCase", Command::kMonitor, "echo@echo", LinkResult::kWrongFormat},
    {"MonitorStatusDigit", Command::kMonitor, "digit@status", LinkResult::kCommunication},
    {"MonitorStatusNone", Command::kMonitor, "none@status", LinkResult::kCommunication},
    {"MonitorStatusShort", Command::kMonitor, "length@status", LinkResult::kWrongFormat},
    {"MonitorBlockDigitOnce", Command::kMonitor, "digit@mblock", LinkResult::kSuccess},
    {"MonitorBlockDigit25Times", Command::kMonitor, "digit@mblock3x25", LinkResult::kSuccess},
    {"MonitorBlockDigitEvery", Command::kMonitor, "digit@mblock3x100", LinkResult::kCommunication},
    {"MonitorBlockShortEvery", Command::kMonitor, "length@mblock9x100", LinkResult::kWrongFormat},
    {"MonitorBlockNone", Command::kMonitor, "none@mblock20", LinkResult::kNoAnswer},
};

class FaultTest : public TransferTest, public ::testing::WithParamInterface<FaultCase> {};

// Runs one command against a PLC with one fault and checks what holds in every case: the result, a
// message for it, bounded time and no stray file.
TEST_P(FaultTest, GivesItsResultAndLeavesTheCodeFileAsItWas) {
    const FaultCase& c = GetParam();
    // A code file already there.
    const std::string existing = "\x01\x00\x87\x00\x00\x00";
    WriteFile("prog.cod", std::string(existing.data(), 6));
    const plcemu::FaultParse parsed = plcemu::ParseFault(c.fault);
    // An assertion, not an expectation, because the spec is dereferenced below and a mistyped
    // fault has none.
    ASSERT_TRUE(parsed.spec) << parsed.error;
    plcemu::PlcOptions options;
    options.faults = {*parsed.spec};
    Connect(options);
    // Comes after Connect, so that the program is in the PLC the command will talk to. It sends
    // nothing, so it cannot use up the fault meant for the command.
    StoreInPlc(kProgram);
    const uint64_t start = ports.now;

    LinkResult got = LinkResult::kSuccess;
    switch (c.command) {
        case Command::kDownload:
            got = Download(kProgram);
            break;
        case Command::kUpload:
            got = plclink::UploadProgram(serial, "prog.cod");
            break;
        case Command::kStop:
            got = plclink::RunStopCommand(serial, plclink::PlcCommand::kStop);
            break;
        case Command::kResume:
            got = plclink::RunStopCommand(serial, plclink::PlcCommand::kResume);
            break;
        case Command::kMonitor: {
            plclink::MonitorSnapshot shot;
            got = plclink::ReadMonitorSnapshot(serial, shot);
            // The snapshot's contents are looked at just on success; a failed read may have filled
            // part of it.
            if (got == LinkResult::kSuccess) {
                EXPECT_TRUE(shot.timer_preset(5) == 0x0102) << "the data memory's timer 5";
            }
            break;
        }
    }
    EXPECT_EQ(got, c.result);
    // The message must not be empty for kSuccess either, since rows that recover come through here
    // too. The command passed is kDownload whichever one ran.
    EXPECT_FALSE(plclink::LinkResultMessage(got, plclink::PlcCommand::kDownload).empty());
    // Up to a minute of virtual time from the command's start, which catches repeats or an endless
    // answer that would keep it going without limit.
    EXPECT_LT(ports.now - start, uint64_t{60'000'000}) << "program time spent";
    EXPECT_EQ(Listing(), "prog.cod;");
    // An upload that recovered from its fault must deliver the full program, with nothing of the
    // spoilt lines in the file.
    if (c.command == Command::kUpload && got == LinkResult::kSuccess) {
        EXPECT_EQ(ReadFile("prog.cod"), Records(kProgram));
    } else {
        EXPECT_EQ(ReadFile("prog.cod"), std::string(existing.data(), 6));
    }
    // After a failure the release must not be the last thing sent, unlike the successful commands
    // above, which end with it.
    if (got != LinkResult::kSuccess) {
        EXPECT_FALSE(wire->sent.ends_with("#\xF4\n"));
    }
}

// The row's name becomes part of the test's name, so it has to be unique and made of letters,
// digits or underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Faults, FaultTest, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// Here no file of that name exists beforehand, so an empty listing shows that neither the target
// nor a working file was left by the failed upload.
TEST_F(TransferTest, UploadIntoANewNameThatFailsLeavesNothing) {
    plcemu::PlcOptions options;
    options.faults = {*plcemu::ParseFault("none@linex100").spec};
    Connect(options);
    EXPECT_EQ(plclink::UploadProgram(serial, "new.cod"), LinkResult::kNoAnswer);
    EXPECT_EQ(Listing(), "");
}

// A folder already holds the target name, so the file cannot be put there. The download comes
// first to give the upload a real program to fetch, which leaves the disk as the one cause of
// failure.
TEST_F(TransferTest, UploadIntoAFolderIsADiskErrorAndLeavesNothing) {
    ASSERT_EQ(Download(kProgram), LinkResult::kSuccess);
    std::filesystem::create_directory("dir.cod");
    EXPECT_EQ(plclink::UploadProgram(serial, "dir.cod"), LinkResult::kDiskError);
    EXPECT_EQ(Listing(), "dir.cod;");
}

}  // namespace
