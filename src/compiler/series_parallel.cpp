// Reduction of a block's contact network: parallel and series pairs of terms are combined
// into expressions until one term is left; it must reach from the start cell to the output.
#include "compiler/compile_messages.h"
#include "compiler/instruction_set.h"
#include "compiler/network_analysis.h"

namespace compiler {

namespace {

class Reducer {
public:
    explicit Reducer(BlockNetwork& b) : b_(b), m_(b.element_count - 1) {}

    void Run() {
        b_.expression_count = 0;
        for (int n = 1; n <= m_; ++n) b_.terms[n] = b_.elements[n].code;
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

    bool ParallelPass() {
        bool any = false;
        for (int a = 1; a <= m_; ++a) {
            for (int b = 1; b <= m_; ++b) {
                if (a != b && Live(a) && Live(b) && L(a) == L(b) && R(a) == R(b)) {
                    Combine(OpOr, a, b);
                    any = true;
                }
            }
        }
        return any;
    }

    bool SeriesPass() {
        bool any = false;
        for (int a = 1; a <= m_; ++a) {
            for (int b = 1; b <= m_; ++b) {
                if (!Live(a) || !Live(b) || !Joined(a, b) || !OnlyPair(a, b)) continue;
                Combine(OpAnd, a, b);
                R(a) = R(b);
                Rename(b, a);
                any = true;
            }
        }
        return any;
    }

    // a's right side meets b's left side, at a node or by touching directly. A term never
    // joins itself: one whose ends share a node is shorted, not a series pair.
    bool Joined(int a, int b) { return a != b && (R(a) == L(b) || (R(a) == b && L(b) == a)); }

    // Nothing else is attached to the joint from a's side or from b's side.
    bool OnlyPair(int a, int b) {
        for (int i = 1; i <= m_; ++i) {
            if (!Live(i)) continue;
            if (i != a && R(i) == R(a)) return false;
            if (i != b && L(i) == L(b)) return false;
        }
        return true;
    }

    void Rename(int from, int to) {
        for (int n = 1; n <= b_.element_count; ++n) {
            if (L(n) == from) L(n) = static_cast<uint8_t>(to);
            if (R(n) == from) R(n) = static_cast<uint8_t>(to);
        }
    }

    uint16_t Operand(int n) const {
        return b_.terms[n] < kExpressionBase ? static_cast<uint16_t>(n) : b_.terms[n];
    }

    void Combine(uint8_t op, int a, int b) {
        const int k = ++b_.expression_count;
        b_.expressions[k] = Expression{op, Operand(a), Operand(b)};
        b_.terms[a] = static_cast<uint16_t>(kExpressionBase + k);
        b_.terms[b] = 0;
    }

    BlockNetwork& b_;
    const int m_;
};

}  // namespace

std::optional<std::string> ReduceNetwork(const ladder::LadderGrid& grid,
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
