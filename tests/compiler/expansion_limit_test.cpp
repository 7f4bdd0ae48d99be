// The 510-entry limit of one block's instruction list. A drawn block cannot come near it (127
// elements give at most about 250 entries), so the network is built here directly: shared
// subexpressions double the code at every level.
#include <gtest/gtest.h>

#include <memory>

#include "compile_fixture.h"
#include "compiler/code_generation.h"
#include "compiler/compile_messages.h"
#include "plc/instruction_set.h"

namespace compiler_test {
namespace {

using namespace compiler;
using namespace plc;

class NetworkBuilder {
public:
    explicit NetworkBuilder(BlockNetwork& b) : b_(b) {
        b_.window_base = 0;
        b_.elements[1] = Element{1, 0, diagram::CodeContactNO, 0, 0};
        b_.elements[2] = Element{kOutputColumn, 0, diagram::CodeCoil, 0, 0};
        b_.element_count = 2;
        b_.expression_count = 0;
    }
    uint16_t And(uint16_t left, uint16_t right) {
        b_.expressions[++b_.expression_count] = Expression{OpAnd, left, right};
        return static_cast<uint16_t>(kExpressionBase + b_.expression_count);
    }

private:
    BlockNetwork& b_;
};

// Entries of the block's list, its OUT included: leaf_extra adds one AND of a contact.
std::optional<std::string> CodeOfSize(bool leaf_extra, uint32_t& records) {
    Sketch s;
    s.Row(0, "1:0001 > <:0100");
    auto st = std::make_unique<CompilerState>();
    BlockNetwork& b = st->analysis.block;
    NetworkBuilder n(b);
    uint16_t level[9] = {};
    level[1] = n.And(1, 1);                                                       // 2 entries
    for (int k = 2; k <= 8; ++k) level[k] = n.And(level[k - 1], level[k - 1]);    // 2^k * 3/2 - 1
    uint16_t root = n.And(n.And(n.And(level[8], level[6]), level[4]), level[2]);  // 509
    if (leaf_extra) root = n.And(root, 1);
    b.root = root;

    TempFolder folder;
    st->files.with_listing = false;
    st->files.code.Create("LIMIT.cod");
    ResetCodeGen(st->codegen);
    auto failure = CodeBlock(s.diagram().grid, b, st->codegen, st->files);
    records = st->files.code.records();
    st->files.code.Close();
    return failure;
}

TEST(ExpansionLimit, FiveHundredTenEntriesCompileAndOneMoreIsTooComplex) {
    uint32_t records = 0;
    EXPECT_EQ(CodeOfSize(false, records), std::nullopt);
    EXPECT_EQ(records, 510u);
    EXPECT_EQ(CodeOfSize(true, records), std::optional<std::string>(msg::kTooComplex));
    EXPECT_EQ(records, 0u);
}

}  // namespace
}  // namespace compiler_test
