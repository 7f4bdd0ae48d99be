#include "compiler/code_generation.h"

#include <algorithm>

#include "compiler/compile_messages.h"
#include "platform/disk_error.h"
#include "plc/instruction_set.h"
#include "plc/relay_address.h"

namespace compiler {

// Stands for the code of an expression while the compiler expands a block; never in a file.
constexpr uint8_t OpPlaceholder = 0x7F;

using namespace diagram;

namespace {

constexpr int kEntryLimit = kMaxBlockEntries + 2;  // reaching entry 512 is too many

std::string_view FieldText(const uint8_t* field, int length) {
    return {reinterpret_cast<const char*>(field), static_cast<size_t>(length)};
}

bool IsNegated(uint8_t code) {
    return code == diagram::CodeContactNC || code == diagram::CodeCoilNot;
}

// The operand of a contact or coil from its AddressField. A holding relay gives its number,
// which the emission turns into its bit operand; a timer coil gives its preset. Nothing for a
// field the editor could not have stored.
std::optional<uint16_t> LeafOperand(const diagram::LadderGrid& grid, int column, int row) {
    const std::string_view field = FieldText(grid.operand(column, row), diagram::kOperandLen);
    const bool output = column == kOutputColumn;
    switch (plc::RelayTextKind(field)) {
        case plc::RelayKind::Relay:
            return plc::BitOperand(plc::RelayTextToIndex(field));
        case plc::RelayKind::HoldingRelay:
            return static_cast<uint16_t>(plc::RelayTextToIndex(field) - plc::kHoldingRelayBase);
        case plc::RelayKind::Timer:
            if (!output) return plc::BitOperand(plc::RelayTextToIndex(field));
            if (auto preset =
                    plc::ParsePreset(FieldText(grid.text(column, row), diagram::kTextLen))) {
                return static_cast<uint16_t>(*preset);
            }
            return std::nullopt;
        case plc::RelayKind::Counter:
            if (!output) return plc::BitOperand(plc::RelayTextToIndex(field));
            return std::nullopt;
        case plc::RelayKind::Invalid:
            break;
    }
    return std::nullopt;
}

class BlockCoder {
public:
    BlockCoder(const diagram::LadderGrid& grid, const BlockNetwork& b, CodeGenState& st,
               CompileFiles& files)
        : grid_(grid), b_(b), st_(st), files_(files) {}

    std::optional<std::string> Run() {
        const Element& out = b_.output();
        const int out_row = b_.GridRow(out.rel_row);
        const Output kind = KindOfOutput(out.code);
        CodeEntry block_instr;
        if (kind == Output::LowerHalf) {
            if (auto failure = LowerHalfInstruction(out, out_row, block_instr)) return failure;
        }
        int count = 0;
        if (!FirstList(kind, count)) return Unknown();
        int final_list = 0;
        if (auto failure = Expand(count, final_list)) return failure;
        CodeSlot& list = st_.lists[final_list];
        switch (kind) {
            case Output::UpperHalf:
                std::copy(list.begin() + 1, list.begin() + count + 1, st_.kept.begin() + 1);
                st_.kept_count = count;
                st_.kept_row = out_row;
                return std::nullopt;
            case Output::LowerHalf:
                if (auto failure = EmitRange(st_.kept, st_.kept_count)) return failure;
                if (auto failure = EmitRange(list, count)) return failure;
                return EmitInstruction(block_instr, st_, files_);
            case Output::Coil:
                break;
        }
        return EmitRange(list, count);
    }

private:
    enum class Output { Coil, UpperHalf, LowerHalf };
    static Output KindOfOutput(uint8_t code) {
        if (code == diagram::CodeLatch || code == diagram::CodeCounter) return Output::UpperHalf;
        if (code == diagram::CodeLatchReset || code == diagram::CodeCounterReset)
            return Output::LowerHalf;
        return Output::Coil;
    }

    static std::string Unknown() { return msg::kUnknownElement; }

    // The root's code, still with placeholders, and a coil's instruction after it; count gets
    // the number of entries.
    bool FirstList(Output kind, int& count) const {
        CodeSlot& first = st_.lists[0];
        int next = 1;
        if (b_.root < kExpressionBase) {
            if (!Leaf(b_.root, plc::OpLd, first[next++])) return false;
        } else if (!Template(b_.root, first, next)) {
            return false;
        }
        count = next - 1;
        if (kind != Output::Coil) return true;
        count = next;
        return CoilInstruction(first[next]);
    }

    // A leaf: the element's instruction (its NOT form for a normally closed contact or a
    // negated coil) with its operand and text.
    bool Leaf(int n, uint8_t opcode, CodeEntry& entry) const {
        const Element& e = b_.elements[n];
        const int row = b_.GridRow(e.rel_row);
        const auto operand = LeafOperand(grid_, e.column, row);
        if (!operand) return false;
        entry.opcode = static_cast<uint8_t>(opcode + (IsNegated(e.code) ? plc::NegateStep : 0));
        entry.operand = *operand;
        std::copy_n(grid_.operand(e.column, row), diagram::kOperandLen, entry.text.begin());
        return true;
    }

    static void Placeholder(uint16_t expression, CodeEntry& entry) {
        entry = CodeEntry{OpPlaceholder, expression, {}};
    }

    // The code of expression id at entry i of the list; i becomes the next free entry. A leaf
    // always follows the code of an expression, also when it is the left operand.
    bool Template(uint16_t id, CodeSlot& list, int& i) const {
        const Expression& x = b_.expressions[id - kExpressionBase];
        const bool left_leaf = x.left < kExpressionBase;
        const bool right_leaf = x.right < kExpressionBase;
        if (left_leaf && right_leaf) {
            if (!Leaf(x.left, plc::OpLd, list[i]) || !Leaf(x.right, x.op, list[i + 1]))
                return false;
            i += 2;
        } else if (left_leaf || right_leaf) {
            Placeholder(left_leaf ? x.right : x.left, list[i]);
            if (!Leaf(left_leaf ? x.left : x.right, x.op, list[i + 1])) return false;
            i += 2;
        } else {
            Placeholder(x.left, list[i]);
            Placeholder(x.right, list[i + 1]);
            list[i + 2] = CodeEntry{x.op == plc::OpAnd ? plc::OpAndLd : plc::OpOrLd, 0, {}};
            i += 3;
        }
        return true;
    }

    // OUT or OUT NOT of the coil; a timer coil ("tm") gives TIM n with its preset instead.
    bool CoilInstruction(CodeEntry& entry) const {
        if (!Leaf(b_.element_count, plc::OpOut, entry)) return false;
        const std::string_view field(entry.text.data(), diagram::kOperandLen);
        if (plc::RelayTextKind(field) == plc::RelayKind::Timer) {
            entry.opcode = static_cast<uint8_t>(plc::OpTim + plc::RelayTextToIndex(field) -
                                                plc::kTimerBitBase);
        }
        return true;
    }

    // HR n or CNT n of a lower half, from the upper half directly above it. The upper half's
    // code must be the code kept last, else the block's other input is missing.
    std::optional<std::string> LowerHalfInstruction(const Element& out, int out_row,
                                                    CodeEntry& entry) const {
        const bool latch = out.code == diagram::CodeLatchReset;
        const int upper_row = out_row - 1;
        if (upper_row < 0 || st_.kept_row != upper_row ||
            grid_.cell(kOutputColumn, upper_row) !=
                (latch ? diagram::CodeLatch : diagram::CodeCounter)) {
            return std::string(msg::kNoInputs);
        }
        const std::string_view field =
            FieldText(grid_.operand(kOutputColumn, upper_row), diagram::kOperandLen);
        const plc::RelayKind kind = plc::RelayTextKind(field);
        const int n = plc::RelayTextToIndex(field) & 0x3F;
        std::copy(field.begin(), field.end(), entry.text.begin());
        if (latch) {
            if (kind != plc::RelayKind::HoldingRelay) return Unknown();
            entry.opcode = plc::OpHr;
            entry.operand = static_cast<uint16_t>(n);
            return std::nullopt;
        }
        const auto preset =
            plc::ParsePreset(FieldText(grid_.text(kOutputColumn, upper_row), diagram::kTextLen));
        if (kind != plc::RelayKind::Counter || !preset) return Unknown();
        entry.opcode = static_cast<uint8_t>(plc::OpCnt + n);
        entry.operand = static_cast<uint16_t>(*preset);
        return std::nullopt;
    }

    // Replaces the placeholders level by level, alternating between the two lists, until a
    // pass finds none; final_list is the list holding the result.
    std::optional<std::string> Expand(int& count, int& final_list) const {
        int source = 0;
        for (;;) {
            const CodeSlot& from = st_.lists[source];
            CodeSlot& to = st_.lists[1 - source];
            bool placeholder_seen = false;
            int j = 1, p = 1;
            for (;;) {
                if (j >= kEntryLimit || p >= kEntryLimit) return std::string(msg::kTooComplex);
                if (j > count) break;
                to[p] = from[j];
                if (from[j].opcode == OpPlaceholder) {
                    placeholder_seen = true;
                    if (!Template(from[j].operand, to, p)) return Unknown();
                } else {
                    ++p;
                }
                ++j;
            }
            if (!placeholder_seen) {
                final_list = 1 - source;
                return std::nullopt;
            }
            count = p - 1;
            source = 1 - source;
        }
    }

    std::optional<std::string> EmitRange(CodeSlot& list, int count) {
        for (int i = 1; i <= count; ++i) {
            if (auto failure = EmitInstruction(list[i], st_, files_)) return failure;
        }
        return std::nullopt;
    }

    const diagram::LadderGrid& grid_;
    const BlockNetwork& b_;
    CodeGenState& st_;
    CompileFiles& files_;
};

}  // namespace

void ResetCodeGen(CodeGenState& st) {
    st.kept_count = 0;
    st.kept_row = -1;
    st.instr_number = 0;
}

std::optional<std::string> CodeBlock(const diagram::LadderGrid& grid, const BlockNetwork& b,
                                     CodeGenState& st, CompileFiles& files) {
    return BlockCoder(grid, b, st, files).Run();
}

std::optional<std::string> EmitInstruction(CodeEntry& entry, CodeGenState& st,
                                           CompileFiles& files) {
    const plc::Instruction listed{entry.opcode, entry.operand};  // the listing shows it as written
    // A holding-relay number from an "hr" text becomes the bit operand 8C00h + n.
    if (!(entry.operand & 0x8000) && entry.opcode != plc::OpHr && entry.opcode < plc::OpTim) {
        entry.operand = static_cast<uint16_t>(entry.operand + plc::kHoldingRelayOperand);
    }
    const bool no_operand = plc::InfoOf(entry.opcode).operand == plc::OperandForm::Zero;
    const plc::Instruction record{entry.opcode, no_operand ? uint16_t{0} : entry.operand};
    if (files.memory) {
        files.memory->push_back(record);
    } else if (!files.code.Append(record)) {
        files.write_failed = true;
        return std::string(pc::kDiskErrorText);
    }
    if (files.with_listing &&
        !files.listing.WriteLine(st.instr_number++, listed,
                                 std::string_view(entry.text.data(), diagram::kOperandLen))) {
        files.write_failed = true;
        return std::string(pc::kDiskErrorText);
    }
    return std::nullopt;
}

std::optional<std::string> CodeEnd(CodeGenState& st, CompileFiles& files) {
    CodeEntry end{plc::OpEnd, 0, {}};
    return EmitInstruction(end, st, files);
}

}  // namespace compiler
