/*
 * Writes a compiled program as Structured Text or as Instruction List, with declarations, rung
 * comments and configuration shared between the two. Structured Text is built from the tree of
 * terms behind each rung, while Instruction List follows the compiled instructions one by one. The
 * instructions rely on a stack that the text has to replace by brackets or temporaries, so the
 * pushes of a rung are matched with their takers before anything is written. The temporaries must
 * be declared at the top, which is why all rungs are scanned once before the first is output.
 */
#include "iec/text_export.h"

#include <array>
#include <sstream>

#include "diagram/yu_text.h"
#include "iec/iec_names.h"

namespace iec {

using namespace compiler;
using namespace plc;

namespace {

struct Units {
    // Indexed by unit number, not by relay bit.
    std::array<int, kNumberedUnits> timer_preset{}, counter_preset{};  // 0: not driven
};

// If several rungs drive the same unit, the preset of the last one stays.
Units UnitsOf(const Program& p) {
    Units u;
    for (const Rung& r : p.rungs) {
        if (r.kind == OutputKind::Timer) u.timer_preset[r.target] = r.preset;
        if (r.kind == OutputKind::Counter) u.counter_preset[r.target] = r.preset;
    }
    return u;
}

bool Uses(const Program& p, int bit) { return p.read[bit] || p.driven[bit]; }

std::string Documented(const std::string& declaration, const Notes& notes, int bit) {
    const auto label = notes.labels.find(bit);
    if (label == notes.labels.end()) return declaration + "\n";
    return declaration + " (* " + CommentText(label->second) + " *)\n";
}

std::string Temp(int k) { return "TMP" + std::to_string(k); }

// Drops the section when it has no lines, so no empty VAR block is written.
void Block(std::ostream& out, std::string_view head, const std::string& lines) {
    if (!lines.empty()) out << "  " << head << "\n" << lines << "  END_VAR\n";
}

void Declarations(std::ostream& out, const Program& p, const Notes& notes,
                  const ExportOptions& options, int temps = 0) {
    const Units units = UnitsOf(p);
    std::string inputs, outputs, latches, blocks;
    for (int bit = 0; bit < kRelayCount; ++bit) {
        if (!Uses(p, bit)) continue;
        // A driven relay goes to the outputs even if it is also read, so each relay is declared
        // once.
        const bool output = p.driven[bit];
        (output ? outputs : inputs) += Documented(
            "    " + VariableName(bit) + " AT " + RelayLocation(bit, output) + " : BOOL;", notes,
            bit);
    }
    for (int n = 0; n < kNumberedUnits; ++n) {
        const int bit = kHoldingRelayBase + n;
        if (Uses(p, bit))
            latches += Documented("    " + VariableName(bit) + " : BOOL;", notes, bit);
    }
    for (int n = 0; n < kNumberedUnits; ++n) {
        const int bit = kTimerBitBase + n;
        if (!Uses(p, bit)) continue;
        std::string d = "    " + VariableName(bit) + " : TON";
        // The preset is given here and not in the call, which passes only the inputs; a preset of
        // 0 leaves the bare type. It counts scan intervals, so 30 at 100 ms gives a PT of 3000 ms.
        if (const int preset = units.timer_preset[n]) {
            d += " := (PT := " + TimeLiteral(static_cast<long long>(preset) * options.interval_ms) +
                 ")";
        }
        blocks += Documented(d + ";", notes, bit);
    }
    for (int n = 0; n < kNumberedUnits; ++n) {
        const int bit = kCounterBitBase + n;
        if (!Uses(p, bit)) continue;
        std::string d = "    " + VariableName(bit) + " : CTU";
        if (const int preset = units.counter_preset[n]) {
            d += " := (PV := " + std::to_string(preset) + ")";
        }
        blocks += Documented(d + ";", notes, bit);
    }
    out << "(* plcdesk program " << CommentText(diagram::YuToUtf8(options.program_name))
        << ": relays it only reads at %IX, relays it drives at %QX *)\n"
        << "PROGRAM " << PouName(options.program_name) << "\n";
    Block(out, "VAR", inputs);
    Block(out, "VAR", outputs);
    Block(out, "VAR RETAIN", latches);
    Block(out, "VAR", blocks);
    std::string held;
    // Numbered from 1, because the first push of a rung has depth 1.
    for (int k = 1; k <= temps; ++k) held += "    " + Temp(k) + " : BOOL;\n";
    Block(out, "VAR (* values a rung holds while it is worked out *)", held);
}

void Configuration(std::ostream& out, const ExportOptions& options) {
    out << "END_PROGRAM\n\n"
        << "CONFIGURATION CONFIG\n"
        << "  RESOURCE RESOURCE1 ON PLC\n"
        << "    TASK MAIN_TASK(INTERVAL := " << TimeLiteral(options.interval_ms)
        << ", PRIORITY := 0);\n"
        << "    PROGRAM MAIN WITH MAIN_TASK : " << PouName(options.program_name) << ";\n"
        << "  END_RESOURCE\n"
        << "END_CONFIGURATION\n";
}

void RungComment(std::ostream& out, const Rung& r, const Notes& notes) {
    // A holding relay and a counter take two rungs of the diagram, one for each input. For number
    // 5 the heading reads 5-6 and the notes of both rungs follow.
    const bool pair = r.kind == OutputKind::Latch || r.kind == OutputKind::Counter;
    out << "\n  (* rung " << r.number;
    if (pair) out << "-" << r.number + 1;
    out << " *)\n";
    for (int n = r.number; n <= r.number + (pair ? 1 : 0); ++n) {
        const auto lines = notes.comments.find(n);
        if (lines == notes.comments.end()) continue;
        for (const std::string& line : lines->second)
            out << "  (* " << CommentText(line) << " *)\n";
    }
}

// ---- Structured Text ----

std::string Expr(const Program& p, int t, bool in_and) {
    // Walks the term tree from index t. in_and tells that the caller is an AND, which binds
    // tighter than OR, so only an OR in that place needs brackets: A AND (B OR C), but A AND B OR
    // C without any.
    const Term& x = p.terms[t];
    switch (x.kind) {
        case Term::Bit:
            return (x.negated ? "NOT " : "") + BitReference(x.bit);
        case Term::And:
            return Expr(p, x.left, true) + " AND " + Expr(p, x.right, true);
        case Term::Or: {
            std::string s = Expr(p, x.left, false) + " OR " + Expr(p, x.right, false);
            return in_and ? "(" + s + ")" : s;
        }
    }
    return {};
}

std::string Not(const Program& p, int t) {
    const Term& x = p.terms[t];
    // A plain bit needs no brackets. Anything else gets them, since NOT binds tighter than AND and
    // OR; a negated bit becomes NOT (NOT x).
    if (x.kind == Term::Bit && !x.negated) return "NOT " + BitReference(x.bit);
    return "NOT (" + Expr(p, t, false) + ")";
}

// Writes one statement for each rung. For a coil the target is already a relay bit, while for
// timers, counters and holding relays it is a unit number that needs its base added.
void StRung(std::ostream& out, const Program& p, const Rung& r) {
    out << "  ";
    switch (r.kind) {
        case OutputKind::Coil:
            out << VariableName(r.target) << " := " << Expr(p, r.input, false) << ";\n";
            return;
        case OutputKind::CoilNot:
            out << VariableName(r.target) << " := " << Not(p, r.input) << ";\n";
            return;
        case OutputKind::Timer:
            out << VariableName(kTimerBitBase + r.target) << "(IN := " << Expr(p, r.input, false)
                << ");\n";
            return;
        case OutputKind::Counter:
            out << VariableName(kCounterBitBase + r.target) << "(CU := " << Expr(p, r.input, false)
                << ", R := " << Expr(p, r.reset, false) << ");\n";
            return;
        case OutputKind::Latch: {
            const std::string hr = VariableName(kHoldingRelayBase + r.target);
            // With both inputs on, the AND NOT part decides and the relay goes off. All is worked
            // out in one assignment, so inputs that read the relay itself still see its old state.
            out << hr << " := (" << Expr(p, r.input, false) << " OR " << hr << ") AND "
                << Not(p, r.reset) << ";\n";
            return;
        }
    }
}

// ---- Instruction List ----

void Line(std::ostream& out, std::string_view op, std::string_view operand = {}) {
    out << "  " << op;
    // Operands line up in a column: the instruction is filled to five characters, or followed by
    // one blank if it is that long or longer.
    if (!operand.empty()) out << std::string(op.size() < 5 ? 5 - op.size() : 1, ' ') << operand;
    out << "\n";
}

// How the IL holds the value that the compiler's LD of a nested term pushes: in a bracket
// when no other term nests inside it (iec2c takes no second bracket inside a first), else in
// TMPk, k being the depth of the push.
struct Push {
    // Index into p.code, or -1 for a value that nothing takes.
    int taken_by = -1;  // the AND LD, OR LD, HR or CNT that takes the value
    // Counts from 1 and names the temporary, so two values held at the same time never share one.
    int depth = 0;
    bool bracket = false;
};

// Matches each push with its taker, the way the stack would. The first instruction only loads and
// is no push, so the loop starts after it; entries are counted from r.first. Each taker must have
// an open push before it. deepest is only ever raised, so one variable can run through all rungs.
std::vector<Push> Pushes(const Program& p, const Rung& r, int& deepest) {
    std::vector<Push> pushes(static_cast<size_t>(r.last - r.first + 1));
    std::vector<int> open;
    for (int i = r.first + 1; i <= r.last; ++i) {
        const InstrKind kind = KindOf(p.code[i].opcode);
        if (kind == InstrKind::Ld || kind == InstrKind::LdNot) {
            // A further LD nests inside all values still open, so none of these can be a bracket
            // any more. In LD a, LD b, LD c, OR LD, AND LD the second LD loses its bracket and a
            // goes to TMP1, while the third keeps its own.
            for (const int outer : open) pushes[outer - r.first].bracket = false;
            open.push_back(i);
            pushes[i - r.first].depth = static_cast<int>(open.size());
            pushes[i - r.first].bracket = true;
        } else if (kind == InstrKind::AndLd || kind == InstrKind::OrLd || kind == InstrKind::Hr ||
                   kind == InstrKind::Cnt) {
            Push& push = pushes[open.back() - r.first];
            push.taken_by = i;
            // A holding relay needs one temporary more, for its reset input.
            if (kind == InstrKind::Hr) deepest = std::max(deepest, push.depth + 1);
            // Holding relays and counters take the value as a separate input and not as an operand
            // of AND or OR, so a bracket cannot express it.
            if (kind != InstrKind::AndLd && kind != InstrKind::OrLd) push.bracket = false;
            if (!push.bracket) deepest = std::max(deepest, push.depth);
            open.pop_back();
        }
    }
    return pushes;
}

void IlRung(std::ostream& out, const Program& p, const Rung& r) {
    int deepest = 0;
    const std::vector<Push> pushes = Pushes(p, r, deepest);
    // The reverse of taken_by, so that a taker can look up how its value was held.
    std::vector<int> pushed_at(pushes.size(), -1);  // taker: its push
    for (size_t k = 0; k < pushes.size(); ++k) {
        if (pushes[k].taken_by >= 0)
            pushed_at[pushes[k].taken_by - r.first] = r.first + static_cast<int>(k);
    }
    const std::string hr = VariableName(kHoldingRelayBase + r.target);
    const std::string ct = VariableName(kCounterBitBase + r.target);
    for (int i = r.first; i <= r.last; ++i) {
        const Instruction ins = p.code[i];
        const std::string bit = BitReference(IndexOfOperand(ins.operand));
        const InstrKind kind = KindOf(ins.opcode);
        const Push& push = pushes[i - r.first];
        const int by = pushed_at[i - r.first];
        const Push* taken = by < 0 ? nullptr : &pushes[by - r.first];
        switch (kind) {
            case InstrKind::Ld:
            case InstrKind::LdNot:
                // A value pushed and never taken is dropped: a plain LD.
                if (i != r.first && push.taken_by >= 0) {
                    // The bracket opens with the operation of its taker, which comes later in the
                    // code. LD a, LD b, OR c, AND LD is written as LD a, AND( b, OR c and a
                    // closing bracket.
                    const InstrKind taker = KindOf(p.code[push.taken_by].opcode);
                    if (push.bracket) {
                        Line(out, taker == InstrKind::AndLd ? "AND(" : "OR(", bit);
                        // The bracket opens with the plain bit, so a closed contact is inverted by
                        // a NOT right after it.
                        if (kind == InstrKind::LdNot) Line(out, "NOT");
                        break;
                    }
                    // The result so far is stored before the LD overwrites it. For a counter that
                    // result is the complete count input, so it goes straight to the block's CU.
                    Line(out, "ST", taker == InstrKind::Cnt ? ct + ".CU" : Temp(push.depth));
                }
                Line(out, kind == InstrKind::Ld ? "LD" : "LDN", bit);
                break;
            case InstrKind::And:
                Line(out, "AND", bit);
                break;
            case InstrKind::AndNot:
                Line(out, "ANDN", bit);
                break;
            case InstrKind::Or:
                Line(out, "OR", bit);
                break;
            case InstrKind::OrNot:
                Line(out, "ORN", bit);
                break;
            case InstrKind::AndLd:
            case InstrKind::OrLd:
                // The closing bracket applies the operation it was opened with; a held value is
                // combined from its temporary here instead.
                if (taken->bracket) {
                    Line(out, ")");
                } else {
                    Line(out, kind == InstrKind::AndLd ? "AND" : "OR", Temp(taken->depth));
                }
                break;
            case InstrKind::Out:
                Line(out, "ST", VariableName(IndexOfOperand(ins.operand)));
                break;
            case InstrKind::OutNot:
                Line(out, "STN", VariableName(IndexOfOperand(ins.operand)));
                break;
            // The set input was stored in TMPk by the LD that began the reset input, and the reset
            // input is now the current result. With a depth of 1 they are TMP1 and TMP2.
            case InstrKind::Hr:
                // Both inputs are held before the relay changes: reset wins.
                Line(out, "ST", Temp(taken->depth + 1));
                Line(out, "LD", Temp(taken->depth));
                Line(out, "S", hr);
                Line(out, "LD", Temp(taken->depth + 1));
                Line(out, "R", hr);
                break;
            case InstrKind::Tim: {
                const std::string tm = VariableName(kTimerBitBase + r.target);
                Line(out, "ST", tm + ".IN");
                Line(out, "CAL", tm);
                break;
            }
            case InstrKind::Cnt:
                // CU was filled when the reset input began, so the current result is the reset and
                // the block can be called.
                Line(out, "ST", ct + ".R");
                Line(out, "CAL", ct);
                break;
            default:
                break;
        }
    }
}

int TempsOf(const Program& p) {
    int deepest = 0;
    // Called just for what it does to deepest; IlRung works the matches out again.
    for (const Rung& r : p.rungs) Pushes(p, r, deepest);
    return deepest;
}

}  // namespace

std::string ExportSt(const Program& p, const Notes& notes, const ExportOptions& options) {
    std::ostringstream out;
    Declarations(out, p, notes, options);
    for (const Rung& r : p.rungs) {
        RungComment(out, r, notes);
        StRung(out, p, r);
    }
    Configuration(out, options);
    return std::move(out).str();
}

std::string ExportIl(const Program& p, const Notes& notes, const ExportOptions& options) {
    std::ostringstream out;
    // The count of temporaries has to be known here, before any rung is written.
    Declarations(out, p, notes, options, TempsOf(p));
    for (const Rung& r : p.rungs) {
        RungComment(out, r, notes);
        IlRung(out, p, r);
    }
    Configuration(out, options);
    return std::move(out).str();
}

}  // namespace iec
