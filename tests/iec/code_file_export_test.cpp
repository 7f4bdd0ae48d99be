// Code files export as the compiler's code does: merged programs and uploaded ones run in the
// real tools as in the scan engine; a damaged code file is refused with its reason.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "compiler/code_file.h"
#include "compiler/compile_fixture.h"
#include "compiler/merge_programs.h"
#include "export_check.h"
#include "iec/iec_program.h"
#include "iec/text_export.h"
#include "iec_tools.h"
#include "link/program_codec.h"

namespace iec_test {
namespace {

using namespace compiler;
using namespace plc;
using compiler_test::Records;
using compiler_test::Sketch;

// bytes is a whole code file; reason is a fragment that the refusal must contain, so the rest of
// the message may vary.
struct Refusal {
    std::vector<uint8_t> bytes;
    const char* reason;
};

TEST(CodeFileExport, ADamagedCodeFileIsRefusedWithTheReason) {
    const uint16_t a = BitOperand(1), q = BitOperand(0100);
    // Presets 0 and 10000 are both refused, whereas the rows that drive a timer or counter twice
    // use 3, so that the preset passes and the second drive is what gets reported. The counter
    // rows load two conditions before OpCnt; OpHr 5 after a single load is refused as reaching
    // outside its rung.
    const Refusal cases[] = {
        {Records({{OpLd, a}, {OpOut, q}}), "no END"},
        {{0x01, 0x01, 0x87, 0x04, 0x40, 0x87, 0x00, 0x00}, "short record"},
        {Records({{OpLd, 0x8CC0}, {OpOut, q}, {OpEnd, 0}}), "outside the relay image"},
        {Records({{OpLd, 0x0001}, {OpOut, q}, {OpEnd, 0}}), "outside the relay image"},
        {Records({{OpLd, a}, {OpLd, a}, {OpHr, 64}, {OpEnd, 0}}), "outside the relay image"},
        {Records({{OpLd, a}, {0x05, 0}, {OpEnd, 0}}), "undefined opcode"},
        {Records({{OpLd, a}, {OpTim + 5, 0}, {OpEnd, 0}}), "preset outside"},
        {Records({{OpLd, a}, {OpTim + 5, 10000}, {OpEnd, 0}}), "preset outside"},
        {Records({{OpLd, a}, {OpTim + 5, 3}, {OpLd, a}, {OpTim + 5, 3}, {OpEnd, 0}}),
         "tm05 is driven a second time"},
        {Records({{OpLd, a},
                  {OpLd, a},
                  {OpCnt + 1, 3},
                  {OpLd, a},
                  {OpLd, a},
                  {OpCnt + 1, 3},
                  {OpEnd, 0}}),
         "ct01 is driven a second time"},
        {Records({{OpAnd, a}, {OpOut, q}, {OpEnd, 0}}), "without LD"},
        {Records({{OpLd, a}, {OpOut, q}, {OpOut, q}, {OpEnd, 0}}), "without LD"},
        {Records({{OpLd, a}, {OpOut, q}, {OpLd, a}, {OpAndLd, 0}, {OpOut, q}, {OpEnd, 0}}),
         "outside its rung"},
        {Records({{OpLd, a}, {OpHr, 5}, {OpEnd, 0}}), "outside its rung"},
        {Records({{OpLd, a}, {OpOut, BitOperand(kTimerBitBase + 3)}, {OpEnd, 0}}),
         "tm03 is driven only by its own timer"},
        {Records({{OpLd, a}, {OpAnd, a}, {OpEnd, 0}}), "without its output"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.reason);
        std::string reason;
        EXPECT_FALSE(iec::ReadProgram(c.bytes, reason));
        // A refusal for some other fault would also return false, so the text has to be checked as
        // well.
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    }
    // What lies beyond the first END is not part of the program, as for the simulator.
    std::string reason;
    // Opcode 0x05 is refused as undefined in the table above; here it follows END and must not
    // matter.
    const auto p =
        iec::ReadProgram(Records({{OpLd, a}, {OpOut, q}, {OpEnd, 0}, {0x05, 0}}), reason);
    ASSERT_TRUE(p) << reason;
    // LD, OUT and END: the END record itself stays in the code.
    EXPECT_EQ(p->code.size(), 3u);
}

class CodeFileRun : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running. The refusal test uses no fixture, so
        // it runs without the tools too.
        if (!Tools().ready) GTEST_SKIP() << Tools().why;
    }

    // Both text exports of code run in the tools as the engine runs it.
    static void ExpectRunsAsTheEngine(const std::vector<uint8_t>& code, const std::string& name) {
        std::string reason;
        const std::optional<iec::Program> p = iec::ReadProgram(code, reason);
        // ASSERT leaves this helper but not the test that called it. Both tests call it as their
        // last step, so nothing goes on after a failed read.
        ASSERT_TRUE(p) << reason;
        // The fixed seed makes a failure repeatable, and both forms are judged on the same 30
        // ticks.
        std::mt19937 rng(25);
        const Stimulus s = RandomStimulus(*p, 30, rng);
        const iec::ExportOptions options{name};
        // Compare returns an empty string for agreement; otherwise gtest prints its account of the
        // difference. The notes are empty because there is only code here, with no diagram to take
        // them from.
        EXPECT_EQ(Compare(*p, s, Form::St, iec::ExportSt(*p, {}, options)), "");
        EXPECT_EQ(Compare(*p, s, Form::Il, iec::ExportIl(*p, {}, options)), "");
    }
};

// A part holds up to three rungs, and nullptr ends a shorter one. 0100 and tm03 occur in both the
// first and the second part, so the parts depend on each other once they are joined.
const char* const kParts[][3] = {
    {"1:0001 0:0002 > <:0100/MOTOR", "1:0100 > <:tm03/_0002_", nullptr},
    {"1:tm03 > 5:ct02/0002__", "1:0003 > 6", "1:ct02 1:0100 > D:0101"},
    {"1:0101 > 3:hr01", "1:0002 > 4", "1:hr01 > <:0102"},
};

TEST_F(CodeFileRun, AMergedProgramExportsAsItsCodeRuns) {
    compiler_test::TempFolder folder;
    auto st = std::make_unique<CompilerState>();
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) {
        Sketch sketch;
        for (int r = 0; r < 3 && kParts[i][r]; ++r) sketch.Row(r, kParts[i][r]);
        names.push_back("PART" + std::to_string(i));
        CompileResult result = CompileDiagram(
            sketch.diagram(), CompileRequest{names.back(), false, compiler_test::kConnError}, *st);
        // Closing comes before the check, so that a failed compile is closed as well, and before
        // MergePrograms is given the programs by name.
        CloseCompileFiles(*st, result);
        ASSERT_TRUE(result.ok()) << result.message;
    }
    std::vector<uint8_t> work(43206), text(65520);
    // The one must be 64 bits wide, as shifting a 32-bit int by 40 is undefined.
    const MergeResult merged =
        MergePrograms(MergeRequest{names, false, int64_t{1} << 40, work, text});
    ASSERT_TRUE(merged.ok()) << MergeMessage(merged);
    // The code is read from the merged file and not from the work buffers, so the test covers what
    // was really written out.
    ExpectRunsAsTheEngine(compiler_test::ReadFileBytes(kMergedCodeName), "multipl#");
}

TEST_F(CodeFileRun, AnUploadedProgramExportsAsItsCodeRuns) {
    Sketch sketch;
    for (int r = 0; r < 2; ++r) sketch.Row(r, kParts[0][r]);
    // The second part goes on rows 3 to 5; row 2 stays empty because the first part has just two
    // rungs.
    for (int r = 0; r < 3; ++r) sketch.Row(3 + r, kParts[1][r]);
    const compiler_test::Compiled compiled = compiler_test::CompileSketch(sketch.diagram(), false);
    ASSERT_TRUE(compiled.result.ok()) << compiled.result.message;
    // Through the PLC's form and back, as a download and an upload take it.
    const plclink::Compressed plc = plclink::CompressCode(compiled.code);
    ASSERT_EQ(plc.result, plclink::LinkResult::kSuccess);
    plclink::PresetTable returned{};
    // The simulated upload swaps the two presets of a pair: 10, 20 comes back as 20, 10. The loop
    // reads i + 1, so the table must have an even size.
    for (size_t i = 0; i < returned.size(); i += 2) {
        returned[i] = plc.presets[i + 1];
        returned[i + 1] = plc.presets[i];
    }
    const plclink::Decoded uploaded = plclink::DecodeUpload(plc.words, returned);
    ASSERT_EQ(uploaded.result, plclink::LinkResult::kSuccess);
    // ReadProgram takes bytes, so the decoded records are put back into file form, record i at i *
    // kRecordSize. The buffer gets its full size first because EncodeRecord writes through a bare
    // pointer.
    std::vector<uint8_t> code(uploaded.records.size() * kRecordSize);
    for (size_t i = 0; i < uploaded.records.size(); ++i) {
        EncodeRecord(uploaded.records[i], &code[i * kRecordSize]);
    }
    ExpectRunsAsTheEngine(code, "UPLOAD");
}

}  // namespace
}  // namespace iec_test
