// Listing lines formatted straight into the listing's buffer are the lines of their texts.
#include "compiler/listing_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compile_fixture.h"
#include "plc/instruction_set.h"

namespace compiler_test {
namespace {

using namespace compiler;
using namespace plc;

TEST(ListingFile, ALineFormattedInTheBufferIsTheLineOfItsText) {
    TempFolder folder;
    // A buffer of a few lines, so that lines also meet its end.
    std::vector<uint8_t> formatted_buffer(40), text_buffer(40);
    ListingFile formatted, from_text;
    ASSERT_TRUE(formatted.Create("F.LST", formatted_buffer));
    ASSERT_TRUE(from_text.Create("T.LST", text_buffer));
    const uint16_t operands[] = {0, 5, 63, 64, 100, 9999, 10000, 0x8701, 0xFFFF};
    const unsigned numbers[] = {0, 7, 9999, 10000};
    for (int opcode = 0; opcode < 256; ++opcode) {
        for (const uint16_t operand : operands) {
            for (const unsigned n : numbers) {
                const Instruction ins{static_cast<uint8_t>(opcode), operand};
                ASSERT_TRUE(formatted.WriteLine(n, ins, "hr05"));
                ASSERT_TRUE(from_text.Write(ListingLine(n, MnemonicText(ins, "hr05"))));
            }
        }
    }
    ASSERT_TRUE(formatted.Close() && formatted.Commit());
    ASSERT_TRUE(from_text.Close() && from_text.Commit());
    const std::vector<uint8_t> bytes = ReadFileBytes("F.LST");
    EXPECT_EQ(bytes, ReadFileBytes("T.LST"));
    EXPECT_GT(bytes.size(), 256u * 9 * 4 * 8);
}

}  // namespace
}  // namespace compiler_test
