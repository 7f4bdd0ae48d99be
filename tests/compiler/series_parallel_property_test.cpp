// Random networks on the grid: whenever the compiler accepts one, its code must switch the
// coil exactly when power can flow from the rail to the coil through the closed contacts,
// for every setting of the contacts. Series-parallel networks drawn the usual way must be
// accepted; anything else may be refused but never compiled wrongly.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <numeric>
#include <random>

#include "compile_fixture.h"
#include "compiler/code_file.h"
#include "compiler/instruction_set.h"
#include "compiler/merge_programs.h"
#include "compiler/relay_address.h"
#include "sim/scan_engine.h"

namespace compiler_test {
namespace {

using namespace compiler;
using namespace ladder;

constexpr int kCoilBit = 0100;  // relay 0100

// ---- A reference evaluator of instruction lists, one scan from the start to END. ----

using Bits = std::array<uint8_t, kBitCount>;

void RunProgram(const std::vector<uint8_t>& code, Bits& bits) {
    std::vector<uint8_t> stack;
    uint8_t result = 0;
    for (size_t at = 0; at + kRecordSize <= code.size(); at += kRecordSize) {
        const Instruction ins = DecodeRecord(&code[at]);
        const InstrKindInfo& info = InfoOf(ins.opcode);
        const auto bit = [&] {
            const uint8_t b = bits.at(IndexOfOperand(ins.operand));
            return static_cast<uint8_t>(info.negated ? !b : b);
        };
        const auto pop = [&] {
            const uint8_t s = stack.back();
            stack.pop_back();
            return s;
        };
        switch (info.kind) {
            case InstrKind::Ld:
            case InstrKind::LdNot:
                stack.push_back(result);
                result = bit();
                break;
            case InstrKind::And:
            case InstrKind::AndNot:
                result &= bit();
                break;
            case InstrKind::Or:
            case InstrKind::OrNot:
                result |= bit();
                break;
            case InstrKind::Out:
            case InstrKind::OutNot:
                bits.at(IndexOfOperand(ins.operand)) = info.negated ? !result : result;
                break;
            case InstrKind::AndLd:
                result &= pop();
                break;
            case InstrKind::OrLd:
                result |= pop();
                break;
            case InstrKind::End:
                return;
            default:
                FAIL() << "unexpected opcode " << int(ins.opcode);
        }
    }
}

// ---- The electrical reference: rail, wires and closed contacts, in any direction. ----

class Circuit {
public:
    explicit Circuit(const LadderGrid& g) : g_(g) {
        parent_.resize(2 * 13 * kRows + 1);
        std::iota(parent_.begin(), parent_.end(), 0);
        for (int r = 0; r < kRows; ++r) {
            if (g.cell(0, r) == CodeRungStart && (CellLinks[g.cell(1, r)] & LinkWest)) {
                Join(kRail, West(1, r));
            }
            for (int c = 1; c <= 12; ++c) {
                const uint8_t code = g.cell(c, r);
                const uint8_t f = CellLinks[code];
                if (c < 12 && (f & LinkEast) && (CellLinks[g.cell(c + 1, r)] & LinkWest)) {
                    Join(East(c, r), West(c + 1, r));
                }
                if (r + 1 < kRows && (f & LinkSouth) && (CellLinks[g.cell(c, r + 1)] & LinkNorth)) {
                    Join(West(c, r), West(c, r + 1));
                }
                if (code == CodeContactNO || code == CodeContactNC) {
                    contacts_.push_back({West(c, r), East(c, r), code == CodeContactNC,
                                         RelayTextToIndex(Field(g.operand(c, r)))});
                }
                if (c == 12 && f == LinksOutput) output_ = West(c, r);
            }
        }
        // From here on only the components matter: one small union-find per setting.
        rail_ = Find(kRail);
        output_ = Find(output_);
        for (Contact& k : contacts_) k.a = Find(k.a), k.b = Find(k.b);
    }

    bool Powered(const Bits& bits) {
        std::vector<std::pair<int, int>> joins;
        small_.clear();
        for (const Contact& k : contacts_) {
            if (bits[k.bit] != k.closed_when_off) {
                small_[k.a] = k.a;
                small_[k.b] = k.b;
                joins.emplace_back(k.a, k.b);
            }
        }
        small_[rail_] = rail_;
        small_[output_] = output_;
        for (auto [a, b] : joins) small_[SmallFind(a)] = SmallFind(b);
        return SmallFind(rail_) == SmallFind(output_);
    }

    std::vector<int> Variables() const {
        std::vector<int> v;
        for (const Contact& k : contacts_) v.push_back(k.bit);
        std::sort(v.begin(), v.end());
        v.erase(std::unique(v.begin(), v.end()), v.end());
        return v;
    }

private:
    struct Contact {
        int a, b;
        bool closed_when_off;
        int bit;
    };
    static std::string_view Field(const uint8_t* f) {
        return {reinterpret_cast<const char*>(f), 4};
    }
    // A wire or an output is one point; a contact has two, joined while it is closed.
    int West(int c, int r) const { return 1 + 2 * (c * kRows + r); }
    int East(int c, int r) const {
        const uint8_t code = g_.cell(c, r);
        const bool contact = code == CodeContactNO || code == CodeContactNC;
        return contact ? West(c, r) + 1 : West(c, r);
    }
    int Find(int x) { return parent_[x] == x ? x : parent_[x] = Find(parent_[x]); }
    void Join(int a, int b) { parent_[Find(a)] = Find(b); }
    int SmallFind(int x) { return small_[x] == x ? x : small_[x] = SmallFind(small_[x]); }

    static constexpr int kRail = 0;
    const LadderGrid& g_;
    std::vector<Contact> contacts_;
    int output_ = 0, rail_ = 0;
    std::vector<int> parent_;
    std::map<int, int> small_;
};

// ---- Compiling and comparing. ----

// The rows in use, for a failure message: codes ('.' blank) and the operands of contacts.
std::string Drawing(const LadderGrid& g) {
    std::string out;
    for (int r = 0; r < kRows; ++r) {
        std::string line;
        bool used = false;
        for (int c = 0; c <= 12; ++c) {
            const uint8_t code = g.cell(c, r);
            used = used || (c > 0 && code != CodeBlank);
            line += code == CodeBlank ? '.' : static_cast<char>(code);
            if (code == CodeContactNO || code == CodeContactNC) {
                line += ':' + std::string(reinterpret_cast<const char*>(g.operand(c, r)), 4);
            }
            line += ' ';
        }
        if (used) out += std::to_string(r) + ": " + line + "\n";
    }
    return out;
}

struct Verdict {
    bool compiled = false;
    std::string message;
};

Verdict CheckAgainstCircuit(Diagram& d, CompilerState& st, bool coil_negated) {
    std::vector<uint8_t> buffer(512);
    CompileResult result = CompileDiagram(d, CompileRequest{"PROP", false, kConnError, buffer}, st);
    CloseCompileFiles(st, result);
    if (!result.ok()) return {false, result.message};
    const std::vector<uint8_t> code = ReadFileBytes("PROP.cod");
    Circuit circuit(d.grid);
    const std::vector<int> vars = circuit.Variables();
    for (uint32_t setting = 0; setting < (1u << vars.size()); ++setting) {
        Bits bits{};
        for (size_t i = 0; i < vars.size(); ++i) bits[vars[i]] = (setting >> i) & 1;
        const bool powered = circuit.Powered(bits);
        RunProgram(code, bits);
        if (bits[kCoilBit] != (powered != coil_negated)) {
            ADD_FAILURE() << "setting " << setting << ": coil " << int(bits[kCoilBit])
                          << ", circuit " << powered << "\n"
                          << Drawing(d.grid);
            return {true, "wrong"};
        }
    }
    return {true, ""};
}

// The contacts' bits: at most ten different ones (so every setting can be tried), from all
// four ranges, some named by more than one contact.
class Operands {
public:
    explicit Operands(std::mt19937& rng) : rng_(rng) {}
    std::string Next() {
        if (used_.size() >= 10 || (!used_.empty() && rng_() % 8 == 0)) {
            return IndexToRelayText(used_[rng_() % used_.size()]);
        }
        static constexpr int kBases[] = {1, kHoldingRelayBase, kTimerBitBase, kCounterBitBase};
        int bit;
        do {
            const int range = rng_() % 6;
            bit = range < 3 ? 1 + rng_() % 63 : kBases[range - 2] + rng_() % 64;
        } while (std::find(used_.begin(), used_.end(), bit) != used_.end() || bit == kCoilBit);
        used_.push_back(bit);
        return IndexToRelayText(bit);
    }

private:
    std::mt19937& rng_;
    std::vector<int> used_;
};

void PlaceContact(LadderGrid& g, int c, int r, std::mt19937& rng, Operands& operands) {
    g.cell(c, r) = rng() % 3 == 0 ? CodeContactNC : CodeContactNO;
    SetOperand(g, c, r, operands.Next());
}

// ---- Series-parallel trees laid out as the editor's user draws them. ----

struct Box {
    int w = 0, h = 0;
    std::vector<std::vector<uint8_t>> cells;  // [row][column]; 0 for a contact to place
    void Resize(int width, int height) {
        w = width;
        h = height;
        cells.assign(h, std::vector<uint8_t>(w, CodeBlank));
    }
    void Put(const Box& b, int col, int row) {
        for (int r = 0; r < b.h; ++r)
            for (int c = 0; c < b.w; ++c) cells[row + r][col + c] = b.cells[r][c];
    }
};

Box Tree(std::mt19937& rng, int depth);

Box Series(std::mt19937& rng, int depth) {
    std::vector<Box> parts;
    const int n = 2 + rng() % 2;
    for (int i = 0; i < n; ++i) parts.push_back(Tree(rng, depth + 1));
    Box box;
    int w = 0, h = 0;
    for (const Box& p : parts) w += p.w, h = std::max(h, p.h);
    const bool spacer = rng() % 4 == 0;  // a plain wire between two parts
    box.Resize(w + (spacer ? 1 : 0), h);
    int col = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        box.Put(parts[i], col, 0);
        col += parts[i].w;
        if (spacer && i == 0) box.cells[0][col++] = CodeHLine;
    }
    return box;
}

Box Parallel(std::mt19937& rng, int depth) {
    std::vector<Box> parts;
    const int n = 2 + rng() % 2;
    for (int i = 0; i < n; ++i) parts.push_back(Tree(rng, depth + 1));
    int inner = 0, h = 0;
    for (const Box& p : parts) inner = std::max(inner, p.w), h += p.h;
    Box box;
    box.Resize(inner + 2, h);
    int row = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        const bool first = i == 0, last = i + 1 == parts.size();
        box.cells[row][0] = first ? CodeTeeDown : last ? CodeCornerUpRight : CodeTeeRight;
        box.cells[row][inner + 1] = first ? CodeTeeDown : last ? CodeCornerUpLeft : CodeTeeLeft;
        box.Put(parts[i], 1, row);
        for (int c = 1 + parts[i].w; c <= inner; ++c) box.cells[row][c] = CodeHLine;
        if (!last) {
            for (int r = row + 1; r < row + parts[i].h; ++r) {
                box.cells[r][0] = CodeVLine;
                box.cells[r][inner + 1] = CodeVLine;
            }
        }
        row += parts[i].h;
    }
    return box;
}

Box Tree(std::mt19937& rng, int depth) {
    const int pick = depth >= 3 ? 0 : rng() % (depth == 0 ? 2 : 3);
    if (pick == 1) return Series(rng, depth);
    if (pick == 2) return Parallel(rng, depth);
    Box leaf;
    leaf.Resize(1, 1);
    leaf.cells[0][0] = 0;
    return leaf;
}

bool DrawTree(Diagram& d, std::mt19937& rng, int top) {
    const Box box = rng() % 2 ? Parallel(rng, 1) : Series(rng, 1);
    if (box.w > 11 || box.h > 9) return false;
    LadderGrid& g = d.grid;
    Operands operands(rng);
    for (int r = 0; r < box.h; ++r) {
        for (int c = 0; c < box.w; ++c) {
            if (box.cells[r][c] == 0) {
                PlaceContact(g, c + 1, top + r, rng, operands);
            } else {
                g.cell(c + 1, top + r) = box.cells[r][c];
            }
        }
    }
    for (int c = box.w + 1; c <= 11; ++c) g.cell(c, top) = CodeHLine;
    return true;
}

void PlaceCoil(Diagram& d, int row, bool negated) {
    d.grid.cell(12, row) = negated ? CodeCoilNot : CodeCoil;
    SetOperand(d.grid, 12, row, IndexToRelayText(kCoilBit));
}

void MarkRails(Diagram& d) {
    for (int r = 0; r < kRows; ++r) ApplyRailMark(d.grid, r);
    d.edit.last_used_row = kRows - 1;
}

// ---- Random wiring: a path from the rail to the coil, wandering branches and loose links
// (second rail connections among them), dead ends pruned. ----

class RandomWiring {
public:
    static constexpr int kMaxRows = 9;
    RandomWiring(std::mt19937& rng, int top) : rng_(rng), top_(top), h_(1 + rng() % kMaxRows) {}

    // Returns the coil's row.
    int Draw(Diagram& d) {
        const int out_row = Path();
        const int branches = rng_() % 4;
        for (int i = 0; i < branches; ++i) Branch();
        const int extra = rng_() % 60;
        for (int i = 0; i < extra; ++i) ExtraLink();
        Prune();
        Place(d.grid);
        return top_ + out_row;
    }

private:
    // Links of cell (c, r) of the window, columns 0 (rail) .. 12.
    uint8_t& L(int c, int r) { return links_[r][c]; }
    void Link(int c, int r, int dc, int /*dr*/) {
        if (dc == 1) {
            L(c, r) |= LinkEast;
            L(c + 1, r) |= LinkWest;
        } else {
            L(c, r) |= LinkSouth;
            L(c, r + 1) |= LinkNorth;
        }
    }
    void Unlink(int c, int r, uint8_t link) {
        L(c, r) &= ~link;
        if (link == LinkEast) L(c + 1, r) &= ~LinkWest;
        if (link == LinkWest) L(c - 1, r) &= ~LinkEast;
        if (link == LinkSouth) L(c, r + 1) &= ~LinkNorth;
        if (link == LinkNorth) L(c, r - 1) &= ~LinkSouth;
    }

    int Path() {
        int r = rng_() % h_, c = 0;
        std::array<std::array<bool, 13>, kMaxRows> seen{};
        seen[r][0] = true;
        Link(0, r, 1, 0);
        c = 1;
        seen[r][1] = true;
        while (c < 12) {
            const int way = rng_() % 4;
            const int nr = way == 0 ? r - 1 : way == 1 ? r + 1 : r;
            if (c < 11 && nr != r && nr >= 0 && nr < h_ && !seen[nr][c]) {
                Link(c, std::min(r, nr), 0, 1);
                r = nr;
            } else {
                Link(c, r, 1, 0);
                ++c;
            }
            seen[r][c] = true;
        }
        return r;
    }

    // A wandering wire from a cell of the network to another, in any direction: parallel
    // branches of every shape, also ones that run backwards or hide behind other wires.
    void Branch() {
        std::vector<std::pair<int, int>> cells;
        for (int r = 0; r < h_; ++r)
            for (int c = 1; c <= 11; ++c)
                if (L(c, r)) cells.emplace_back(c, r);
        auto [c, r] = cells[rng_() % cells.size()];
        std::array<std::array<bool, 13>, kMaxRows> seen{};
        seen[r][c] = true;
        std::vector<std::array<int, 4>> steps;  // c, r, dc, dr
        for (int length = 0; length < 16; ++length) {
            static constexpr int kDc[] = {1, -1, 0, 0}, kDr[] = {0, 0, 1, -1};
            const int way = rng_() % 4;
            const int nc = c + kDc[way], nr = r + kDr[way];
            if (nc < 1 || nc > 11 || nr < 0 || nr >= h_ || seen[nr][nc]) continue;
            steps.push_back({c, r, kDc[way], kDr[way]});
            seen[nr][nc] = true;
            const bool reached = L(nc, nr) != 0;
            c = nc;
            r = nr;
            if (!reached) continue;
            for (const auto& st : steps) {
                const int lc = st[2] < 0 ? st[0] - 1 : st[0], lr = st[3] < 0 ? st[1] - 1 : st[1];
                Link(lc, lr, st[2] != 0 ? 1 : 0, 0);
            }
            return;
        }
    }

    void ExtraLink() {
        const int r = rng_() % h_, c = rng_() % 11;  // c = 0: a second rail connection
        if (rng_() % 2 == 0 || r + 1 >= h_ || c == 0) {
            if (c == 0 && rng_() % 3) return;
            Link(c, r, 1, 0);
        } else {
            Link(c, r, 0, 1);
        }
    }

    // Cells with a single link have no code: take such links away until none is left.
    void Prune() {
        for (bool changed = true; changed;) {
            changed = false;
            for (int r = 0; r < h_; ++r) {
                for (int c = 1; c <= 11; ++c) {
                    const uint8_t f = L(c, r);
                    if (f == LinkEast || f == LinkWest || f == LinkNorth || f == LinkSouth) {
                        Unlink(c, r, f);
                        changed = true;
                    }
                }
                if (L(0, r) && !L(1, r)) L(0, r) = 0;
            }
        }
    }

    void Place(LadderGrid& g) {
        Operands operands(rng_);
        for (int r = 0; r < h_; ++r) {
            for (int c = 1; c <= 11; ++c) {
                const uint8_t f = L(c, r);
                if (f == 0) continue;
                if (f == LinksInLine && rng_() % 10 < 7) {
                    PlaceContact(g, c, top_ + r, rng_, operands);
                } else {
                    g.cell(c, top_ + r) = CodeOf(f);
                }
            }
        }
    }

    static uint8_t CodeOf(uint8_t f) {
        for (int code = 0; code < 256; ++code) {
            if (code != CodeContactNO && code != CodeContactNC && code != CodeRungStart &&
                CellLinks[code] == f) {
                return static_cast<uint8_t>(code);
            }
        }
        return CodeBlank;
    }

    std::mt19937& rng_;
    const int top_;
    const int h_;
    std::array<std::array<uint8_t, 13>, kMaxRows> links_{};
};

class SeriesParallelProperty : public ::testing::Test {
protected:
    std::unique_ptr<Diagram> d_ = std::make_unique<Diagram>();
    std::unique_ptr<CompilerState> st_ = std::make_unique<CompilerState>();
    TempFolder folder_;
};

TEST_F(SeriesParallelProperty, SeriesParallelDrawingsCompileToTheirCircuit) {
    std::mt19937 rng(20240611);
    int checked = 0;
    while (checked < 400) {
        NewDiagram(*d_);
        const int top = rng() % 12;
        if (!DrawTree(*d_, rng, top)) continue;
        const bool negated = rng() % 4 == 0;
        PlaceCoil(*d_, top, negated);
        MarkRails(*d_);
        const Verdict v = CheckAgainstCircuit(*d_, *st_, negated);
        ASSERT_TRUE(v.compiled) << "refused: " << v.message;
        ASSERT_EQ(v.message, "");
        ++checked;
    }
}

TEST_F(SeriesParallelProperty, RandomWiringIsCompiledRightOrRefused) {
    std::mt19937 rng(77);
    int compiled = 0;
    std::map<std::string, int> refusals;
    for (int i = 0; i < 3000; ++i) {
        NewDiagram(*d_);
        RandomWiring wiring(rng, rng() % 5);
        const bool negated = rng() % 4 == 0;
        PlaceCoil(*d_, wiring.Draw(*d_), negated);
        MarkRails(*d_);
        const Verdict v = CheckAgainstCircuit(*d_, *st_, negated);
        ASSERT_NE(v.message, "wrong") << "case " << i;
        if (v.compiled) {
            ++compiled;
        } else {
            ++refusals[v.message.substr(0, 14)];  // one entry for all shorted elements
        }
    }
    // The generator must give the compiler real work on both sides.
    EXPECT_GT(compiled, 300);
    EXPECT_GT(refusals.size(), 3u);
}

// ---- Merged programs: compiled diagrams joined into one program run in the scan engine
// exactly as the diagrams run one after the other within one scan. ----

// One to three rungs drawn by the generators above, each coil on a relay of the range the
// contacts read, so that a later diagram reads what an earlier one wrote. False when the
// compiler refused the drawing.
bool CompileRandomDiagram(Diagram& d, CompilerState& st, std::mt19937& rng,
                          const std::string& name) {
    NewDiagram(d);
    const int rungs = 1 + rng() % 3;
    for (int i = 0, top = 0; i < rungs; ++i, top += 10) {
        int coil_row = top;
        if (rng() % 3 == 0) {
            RandomWiring wiring(rng, top);
            coil_row = wiring.Draw(d);
        } else if (!DrawTree(d, rng, top)) {
            return false;
        }
        PlaceCoil(d, coil_row, rng() % 4 == 0);
        SetOperand(d.grid, 12, coil_row, IndexToRelayText(1 + rng() % 63));
    }
    MarkRails(d);
    std::vector<uint8_t> buffer(512);
    CompileResult result = CompileDiagram(d, CompileRequest{name, false, kConnError, buffer}, st);
    CloseCompileFiles(st, result);
    return result.ok();
}

TEST_F(SeriesParallelProperty, AMergedProgramRunsAsItsDiagramsOneAfterTheOtherInOneScan) {
    std::mt19937 rng(4242);
    auto merged = std::make_unique<sim::SimState>();
    auto parts = std::make_unique<sim::SimState>();
    std::vector<uint8_t> work(43206), text(65520);
    for (int trial = 0; trial < 150; ++trial) {
        SCOPED_TRACE(trial);
        std::vector<std::string> names;
        std::vector<std::vector<uint8_t>> codes;
        const int count = 2 + rng() % 11;
        while (static_cast<int>(names.size()) < count) {
            const std::string name = "P" + std::to_string(names.size());
            if (!CompileRandomDiagram(*d_, *st_, rng, name)) continue;
            names.push_back(name);
            codes.push_back(ReadFileBytes(name + ".cod"));
        }
        MergeRequest req{names, false, int64_t{1} << 40, work, text};
        const MergeResult result = MergePrograms(req);
        ASSERT_TRUE(result.ok()) << MergeMessage(result);
        const std::vector<uint8_t> program = ReadFileBytes(kMergedCodeName);

        sim::ClearSimState(*merged);
        for (auto& bit : merged->relay_image) bit = rng() % 2;
        *parts = *merged;
        sim::LoadProgram(*merged, program);
        for (int scan = 0; scan < 3; ++scan) {
            sim::RunScan(*merged);
            for (const std::vector<uint8_t>& code : codes) {
                sim::LoadProgram(*parts, code);
                sim::RunScan(*parts);
            }
            ASSERT_EQ(merged->relay_image, parts->relay_image) << "scan " << scan;
            ASSERT_EQ(merged->scan_result, parts->scan_result);
            // The inputs change between scans, alike for both.
            for (int i = 0; i < 8; ++i) {
                const int bit = 1 + rng() % 63;
                merged->relay_image[bit] = parts->relay_image[bit] = rng() % 2;
            }
        }
    }
}

}  // namespace
}  // namespace compiler_test
