// The upload's program lines against a scripted PLC: the lengths a line may have, the repeats
// asked for, and lines that would split a PLC word.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/program_transfer.h"
#include "link_fixture.h"

namespace {

using plclink::LinkResult;

// Two hex digits per byte, then the checksum of the data bytes as two more, then the newline. An
// empty vector still gives a line, one that holds the checksum alone.
std::string HexLineOf(const std::vector<uint8_t>& data) {
    std::string s;
    for (uint8_t b : data) s.append(plclink::HexDigits(b).data(), 2);
    return s.append(plclink::HexDigits(plclink::LinkChecksum(data)).data(), 2) + "\n";
}

class UploadLinesTest : public link_test::LinkFixture {
protected:
    // The script stops at an expected "U\n" with no answer, so each test must go on with the first
    // program line.
    void Start() {
        line.expect("#A\n").answer("#A\n", 1000).expect("u\n").answer("#Au\n", 1000);
        line.expect("U\n");
    }
    // The "!" goes out four times, once to begin and once after each of the first three lines; the
    // fourth line is met with "^" instead.
    void Table() {
        line.expect("!\n");
        for (int k = 0; k < 4; ++k) {
            line.answer(HexLineOf(std::vector<uint8_t>(64, 0)), 1000);
            line.expect(k < 3 ? "!\n" : "^\n");
        }
    }
    plclink::UploadedProgram Fetch() {
        serial.InitPort(link_test::kSettings);
        return plclink::FetchProgram(serial);
    }
};

TEST_F(UploadLinesTest, ALineOf126DataBytesIsTaken) {
    std::vector<uint8_t> words;
    for (int i = 0; i < 63; ++i) words.insert(words.end(), {0x10, static_cast<uint8_t>(i)});
    words.insert(words.end(), {0x00, 0x00});
    Start();
    // The longest line here: 126 data bytes and the checksum make 254 digits, 255 characters with
    // the newline. The zero word follows in a line of its own, so the 63 words and that one give
    // 64 records.
    line.answer(HexLineOf(std::vector<uint8_t>(words.begin(), words.begin() + 126)), 1000);
    line.expect("?\n").answer(HexLineOf({0x00, 0x00}), 1000);
    Table();
    const plclink::UploadedProgram up = Fetch();
    EXPECT_EQ(up.result, LinkResult::kSuccess);
    EXPECT_EQ(up.records.size(), 64u);
    EXPECT_EQ(line.mismatches, 0);
}

TEST_F(UploadLinesTest, BadLinesAreAskedForFiveTimes) {
    const struct {
        const char* name;
        std::string bad;
        LinkResult result;
        bool abandons;  // "jJ" tells the PLC the upload is given up
    } cases[] = {
        {"ChecksumOnly", HexLineOf({}), LinkResult::kWrongFormat, false},
        {"OddDataBytes", HexLineOf({0x10, 0x00, 0x00}), LinkResult::kWrongFormat, false},
        {"BadChecksum", "0000FF\n", LinkResult::kCommunication, true},
        {"OddDigits", "00005\n", LinkResult::kCommunication, true},
    };
    // The first two cases carry a good checksum over a length that is no whole number of words, or
    // no word at all, and end as wrong format. The other two fail as digits or checksum and end as
    // a communication error.
    for (const auto& c : cases) {
        // A fresh script, so that neither steps nor counts of the case before reach this one.
        line = plc_test::ScriptedLine();
        Start();
        line.answer(c.bad, 1000);
        // The first answer and five repeats make six bad lines in a row before the result is
        // given.
        for (int i = 0; i < 5; ++i) line.expect("h\n").answer(c.bad, 1000);
        if (c.abandons) line.expect("jJ\n");
        const plclink::UploadedProgram up = Fetch();
        EXPECT_EQ(up.result, c.result) << c.name;
        EXPECT_TRUE(line.finished()) << c.name;
        EXPECT_EQ(line.mismatches + line.unexpected, 0) << c.name << ": " << line.sent;
    }
}

TEST_F(UploadLinesTest, ARepeatedLineThatComesGoodIsTaken) {
    Start();
    // The zero word ends the program, so the table is asked for next and no "?" is expected.
    line.answer("0000FF\n", 1000).expect("h\n").answer(HexLineOf({0x00, 0x00}), 1000);
    Table();
    const plclink::UploadedProgram up = Fetch();
    EXPECT_EQ(up.result, LinkResult::kSuccess);
    EXPECT_EQ(up.records.size(), 1u);
}

}  // namespace
