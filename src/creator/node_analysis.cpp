/*
 * Numbers the wires of a ladder network in one walk over its instructions, then tidies the
 * numbers. A stack of open branches, depth_ deep, keeps the first and latest contact of each
 * branch in branch_start and branch_end; a load opens a branch with node numbers of its own, and a
 * join rewrites these to the outer branch's nodes. Compact has to come last, because joins leave
 * gaps in the numbering. Any step that is not done ends the walk at once, leaving the tables half
 * filled.
 */
#include "creator/node_analysis.h"

#include "plc/instruction_set.h"

namespace creator {

using namespace plc;

namespace {

class NodePass {
public:
    NodePass(BlockTables& t, int first, int last) : t_(t), first_(first), last_(last) {}

    StepResult Run() {
        for (int i = first_; i <= last_; ++i) {
            const StepResult r = Step(i);
            if (!r.done()) return r;
            // Checked after every step: depth 0 means a contact came before any load, and a
            // counter_ above kMaxNodes would let the next step number past the tables.
            if (depth_ == 0 || depth_ > kMaxDepth || counter_ > kMaxNodes) {
                return StepResult::TooComplicated();
            }
        }
        Compact();
        return StepResult::Done();
    }

private:
    StepResult Step(int i) {
        switch (PlainOpcode(t_.op[i])) {
            case plc::OpLd:
                return Load(i);
            case plc::OpAnd:
                Series(i);
                return StepResult::Done();
            case plc::OpOr:
                Parallel(i);
                return StepResult::Done();
            case plc::OpAndLd:
            case plc::OpOrLd:
                // Closing a branch needs an outer one to close it into.
                if (depth_ < 2) return StepResult::TooComplicated();
                PlainOpcode(t_.op[i]) == plc::OpAndLd ? JoinSeries(i) : JoinParallel(i);
                return StepResult::Done();
            default:
                return StepResult::Failed(status::kBadOpcode);
        }
    }

    StepResult Load(int i) {
        ++depth_;
        if (depth_ > kMaxDepth) return StepResult::TooComplicated();
        if (depth_ >= 2) {
            // The outer branch ends at the nearest contact before this load; join instructions in
            // between carry no nodes and are skipped.
            int j = i - 1;
            while (j >= first_ && !IsContact(t_.op[j])) --j;
            if (j < first_) return StepResult::Failed(status::kNoContactBeforeBranch);
            t_.branch_end[depth_ - 1] = static_cast<uint16_t>(j);
        }
        t_.branch_start[depth_] = static_cast<uint16_t>(i);
        merge_ = false;
        // Both terminals get fresh numbers, unconnected to the outer branch until a join. After
        // LD, AND has used nodes 1 to 3, a second LD gets 4 and 5.
        const int k = ++counter_;
        if (k + 1 > kMaxNodes + 1) return StepResult::TooComplicated();
        t_.left_node[i] = static_cast<uint8_t>(k);
        t_.right_node[i] = static_cast<uint8_t>(k + 1);
        counter_ = k + 1;
        t_.branch_end[depth_] = static_cast<uint16_t>(i);
        return StepResult::Done();
    }

    void Series(int i) {
        t_.left_node[i] = static_cast<uint8_t>(counter_);
        t_.right_node[i] = static_cast<uint8_t>(counter_ + 1);
        ++counter_;
        // After a join the branch's output is no longer the node in counter_, so the left terminal
        // is taken from the branch's latest contact instead.
        if (merge_) {
            t_.left_node[i] = t_.right_node[t_.branch_end[depth_]];
            merge_ = false;
        }
        t_.branch_end[depth_] = static_cast<uint16_t>(i);
    }

    // Spans the whole branch so far: LD 1-2, AND 2-3, then OR gives 1-3. merge_ stays set, since
    // the output node is still not counter_.
    void Parallel(int i) {
        t_.left_node[i] = t_.left_node[t_.branch_start[depth_]];
        t_.right_node[i] =
            merge_ ? t_.right_node[t_.branch_end[depth_]] : static_cast<uint8_t>(counter_);
        t_.branch_end[depth_] = static_cast<uint16_t>(i);
    }

    // Moves the inner branch's input onto the outer branch's output. With LD 1-2, LD 3-4, the join
    // turns the second contact into 2-4.
    void JoinSeries(int i) {
        const int from = t_.branch_start[depth_], to = t_.branch_end[depth_];
        const uint8_t s = t_.left_node[from];
        const uint8_t e = t_.right_node[t_.branch_end[depth_ - 1]];
        for (int j = from; j <= to; ++j) {
            if (t_.left_node[j] == s) t_.left_node[j] = e;
        }
        merge_ = true;
        --depth_;
        t_.branch_end[depth_] = static_cast<uint16_t>(to);
        t_.left_node[i] = t_.right_node[i] = 0;
    }

    void JoinParallel(int i) {
        const int from = t_.branch_start[depth_], to = t_.branch_end[depth_];
        // Copied before the loop, which overwrites the very entries they come from. Earlier joins
        // inside the range hold 0 and never match, as nodes start at 1.
        const uint8_t s = t_.left_node[from], e = t_.right_node[to];
        const uint8_t s0 = t_.left_node[t_.branch_start[depth_ - 1]];
        const uint8_t e0 = t_.right_node[t_.branch_end[depth_ - 1]];
        for (int j = from; j <= to; ++j) {
            if (t_.left_node[j] == s) t_.left_node[j] = s0;
            if (t_.right_node[j] == e) t_.right_node[j] = e0;
        }
        merge_ = true;
        t_.branch_end[depth_ - 1] = static_cast<uint16_t>(to);
        --depth_;
        t_.left_node[i] = t_.right_node[i] = 0;
    }

    void Compact() {
        t_.node_map.fill(0);
        for (int i = first_; i <= last_; ++i) {
            if (!IsContact(t_.op[i])) continue;
            t_.node_map[t_.left_node[i]] = 1;
            t_.node_map[t_.right_node[i]] = 1;
        }
        int used = 0;
        // The marks turn into new numbers in ascending order, so used nodes 1, 2, 4, 6 become 1,
        // 2, 3, 4 and the rail stays 1.
        for (int k = 1; k <= counter_ + 1 && k <= kMaxNodes + 1; ++k) {
            if (t_.node_map[k]) t_.node_map[k] = static_cast<uint8_t>(++used);
        }
        std::array<uint8_t, kMaxNodes + 2> arriving{}, leaving{};
        for (int i = first_; i <= last_; ++i) {
            if (!IsContact(t_.op[i])) continue;
            t_.left_node[i] = t_.node_map[t_.left_node[i]];
            t_.right_node[i] = t_.node_map[t_.right_node[i]];
            ++leaving[t_.left_node[i]];
            ++arriving[t_.right_node[i]];
        }
        t_.simple_node.fill(0);
        for (int k = 1; k <= used; ++k) {
            // Two contacts arriving or two leaving make a node a branching point; an end node with
            // a single contact still counts as simple.
            t_.simple_node[k] = arriving[k] < 2 && leaving[k] < 2;
        }
        t_.node_count = used;
    }

    BlockTables& t_;
    const int first_, last_;
    int depth_ = 0;
    int counter_ = 0;
    bool merge_ = false;
};

}  // namespace

StepResult AnalyseNodes(BlockTables& t, int first, int last) {
    return NodePass(t, first, last).Run();
}

}  // namespace creator
