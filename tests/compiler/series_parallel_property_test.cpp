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
#include "plc/instruction_set.h"
#include "plc/relay_address.h"
#include "support/random_diagrams.h"

namespace compiler_test {
namespace {

using namespace compiler;
using namespace plc;
using namespace diagram;
using namespace plc_test;

// ---- A reference evaluator of instruction lists, one scan from the start to END. ----

using Bits = std::array<uint8_t, kBitCount>;

// Executes compiled code on the given bits, with one running result and a stack of saved ones.
// CheckAgainstCircuit compiles a drawing, runs the code here and compares the coil's bit with what
// Circuit::Powered says about the same setting. It returns void because FAIL needs that.
void RunProgram(const std::vector<uint8_t>& code, Bits& bits) {
    std::vector<uint8_t> stack;
    uint8_t result = 0;
    // The loop also ends at the last whole record, so code without an END cannot run past the
    // buffer.
    for (size_t at = 0; at + kRecordSize <= code.size(); at += kRecordSize) {
        const Instruction ins = DecodeRecord(&code[at]);
        const InstrKindInfo& info = InfoOf(ins.opcode);
        // Reads the operand's bit, inverted for the NOT forms, so each pair of cases below can
        // share one body. The at() call throws on an index outside the table.
        const auto bit = [&] {
            const uint8_t b = bits.at(IndexOfOperand(ins.operand));
            return static_cast<uint8_t>(info.negated ? !b : b);
        };
        // There must be a saved result here, so a block instruction has to come after the LD that
        // saved it.
        const auto pop = [&] {
            const uint8_t s = stack.back();
            stack.pop_back();
            return s;
        };
        switch (info.kind) {
            case InstrKind::Ld:
            case InstrKind::LdNot:
                // LD starts a new block and saves the result so far. With LD a, LD b, OR c, AND
                // LD, the second LD saves a, the result becomes b or c, and AND LD joins it with
                // a. The first LD saves the initial 0.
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
                // The result is left as it was, so several outputs can follow one condition.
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
    explicit Circuit(const diagram::LadderGrid& g) : g_(g) {
        // Columns 0 to 12 have two points in each row, and index 0 is the rail. The highest index
        // is therefore 2 * 13 * kRows, which needs the one extra place.
        parent_.resize(2 * 13 * diagram::kRows + 1);
        std::iota(parent_.begin(), parent_.end(), 0);
        for (int r = 0; r < diagram::kRows; ++r) {
            // A rung has power only where its start mark is met by a cell that links west.
            if (g.cell(0, r) == diagram::CodeRungStart &&
                (diagram::CellLinks[g.cell(1, r)] & diagram::LinkWest)) {
                Join(kRail, West(1, r));
            }
            for (int c = 1; c <= 12; ++c) {
                const uint8_t code = g.cell(c, r);
                const uint8_t f = diagram::CellLinks[code];
                // Both neighbours must link towards each other; a link from one side alone carries
                // nothing.
                if (c < 12 && (f & diagram::LinkEast) &&
                    (diagram::CellLinks[g.cell(c + 1, r)] & diagram::LinkWest)) {
                    Join(East(c, r), West(c + 1, r));
                }
                if (r + 1 < diagram::kRows && (f & diagram::LinkSouth) &&
                    (diagram::CellLinks[g.cell(c, r + 1)] & diagram::LinkNorth)) {
                    // Vertical links meet at the west point, so a branch joins the line before a
                    // contact in that cell and not after it.
                    Join(West(c, r), West(c, r + 1));
                }
                if (code == diagram::CodeContactNO || code == diagram::CodeContactNC) {
                    // The two sides of a contact are not joined here, because that depends on the
                    // setting. Powered does it for each one.
                    contacts_.push_back({West(c, r), East(c, r), code == diagram::CodeContactNC,
                                         RelayTextToIndex(Field(g.operand(c, r)))});
                }
                // Without an output in column 12, output_ would stay 0, which is the rail's own
                // point, so the drawing needs its coil before a Circuit is made.
                if (c == 12 && f == diagram::LinksOutput) output_ = West(c, r);
            }
        }
        // From here on only the components matter: one small union-find per setting.
        rail_ = Find(kRail);
        output_ = Find(output_);
        // No Join comes after this, so the roots stored here stay valid for every call of Powered.
        for (Contact& k : contacts_) k.a = Find(k.a), k.b = Find(k.b);
    }

    // Tells whether the rail and the output fall into one component once the closed contacts are
    // joined. It starts afresh on each call, so settings can be tried in any order.
    bool Powered(const Bits& bits) {
        std::vector<std::pair<int, int>> joins;
        small_.clear();
        for (const Contact& k : contacts_) {
            // A normally open contact has closed_when_off false and conducts when its bit is 1; a
            // normally closed one has it true and conducts when its bit is 0.
            if (bits[k.bit] != k.closed_when_off) {
                small_[k.a] = k.a;
                small_[k.b] = k.b;
                joins.emplace_back(k.a, k.b);
            }
        }
        // The rail and the output may touch no closed contact, yet they need entries: a missing
        // key would read as 0, the rail's index. All entries must be in place before the first
        // join, since setting one later would undo a join.
        small_[rail_] = rail_;
        small_[output_] = output_;
        for (auto [a, b] : joins) small_[SmallFind(a)] = SmallFind(b);
        return SmallFind(rail_) == SmallFind(output_);
    }

    std::vector<int> Variables() const {
        std::vector<int> v;
        for (const Contact& k : contacts_) v.push_back(k.bit);
        // Sorting comes first because unique drops only neighbouring duplicates: 5, 3, 5 becomes
        // 3, 5. Contacts on one relay thus count as one variable and switch together.
        std::sort(v.begin(), v.end());
        v.erase(std::unique(v.begin(), v.end()), v.end());
        return v;
    }

private:
    struct Contact {
        // These are points of the grid at first and the roots of their components once the
        // constructor has ended.
        int a, b;
        bool closed_when_off;
        int bit;
    };
    // The view borrows four characters from the grid, which have no terminator of their own to
    // rely on.
    static std::string_view Field(const uint8_t* f) {
        return {reinterpret_cast<const char*>(f), 4};
    }
    // A wire or an output is one point; a contact has two, joined while it is closed.
    int West(int c, int r) const { return 1 + 2 * (c * diagram::kRows + r); }
    int East(int c, int r) const {
        const uint8_t code = g_.cell(c, r);
        const bool contact = code == diagram::CodeContactNO || code == diagram::CodeContactNC;
        return contact ? West(c, r) + 1 : West(c, r);
    }
    // Each search also points the nodes it passed straight at the root, which keeps later searches
    // short.
    int Find(int x) { return parent_[x] == x ? x : parent_[x] = Find(parent_[x]); }
    void Join(int a, int b) { parent_[Find(a)] = Find(b); }
    int SmallFind(int x) { return small_[x] == x ? x : small_[x] = SmallFind(small_[x]); }

    static constexpr int kRail = 0;
    const diagram::LadderGrid& g_;
    std::vector<Contact> contacts_;
    int output_ = 0, rail_ = 0;
    std::vector<int> parent_;
    std::map<int, int> small_;
};

// ---- Compiling and comparing. ----

// The rows in use, for a failure message: codes ('.' blank) and the operands of contacts.
std::string Drawing(const diagram::LadderGrid& g) {
    std::string out;
    for (int r = 0; r < diagram::kRows; ++r) {
        std::string line;
        bool used = false;
        for (int c = 0; c <= 12; ++c) {
            const uint8_t code = g.cell(c, r);
            // Column 0 does not make a row count as used, so a row with nothing but a mark there
            // is left out.
            used = used || (c > 0 && code != diagram::CodeBlank);
            line += code == diagram::CodeBlank ? '.' : static_cast<char>(code);
            if (code == diagram::CodeContactNO || code == diagram::CodeContactNC) {
                line += ':' + std::string(reinterpret_cast<const char*>(g.operand(c, r)), 4);
            }
            line += ' ';
        }
        if (used) out += std::to_string(r) + ": " + line + "\n";
    }
    return out;
}

// A refusal has compiled false and the compiler's message. A compiled drawing has an empty message
// if its code was right for every setting, and "wrong" if not.
struct Verdict {
    bool compiled = false;
    std::string message;
};

Verdict CheckAgainstCircuit(diagram::Diagram& d, CompilerState& st, bool coil_negated) {
    CompileResult result = CompileDiagram(d, CompileRequest{"PROP", false, kConnError}, st);
    // The files are closed before PROP.cod is read back, so that the read finds all of the code.
    CloseCompileFiles(st, result);
    if (!result.ok()) return {false, result.message};
    const std::vector<uint8_t> code = ReadFileBytes("PROP.cod");
    Circuit circuit(d.grid);
    const std::vector<int> vars = circuit.Variables();
    // Every combination is tried, so three relays give 8 settings. The shift needs fewer than 32
    // relays.
    for (uint32_t setting = 0; setting < (1u << vars.size()); ++setting) {
        Bits bits{};
        // Bit i of the setting goes to relay i of the list: setting 5, binary 101, switches on the
        // first and the third.
        for (size_t i = 0; i < vars.size(); ++i) bits[vars[i]] = (setting >> i) & 1;
        // The circuit is asked first because RunProgram writes the coil into the same bits.
        const bool powered = circuit.Powered(bits);
        RunProgram(code, bits);
        // A negated coil must be on exactly when no power arrives; the inner comparison turns the
        // expectation round.
        if (bits[kCoilBit] != (powered != coil_negated)) {
            ADD_FAILURE() << "setting " << setting << ": coil " << int(bits[kCoilBit])
                          << ", circuit " << powered << "\n"
                          << Drawing(d.grid);
            return {true, "wrong"};
        }
    }
    return {true, ""};
}

class SeriesParallelProperty : public ::testing::Test {
protected:
    std::unique_ptr<diagram::Diagram> d_ = std::make_unique<diagram::Diagram>();
    // One state serves all the compiles of a test, so anything left over from one drawing would
    // meet the next.
    std::unique_ptr<CompilerState> st_ = std::make_unique<CompilerState>();
    TempFolder folder_;
};

TEST_F(SeriesParallelProperty, SeriesParallelDrawingsCompileToTheirCircuit) {
    // The fixed seed gives the same drawings on each run, so a failure can be repeated.
    std::mt19937 rng(20240611);
    int checked = 0;
    while (checked < 400) {
        diagram::NewDiagram(*d_);
        const int top = rng() % 12;
        // A drawing that could not be made is not counted, so 400 is the number of drawings really
        // compiled.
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
        diagram::NewDiagram(*d_);
        RandomWiring wiring(rng, rng() % 5);
        const bool negated = rng() % 4 == 0;
        PlaceCoil(*d_, wiring.Draw(*d_), negated);
        MarkRails(*d_);
        const Verdict v = CheckAgainstCircuit(*d_, *st_, negated);
        // A refusal is a fair answer here; only code that disagrees with its circuit fails the
        // test.
        ASSERT_NE(v.message, "wrong") << "case " << i;
        if (v.compiled) {
            ++compiled;
        } else {
            ++refusals[v.message.substr(0, 14)];  // one entry for all shorted elements
        }
    }
    // The generator must give the compiler real work on both sides.
    EXPECT_GT(compiled, 300);
    // At least four kinds of refusal must turn up, so the drawings cannot all fail for one reason.
    EXPECT_GT(refusals.size(), 3u);
}

}  // namespace
}  // namespace compiler_test
