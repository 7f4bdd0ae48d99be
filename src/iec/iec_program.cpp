/*
 * Rebuilds the logic of a compiled program by running its instructions symbolically, with terms in
 * place of on/off values. ReadProgram decodes the bytes and hands them to AnalyseProgram, whose
 * Reader takes one instruction at a time through Step. As on the real stack, current_ is the
 * running result and stack_ holds the results set aside, both as indexes into the program's terms.
 * An LD opens a rung, an output instruction closes it, and the first instruction that does not fit
 * ends the reading with a reason.
 */
#include "iec/iec_program.h"

#include <array>

#include "compiler/code_file.h"

namespace iec {

using namespace compiler;
using namespace plc;

namespace {

std::string Where(int index, Instruction ins) {
    std::string text = "instruction " + std::to_string(index);
    const InstrKindInfo& info = InfoOf(ins.opcode);
    if (info.kind != InstrKind::Undefined) {
        const int bit = IndexOfOperand(ins.operand);
        const bool bit_operand =
            info.operand == OperandForm::Bit && (ins.operand >> 8) >= 0x87 && bit < kBitCount;
        text += " (" + MnemonicText(ins, bit_operand ? IndexToRelayText(bit) : "????") + ")";
    }
    return text;
}

class Reader {
public:
    Reader(std::span<const Instruction> code, std::string& reason) : code_(code), reason_(reason) {}

    std::optional<Program> Read() {
        size_t end = 0;
        while (end < code_.size() && code_[end].opcode != OpEnd) ++end;
        if (end == code_.size()) return Fail("the code has no END");
        // Whatever follows the first END is neither kept nor checked.
        p_.code.assign(code_.begin(), code_.begin() + static_cast<std::ptrdiff_t>(end) + 1);
        for (int i = 0; i < static_cast<int>(end); ++i) {
            if (!Step(i)) return std::nullopt;
        }
        if (open_)
            return Fail(Where(static_cast<int>(end), code_[end]) +
                        " ends a rung without its output");
        return std::move(p_);
    }

private:
    std::nullopt_t Fail(std::string why) {
        reason_ = std::move(why);
        return std::nullopt;
    }

    bool Bad(std::string why) {
        reason_ = std::move(why);
        return false;
    }

    int Leaf(int bit, bool negated) {
        p_.terms.push_back(Term{Term::Bit, negated, bit, 0, 0});
        p_.read.set(bit);
        return static_cast<int>(p_.terms.size()) - 1;
    }
    // Both operands are already in the list, so a term's left and right are always lower than its
    // own index. Indexes also stay valid when the vector grows, as pointers would not.
    int Join(Term::Kind kind, int left, int right) {
        p_.terms.push_back(Term{kind, false, 0, left, right});
        return static_cast<int>(p_.terms.size()) - 1;
    }

    bool Step(int i) {
        const Instruction ins = code_[i];
        const InstrKindInfo& info = InfoOf(ins.opcode);
        if (info.kind == InstrKind::Undefined)
            return Bad(Where(i, ins) + ": undefined opcode " + Hex(ins.opcode));
        int bit = -1;
        if (info.operand == OperandForm::Bit) {
            bit = IndexOfOperand(ins.operand);
            // Must come before the bit is used: Leaf and the output cases pass it to bitset::set,
            // which throws when the position is out of range.
            if ((ins.operand >> 8) < 0x87 || bit >= kBitCount) {
                return Bad(Where(i, ins) + ": operand " + Hex(ins.operand) +
                           " lies outside the relay image");
            }
        }
        if (!open_) {
            if (info.kind != InstrKind::Ld && info.kind != InstrKind::LdNot) {
                return Bad(Where(i, ins) + " begins a rung without LD");
            }
            open_ = true;
            rung_ = Rung{};
            rung_.first = i;
            rung_.number = ++rung_count_;
            // Empties what an earlier rung left pushed, so that an AND LD or OR LD here cannot
            // join with it.
            stack_.clear();
            current_ = Leaf(bit, info.negated);
            return true;
        }
        // The opening LD counts: with first at 0, instruction 511 is the 512th and passes, and 512
        // is refused.
        if (i - rung_.first >= kMaxRungInstructions) {
            return Bad(Where(i, ins) + ": a rung longer than " +
                       std::to_string(kMaxRungInstructions) + " instructions");
        }
        switch (info.kind) {
            case InstrKind::Ld:
            case InstrKind::LdNot:
                // A further LD starts a new branch and sets the result so far aside. LD a, LD b,
                // OR c, AND LD makes terms a 0, b 1, c 2, Or(1,2) 3 and And(0,3) 4, that is a AND
                // (b OR c).
                stack_.push_back(current_);
                current_ = Leaf(bit, info.negated);
                return true;
            case InstrKind::And:
            case InstrKind::AndNot:
                // Joins with the whole result so far, with no precedence: LD a, OR b, AND c is (a
                // OR b) AND c.
                current_ = Join(Term::And, current_, Leaf(bit, info.negated));
                return true;
            case InstrKind::Or:
            case InstrKind::OrNot:
                current_ = Join(Term::Or, current_, Leaf(bit, info.negated));
                return true;
            case InstrKind::AndLd:
            case InstrKind::OrLd: {
                if (stack_.empty())
                    return Bad(Where(i, ins) + " takes a result from outside its rung");
                const int left = stack_.back();
                stack_.pop_back();
                current_ =
                    Join(info.kind == InstrKind::AndLd ? Term::And : Term::Or, left, current_);
                return true;
            }
            case InstrKind::Out:
            case InstrKind::OutNot:
                if (bit >= kTimerBitBase) {
                    return Bad(Where(i, ins) + ": " + IndexToRelayText(bit) +
                               " is driven only by its own timer or counter");
                }
                rung_.kind = info.kind == InstrKind::Out ? OutputKind::Coil : OutputKind::CoilNot;
                rung_.target = bit;
                rung_.input = current_;
                p_.driven.set(bit);
                return Close(i);
            case InstrKind::Tim:
            case InstrKind::Cnt: {
                const bool timer = info.kind == InstrKind::Tim;
                // The unit number comes from the opcode, since the operand carries the preset.
                const int n = UnitNumber(ins.opcode);
                if (ins.operand < 1 || ins.operand > kMaxPreset) {
                    return Bad(Where(i, ins) + ": preset outside 1.." + std::to_string(kMaxPreset));
                }
                // Kept apart, so timer 5 and counter 5 can both be used.
                auto& seen = timer ? timers_ : counters_;
                if (seen[n]) {
                    return Bad(Where(i, ins) + ": " +
                               IndexToRelayText((timer ? kTimerBitBase : kCounterBitBase) + n) +
                               " is driven a second time");
                }
                seen[n] = true;
                rung_.target = n;
                rung_.preset = ins.operand;
                p_.driven.set((timer ? kTimerBitBase : kCounterBitBase) + n);
                if (timer) {
                    rung_.kind = OutputKind::Timer;
                    rung_.input = current_;
                    return Close(i);
                }
                rung_.kind = OutputKind::Counter;
                return Pair(i, ins);
            }
            case InstrKind::Hr:
                if (ins.operand >= kNumberedUnits) {
                    return Bad(Where(i, ins) + ": holding relay " + std::to_string(ins.operand) +
                               " lies outside the relay image");
                }
                rung_.kind = OutputKind::Latch;
                rung_.target = ins.operand;
                p_.driven.set(kHoldingRelayBase + ins.operand);
                return Pair(i, ins);
            default:
                return Bad(Where(i, ins) + " cannot stand here");
        }
    }

    // The two inputs of a holding-relay or counter block: the one pushed, and the result.
    bool Pair(int i, Instruction ins) {
        if (stack_.empty()) return Bad(Where(i, ins) + " takes an input from outside its rung");
        rung_.input = stack_.back();
        stack_.pop_back();
        rung_.reset = current_;
        // If this block is number 3, the next rung is 5.
        ++rung_count_;  // the lower half has a rail connection of its own
        return Close(i);
    }

    bool Close(int i) {
        rung_.last = i;
        p_.rungs.push_back(rung_);
        // Makes the next instruction begin a rung, so Step will accept only an LD or LD NOT there.
        open_ = false;
        return true;
    }

    // Pads to an even number of digits: 0 gives "00h", 123h gives "0123h". The do-while is what
    // gives zero a digit.
    static std::string Hex(unsigned v) {
        static constexpr char kDigits[] = "0123456789ABCDEF";
        std::string s;
        do {
            s.insert(s.begin(), kDigits[v & 15]);
            v >>= 4;
        } while (v != 0);
        return (s.size() % 2 ? "0" : "") + s + "h";
    }

    std::span<const Instruction> code_;
    std::string& reason_;
    Program p_;
    Rung rung_;
    bool open_ = false;
    // Has meaning only while open_ is true; the LD that opens a rung sets it.
    int current_ = 0;
    int rung_count_ = 0;
    std::vector<int> stack_;  // the terms pushed within the rung
    std::array<bool, kNumberedUnits> timers_{}, counters_{};
};

}  // namespace

// Writes reason only on failure; after a success it holds what the caller had in it.
std::optional<Program> AnalyseProgram(std::span<const Instruction> code, std::string& reason) {
    return Reader(code, reason).Read();
}

std::optional<Program> ReadProgram(std::span<const uint8_t> bytes, std::string& reason) {
    // Keeps the last DecodeRecord below from starting on a partial record. Empty input passes this
    // test and is then refused for having no END.
    if (bytes.size() % kRecordSize != 0) {
        reason = "the code file ends in a short record (" + std::to_string(bytes.size()) +
                 " bytes, not a multiple of 3)";
        return std::nullopt;
    }
    std::vector<Instruction> code;
    code.reserve(bytes.size() / kRecordSize);
    for (size_t i = 0; i < bytes.size(); i += kRecordSize) code.push_back(DecodeRecord(&bytes[i]));
    return AnalyseProgram(code, reason);
}

}  // namespace iec
