// Reduction of a block's contact network: parallel and series pairs of terms are combined
// into expressions until one term is left; it must reach from the start cell to the output.
#include <array>
#include <bit>
#include <cstdint>

#include "compiler/compile_messages.h"
#include "compiler/network_analysis.h"
#include "plc/instruction_set.h"

namespace compiler {

namespace {

// A set of element numbers 1..127.
class ElementSet {
public:
    void Add(int n) { words_[n >> 6] |= Bit(n); }
    void Remove(int n) { words_[n >> 6] &= ~Bit(n); }
    // Takes every member of other, which is left empty.
    void TakeAll(ElementSet& other) {
        words_[0] |= other.words_[0];
        words_[1] |= other.words_[1];
        other.words_ = {};
    }
    int Count() const { return std::popcount(words_[0]) + std::popcount(words_[1]); }
    // The smallest member from `from` on, 0 when there is none.
    int First(int from = 1) const {
        for (int w = from >> 6; w < 2; ++w) {
            uint64_t bits = words_[w];
            if (w == from >> 6) bits &= ~uint64_t{0} << (from & 63);
            if (bits != 0) return 64 * w + std::countr_zero(bits);
        }
        return 0;
    }

private:
    static uint64_t Bit(int n) { return uint64_t{1} << (n & 63); }
    std::array<uint64_t, 2> words_{};
};

// The passes combine the same pairs in the same order as a scan of every pair would (the
// expressions and so the code depend on it), but find them through the nodes: the live terms
// by the node on their left, and how many live terms end at each node on their right.
class Reducer {
public:
    explicit Reducer(BlockNetwork& b) : b_(b), m_(b.element_count - 1) {}

    void Run() {
        b_.expression_count = 0;
        for (int n = 1; n <= m_; ++n) {
            b_.terms[n] = b_.elements[n].code;
            if (Live(n)) {
                by_left_[L(n)].Add(n);
                ++right_count_[R(n)];
            }
        }
        bool combined;
        do {
            combined = ParallelPass();
            combined = SeriesPass() || combined;
        } while (combined);
    }

private:
    bool Live(int n) const { return b_.terms[n] != 0; }
    uint8_t& L(int n) { return b_.elements[n].left; }
    uint8_t& R(int n) { return b_.elements[n].right; }

    // Terms between the same two nodes: the first of them takes the others in turn.
    bool ParallelPass() {
        bool any = false;
        for (int a = 1; a <= m_; ++a) {
            if (!Live(a)) continue;
            const ElementSet& same_left = by_left_[L(a)];
            for (int b = same_left.First(); b != 0; b = same_left.First(b + 1)) {
                if (b != a && R(b) == R(a)) {
                    Combine(plc::OpOr, a, b);
                    any = true;
                }
            }
        }
        return any;
    }

    bool SeriesPass() {
        bool any = false;
        for (int a = 1; a <= m_; ++a) {
            for (int b = SeriesPartner(a, 1); b != 0; b = SeriesPartner(a, b + 1)) {
                Combine(plc::OpAnd, a, b);
                SetRight(a, R(b));
                Rename(b, a);
                any = true;
            }
        }
        return any;
    }

    // The first term from `from` on that a takes in series: its left side meets a's right side
    // (at a node, or the two touch directly) and nothing else is attached to that joint from
    // a's side or from its own. 0 when there is none. A term never joins itself: one whose
    // ends share a node is shorted, not a series pair.
    int SeriesPartner(int a, int from) {
        if (!Live(a) || right_count_[R(a)] != 1) return 0;
        int found = 0;
        // At a node: the one live term whose left side is that node.
        const ElementSet& at_joint = by_left_[R(a)];
        if (at_joint.Count() == 1 && at_joint.First() >= from && at_joint.First() != a) {
            found = at_joint.First();
        }
        // Touching: a's right side is the element b itself, and b's left side is a.
        const int b = R(a);
        if (b != a && b >= from && b <= m_ && (found == 0 || b < found) && Live(b) && L(b) == a &&
            by_left_[a].Count() == 1) {
            found = b;
        }
        return found;
    }

    void SetRight(int n, uint8_t right) {
        --right_count_[R(n)];
        R(n) = right;
        ++right_count_[right];
    }

    void Rename(int from, int to) {
        if (from == to) return;
        for (int n = 1; n <= b_.element_count; ++n) {
            if (L(n) == from) L(n) = static_cast<uint8_t>(to);
            if (R(n) == from) R(n) = static_cast<uint8_t>(to);
        }
        by_left_[to].TakeAll(by_left_[from]);
        right_count_[to] += right_count_[from];
        right_count_[from] = 0;
    }

    uint16_t Operand(int n) const {
        return b_.terms[n] < kExpressionBase ? static_cast<uint16_t>(n) : b_.terms[n];
    }

    void Combine(uint8_t op, int a, int b) {
        const int k = ++b_.expression_count;
        b_.expressions[k] = Expression{op, Operand(a), Operand(b)};
        b_.terms[a] = static_cast<uint16_t>(kExpressionBase + k);
        b_.terms[b] = 0;
        by_left_[L(b)].Remove(b);
        --right_count_[R(b)];
    }

    BlockNetwork& b_;
    const int m_;
    std::array<ElementSet, 256> by_left_{};   // live terms by their left node
    std::array<uint8_t, 256> right_count_{};  // live terms by their right node
};

}  // namespace

std::optional<std::string> ReduceNetwork(const diagram::LadderGrid& grid,
                                         std::string_view conn_error, BlockNetwork& b) {
    Reducer(b).Run();
    const int m = b.element_count - 1;
    int live = 0, r = 0;
    for (int n = 1; n <= m; ++n) {
        if (b.terms[n] == 0) continue;
        // A kept term is named after the element it began as.
        if (b.elements[n].left == b.elements[n].right) return ShortedMessage(grid, b, n);
        ++live;
        r = n;
    }
    if (live == 0) return msg::Internal(2);
    if (live > 1) return std::string(conn_error);

    const Element& term = b.elements[r];
    const uint16_t start = b.nodes[1][kWindowHalf];
    const bool starts_at_start =
        start < kFirstWireId ? start == r : term.left == static_cast<uint8_t>(start);
    const uint8_t out_left = b.output().left;
    const bool ends_at_output = out_left == term.right || out_left == r;
    if (!starts_at_start || !ends_at_output) return std::string(conn_error);
    b.root = b.terms[r] < kExpressionBase ? static_cast<uint16_t>(r) : b.terms[r];
    return std::nullopt;
}

}  // namespace compiler
