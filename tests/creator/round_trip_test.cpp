// Code the compiler wrote for random diagrams, turned back into diagrams by the creator and
// compiled again: the compiler is the reference. The programs must behave alike scan after
// scan, have the same blocks up to the order of OR operands, come back byte for byte where
// no OR is involved, and the creator's listing must be the compiler's.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <random>

#include "compiler/code_file.h"
#include "compiler/compile_diagram.h"
#include "creator_fixture.h"
#include "diagram/diagram_file.h"
#include "plc/relay_address.h"
#include "plc/scan_engine.h"
#include "plc/sim_state.h"
#include "support/random_diagrams.h"

namespace creator_test {
namespace {

using namespace compiler;
using namespace plc;
using namespace diagram;
using plc_test::Box;

constexpr int kOutputBase = 01000;  // the coils' relays, apart from every contact's

// ---- Random programs drawn as rungs, one under the other. ----

enum class RungKind { Coil, CoilNot, Timer, Latch, Counter };

Box RandomNetwork(std::mt19937& rng) {
    switch (rng() % 5) {
        case 0:
            return plc_test::Tree(rng, 3);  // a single contact
        case 1:
        case 2:
            return plc_test::Series(rng, 1);
        default:
            return plc_test::Parallel(rng, 1);
    }
}

class ProgramDrawer {
public:
    ProgramDrawer(diagram::Diagram& d, std::mt19937& rng, bool with_or)
        : d_(d), rng_(rng), or_(with_or) {}

    // Draws rungs until `rows` rows are used or `rungs` rungs are drawn.
    void Draw(int rows, int rungs) {
        for (int k = 0; k < rungs; ++k) {
            if (!Rung(k, rows)) break;
        }
        plc_test::MarkRails(d_);
    }

private:
    Box Network() {
        if (or_) {
            for (;;) {
                Box b = RandomNetwork(rng_);
                if (b.w <= 11 && b.h <= 4) return b;
            }
        }
        Box b;
        b.Resize(1 + rng_() % 6, 1);
        for (auto& c : b.cells[0]) c = 0;
        return b;
    }

    bool Rung(int k, int rows) {
        const auto kind = static_cast<RungKind>(rng_() % 5);
        const std::string unit = OctalPair(k);
        if (kind == RungKind::Latch || kind == RungKind::Counter) {
            const Box set = Network(), reset = Network();
            const int main = top_ + set.h - 1;
            if (main + 1 + reset.h > rows) return false;
            plc_test::DrawBox(d_, plc_test::Flipped(set), rng_, main, true);
            plc_test::DrawBox(d_, reset, rng_, main + 1, false);
            const bool latch = kind == RungKind::Latch;
            d_.grid.cell(12, main) = latch ? diagram::CodeLatch : diagram::CodeCounter;
            d_.grid.cell(12, main + 1) =
                latch ? diagram::CodeLatchReset : diagram::CodeCounterReset;
            diagram::SetOperand(d_.grid, 12, main, (latch ? "hr" : "ct") + unit);
            if (!latch) diagram::SetText(d_.grid, 12, main, FourDigits(1 + rng_() % 9999) + "  ");
            top_ = main + 1 + reset.h;
            return true;
        }
        const Box net = Network();
        if (top_ + net.h > rows) return false;
        plc_test::DrawBox(d_, net, rng_, top_, false);
        d_.grid.cell(12, top_) =
            kind == RungKind::CoilNot ? diagram::CodeCoilNot : diagram::CodeCoil;
        if (kind == RungKind::Timer) {
            diagram::SetOperand(d_.grid, 12, top_, "tm" + unit);
            diagram::SetText(d_.grid, 12, top_, " " + FourDigits(1 + rng_() % 9999) + " ");
        } else {
            diagram::SetOperand(d_.grid, 12, top_, IndexToRelayText(kOutputBase + k));
        }
        top_ += net.h;
        return true;
    }

    diagram::Diagram& d_;
    std::mt19937& rng_;
    const bool or_;
    int top_ = 0;
};

// ---- Programs compared. ----

std::vector<Instruction> Decode(const std::vector<uint8_t>& bytes) {
    std::vector<Instruction> out;
    creator::DecodeCodeFile(bytes, out);
    return out;
}

// Each block as its output and the canonical text of its input networks: ANDs in their
// order, the operands of an OR sorted.
std::vector<std::string> CanonicalBlocks(const std::vector<Instruction>& program) {
    struct Expr {
        char op;  // 'L' leaf, '&', '|'
        std::string leaf;
        std::vector<Expr> parts;
    };
    const std::function<std::string(const Expr&)> text = [&](const Expr& e) -> std::string {
        if (e.op == 'L') return e.leaf;
        std::vector<std::string> parts;
        for (const Expr& p : e.parts) parts.push_back(text(p));
        if (e.op == '|') std::sort(parts.begin(), parts.end());
        std::string s(1, e.op);
        s += '(';
        for (const std::string& p : parts) s += p + ',';
        return s + ')';
    };
    const auto join = [](char op, Expr a, Expr b) {
        Expr e{op, "", {}};
        for (Expr* x : {&a, &b}) {
            if (x->op == op) {
                for (Expr& p : x->parts) e.parts.push_back(std::move(p));
            } else {
                e.parts.push_back(std::move(*x));
            }
        }
        return e;
    };
    std::vector<std::string> blocks;
    std::vector<Expr> stack;
    Expr cur{'L', "?", {}};
    for (const Instruction& ins : program) {
        const InstrKindInfo& info = InfoOf(ins.opcode);
        const Expr leaf{
            'L', (info.negated ? "!" : "") + IndexToRelayText(IndexOfOperand(ins.operand)), {}};
        const auto pop = [&] {
            Expr e = stack.empty() ? Expr{'L', "?", {}} : std::move(stack.back());
            if (!stack.empty()) stack.pop_back();
            return e;
        };
        switch (info.kind) {
            case InstrKind::Ld:
            case InstrKind::LdNot:
                stack.push_back(cur);
                cur = leaf;
                break;
            case InstrKind::And:
            case InstrKind::AndNot:
                cur = join('&', cur, leaf);
                break;
            case InstrKind::Or:
            case InstrKind::OrNot:
                cur = join('|', cur, leaf);
                break;
            case InstrKind::AndLd:
                cur = join('&', pop(), cur);
                break;
            case InstrKind::OrLd:
                cur = join('|', pop(), cur);
                break;
            case InstrKind::End:
                return blocks;
            default: {
                std::string b = MnemonicText(ins, IndexToRelayText(IndexOfOperand(ins.operand))) +
                                " <- " + text(cur);
                if (info.pops) b += " / " + text(pop());
                blocks.push_back(b);
                stack.clear();
            }
        }
    }
    return blocks;
}

// Both programs in the scan engine with the same random inputs: every bit, timer and counter
// after every scan.
void ExpectSameScans(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b,
                     std::mt19937& rng, const std::string& what) {
    auto sa = std::make_unique<plc::SimState>(), sb = std::make_unique<plc::SimState>();
    plc::LoadProgram(*sa, a);
    plc::LoadProgram(*sb, b);
    for (int scan = 0; scan < 60; ++scan) {
        for (int bit = 1; bit < 64; ++bit) sa->relay_image[bit] = sb->relay_image[bit] = rng() % 2;
        plc::RunScan(*sa);
        plc::RunScan(*sb);
        ASSERT_EQ(sa->relay_image, sb->relay_image) << what << ", scan " << scan;
        ASSERT_EQ(sa->timer_values, sb->timer_values) << what << ", scan " << scan;
        ASSERT_EQ(sa->counter_values, sb->counter_values) << what << ", scan " << scan;
    }
}

struct Compiled {
    bool ok = false;
    std::string message;
    std::vector<uint8_t> code, listing;
};

Compiled Compile(diagram::Diagram& d, const std::string& name) {
    auto st = std::make_unique<CompilerState>();
    CompileResult r = CompileDiagram(d, CompileRequest{name, true, "veza"}, *st);
    CloseCompileFiles(*st, r);
    Compiled c;
    c.ok = r.ok();
    c.message = r.message;
    if (c.ok) {
        c.code = ReadBytes(name + ".cod");
        c.listing = ReadBytes(name + ".LST");
    }
    return c;
}

bool HasOr(const std::vector<Instruction>& program) {
    return std::any_of(program.begin(), program.end(), [](const Instruction& i) {
        const InstrKind k = KindOf(i.opcode);
        return k == InstrKind::Or || k == InstrKind::OrNot || k == InstrKind::OrLd;
    });
}

struct Tally {
    int checked = 0, refused_by_compiler = 0, blanked = 0;
};

enum class Blanks { Refused, Tolerated };

// One program: compiled, created back, every created diagram loaded and compiled, the
// pieces joined and compared with the original. Series-parallel networks within the matrix
// must all be drawn; wiring of any shape may need more columns than the layout has.
void RoundTrip(const std::vector<uint8_t>& code, const std::string& listing_name,
               const std::vector<uint8_t>* listing, int min_diagrams, std::mt19937& rng,
               Tally& tally, const std::string& what, Blanks blanks) {
    CreatorRun run;
    for (int n = 2; n <= 12; ++n) run.dialogs.names.push_back("PART" + std::to_string(n));
    run.dialogs.blank = {2, false};
    WriteBytes("RT.cod", code);
    const creator::CreateResult r = run.RunOnFile("RT");
    ASSERT_EQ(r.status, creator::status::kOk) << what;
    if (listing) {
        ASSERT_EQ(ReadBytes(listing_name + ".L$T"), *listing) << what;
    }
    ASSERT_GE(static_cast<int>(r.written.size()), min_diagrams) << what;
    // Every diagram loads and compiles, also around the blank rows of a complicated block.
    std::vector<uint8_t> back;
    for (const std::string& name : r.written) {
        auto d = std::make_unique<diagram::Diagram>();
        ASSERT_TRUE(LoadCreated(name, *d)) << what << ": " << name;
        if (diagram::FindLastUsedRow(*d)) continue;  // blank rows only: nothing to compile
        const Compiled c = Compile(*d, "BK");
        ASSERT_TRUE(c.ok) << what << ": " << name << " does not compile: " << c.message;
        back.insert(back.end(), c.code.begin(), c.code.end() - kRecordSize);  // without END
    }
    if (!run.dialogs.asked.empty()) {
        ASSERT_EQ(blanks, Blanks::Tolerated)
            << what << ": a block was left blank, instructions " << run.dialogs.asked[0].first
            << "-" << run.dialogs.asked[0].second;
        ++tally.blanked;
        return;
    }
    back.insert(back.end(), {OpEnd, 0, 0});
    const std::vector<Instruction> original = Decode(code), created = Decode(back);
    ASSERT_EQ(CanonicalBlocks(original), CanonicalBlocks(created)) << what;
    if (!HasOr(original)) {
        ASSERT_EQ(back, code) << what;
    }
    ExpectSameScans(code, back, rng, what);
    ++tally.checked;
}

class RoundTripProperty : public ::testing::Test {};

TEST_F(RoundTripProperty, CompiledDiagramsComeBackFromTheirCode) {
    std::mt19937 rng(160);
    Tally tally;
    for (int i = 0; i < 150; ++i) {
        plc_test::CurrentDirIn dir;
        auto d = std::make_unique<diagram::Diagram>();
        diagram::NewDiagram(*d);
        ProgramDrawer(*d, rng, i % 4 != 0).Draw(60, 1 + rng() % 12);
        const Compiled c = Compile(*d, "RT");
        if (!c.ok) {
            ++tally.refused_by_compiler;
            continue;
        }
        RoundTrip(c.code, "RT", &c.listing, 1, rng, tally, "case " + std::to_string(i),
                  Blanks::Refused);
        if (HasFailure()) return;
    }
    // The generator must give the creator real work, and the creator must draw most of it.
    EXPECT_GT(tally.checked, 100) << tally.blanked << " blanked, " << tally.refused_by_compiler
                                  << " refused";
}

// Wiring of every shape: whatever of it the compiler accepts comes back as well.
TEST_F(RoundTripProperty, RandomWiringComesBackFromItsCode) {
    std::mt19937 rng(16016);
    Tally tally;
    for (int i = 0; i < 800; ++i) {
        plc_test::CurrentDirIn dir;
        auto d = std::make_unique<diagram::Diagram>();
        diagram::NewDiagram(*d);
        plc_test::RandomWiring wiring(rng, 0);
        plc_test::PlaceCoil(*d, wiring.Draw(*d), rng() % 4 == 0);
        plc_test::MarkRails(*d);
        const Compiled c = Compile(*d, "RT");
        if (!c.ok) {
            ++tally.refused_by_compiler;
            continue;
        }
        RoundTrip(c.code, "RT", &c.listing, 1, rng, tally, "wiring " + std::to_string(i),
                  Blanks::Tolerated);
        if (HasFailure()) return;
    }
    EXPECT_GT(tally.checked, 300) << tally.blanked << " blanked, " << tally.refused_by_compiler
                                  << " refused";
}

TEST_F(RoundTripProperty, ProgramsOfManyDiagramsComeBackPieceByPiece) {
    std::mt19937 rng(1600);
    Tally tally;
    for (int i = 0; i < 4; ++i) {
        plc_test::CurrentDirIn dir;
        // Six compiled diagrams joined into one program of more than 400 rows.
        std::vector<uint8_t> code;
        for (int part = 0; part < 6; ++part) {
            auto d = std::make_unique<diagram::Diagram>();
            diagram::NewDiagram(*d);
            // Parallel branches in one part, series rungs filling the others.
            ProgramDrawer(*d, rng, part == 0).Draw(300, part == 0 ? 15 : 60);
            const Compiled c = Compile(*d, "P");
            ASSERT_TRUE(c.ok) << c.message;
            code.insert(code.end(), c.code.begin(), c.code.end() - kRecordSize);
        }
        code.insert(code.end(), {OpEnd, 0, 0});
        RoundTrip(code, "multipl#", nullptr, 2, rng, tally, "joined " + std::to_string(i),
                  Blanks::Refused);
        if (HasFailure()) return;
    }
    EXPECT_GE(tally.checked, 2) << tally.blanked << " blanked";
}

// Rungs that were once left blank: where a second path of one node closes a loop round a
// 2 x 2 square (alone, as the set input of a counter, as the reset input of a holding relay),
// and where a branch opened by LD joins the contacts before it in plain series.
TEST_F(RoundTripProperty, RungsOnceLeftBlankComeBackDrawn) {
    const std::vector<Instruction> square = {
        Bit(OpLd, "0001"), Bit(OpAnd, "0002"), Bit(OpAnd, "0003"), Bit(OpOr, "0004"),
        Bit(OpLd, "0005"), Bit(OpAnd, "0006"), {OpOrLd, 0}};
    const auto with = [&](std::vector<Instruction> before, std::vector<Instruction> after) {
        before.insert(before.end(), square.begin(), square.end());
        before.insert(before.end(), after.begin(), after.end());
        return before;
    };
    std::vector<std::vector<Instruction>> programs = {
        with({}, {Bit(OpOut, "0100")}),
        with({}, {Bit(OpLdNot, "0007"), {static_cast<uint8_t>(OpCnt + 2), 5}}),
        with({Bit(OpLd, "0007")}, {{OpHr, 4}}),
        {Bit(OpLd, "0001"),
         Bit(OpAnd, "0002"),
         Bit(OpAnd, "0003"),
         Bit(OpOrNot, "0004"),
         Bit(OpAndNot, "0005"),
         Bit(OpLdNot, "0006"),
         Bit(OpAnd, "0007"),
         {OpAndLd, 0},
         Bit(OpAnd, "0010"),
         Bit(OpOut, "0100")},
    };
    std::mt19937 rng(16);
    Tally tally;
    for (size_t k = 0; k < programs.size(); ++k) {
        plc_test::CurrentDirIn dir;
        programs[k].push_back({OpEnd, 0});
        RoundTrip(Records(programs[k]), "RT", nullptr, 1, rng, tally,
                  "program " + std::to_string(k), Blanks::Refused);
        if (HasFailure()) return;
    }
}

}  // namespace
}  // namespace creator_test
