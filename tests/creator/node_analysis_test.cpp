// The node pass on its own: node numbers at both terminals of every contact, made
// consecutive, and the plain series joints marked.
#include "creator/node_analysis.h"

#include <gtest/gtest.h>

#include <memory>

#include "plc/instruction_set.h"

namespace creator_test {
namespace {

using namespace plc;
using namespace creator;

std::unique_ptr<BlockTables> Tables(std::initializer_list<uint8_t> ops) {
    auto t = std::make_unique<BlockTables>();
    for (const uint8_t op : ops) t->op[++t->count] = op;
    return t;
}

TEST(NodeAnalysis, AParallelPairInSeriesAfterAContact) {
    // LD a, LD b, OR c, AND LD: a from the rail to the junction, b and c from it to the end.
    auto t = Tables({OpLd, OpLd, OpOr, OpAndLd});
    ASSERT_TRUE(AnalyseNodes(*t, 1, 4).done());
    EXPECT_EQ(t->node_count, 3);
    EXPECT_EQ(std::make_pair(t->left_node[1], t->right_node[1]),
              std::make_pair(uint8_t{1}, uint8_t{2}));
    EXPECT_EQ(std::make_pair(t->left_node[2], t->right_node[2]),
              std::make_pair(uint8_t{2}, uint8_t{3}));
    EXPECT_EQ(std::make_pair(t->left_node[3], t->right_node[3]),
              std::make_pair(uint8_t{2}, uint8_t{3}));
    EXPECT_EQ(t->simple_node[1], 1) << "the rail feeds one contact";
    EXPECT_EQ(t->simple_node[2], 0) << "the junction feeds two";
    EXPECT_EQ(t->simple_node[3], 0);
}

TEST(NodeAnalysis, ParallelBranchesJoinAtTheOuterEnds) {
    // LD a, AND b, LD c, OR LD: (a b) | c.
    auto t = Tables({OpLd, OpAndNot, OpLdNot, OpOrLd});
    ASSERT_TRUE(AnalyseNodes(*t, 1, 4).done());
    EXPECT_EQ(t->left_node[3], t->left_node[1]);
    EXPECT_EQ(t->right_node[3], t->right_node[2]);
    EXPECT_EQ(t->simple_node[t->right_node[1]], 1) << "a to b is a plain series joint";
}

TEST(NodeAnalysis, DamagedBlocksAreTooComplicatedOrRefused) {
    auto nothing_open = Tables({OpLd, OpOrLd});
    EXPECT_EQ(AnalyseNodes(*nothing_open, 1, 2).kind, StepResult::Kind::TooComplicated);
    auto deep = std::make_unique<BlockTables>();
    for (int i = 0; i < 200; ++i) deep->op[++deep->count] = OpLd;
    EXPECT_EQ(AnalyseNodes(*deep, 1, deep->count).kind, StepResult::Kind::TooComplicated);
    auto undefined = Tables({OpLd, 0x05});
    const StepResult r = AnalyseNodes(*undefined, 1, 2);
    EXPECT_EQ(r.kind, StepResult::Kind::Failed);
    EXPECT_EQ(r.status, status::kBadOpcode);
}

}  // namespace
}  // namespace creator_test
