/*
 * Turns a ladder diagram into instructions in memory and gathers the texts those instructions
 * leave out. CompileInMemory runs its steps in order (last used row, whole grid, each block, end
 * code) and stops at the first failure, with st.files.memory pointing at the caller's vector
 * meanwhile. NotesOf walks the grid only down to d.edit.last_used_row, so that field must be up to
 * date, as CompileInMemory leaves it.
 */
#include "iec/diagram_source.h"

#include "compiler/compile_messages.h"
#include "diagram/yu_text.h"
#include "iec/iec_names.h"
#include "plc/relay_address.h"

namespace iec {

using namespace compiler;
using namespace plc;
using namespace diagram;

CompileResult CompileInMemory(Diagram& d, std::string_view conn_error_text, CompilerState& st,
                              std::vector<Instruction>& code) {
    code.clear();
    ResetCodeGen(st.codegen);
    st.files.with_listing = false;
    st.files.memory = &code;
    // Each failure leaves through here, so st keeps no pointer to the caller's vector. The vector
    // itself is not cleared again and may hold the instructions of blocks coded before the
    // failure.
    const auto failed = [&](std::string message, int row) {
        st.files.memory = nullptr;
        CompileResult result;
        result.message = std::move(message);
        result.error = CompileError::kInDiagram;
        result.error_row = row;
        return result;
    };
    if (FindLastUsedRow(d)) return failed(msg::kEmptyDiagram, 0);
    const int last = d.edit.last_used_row;
    if (auto failure = CheckWholeGrid(d.grid, last, conn_error_text)) {
        return failed(failure->message, failure->row);
    }
    bool any_block = false;
    for (int row = 0; row <= last; ++row) {
        if (d.grid.cell(0, row) != CodeRungStart) continue;
        any_block = true;
        if (auto failure = AnalyseBlock(d.grid, row, conn_error_text, st.analysis)) {
            return failed(*failure, row);
        }
        if (auto failure = CodeBlock(d.grid, st.analysis.block, st.codegen, st.files)) {
            return failed(*failure, row);
        }
    }
    if (!any_block) return failed(msg::kNoInputs, last);
    if (auto failure = CodeEnd(st.codegen, st.files)) return failed(*failure, last);
    st.files.memory = nullptr;
    return CompileResult{};
}

namespace {

std::string Trimmed(const uint8_t* bytes, int length) {
    std::string_view text(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
    const size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

bool HasLabel(uint8_t code, std::string_view operand) {
    switch (code) {
        case CodeContactNO:
        case CodeContactNC:
        case CodeCoilNot:
        case CodeLatch:
            return true;
        case CodeCoil:  // a timer coil's text is its preset
            return !operand.starts_with("tm");
        default:
            return false;
    }
}

}  // namespace

Notes NotesOf(const Diagram& d) {
    const LadderGrid& g = d.grid;
    Notes notes;
    const int last = d.edit.last_used_row;
    // With columns as the outer loop, and emplace keeping an entry already there, a bit takes its
    // label from the leftmost column that has one, and within it from the topmost row. A blank
    // label does not claim the place.
    for (int c = 1; c < kColumns; ++c) {
        for (int r = 0; r <= last; ++r) {
            const std::string operand = Trimmed(g.operand(c, r), kOperandLen);
            if (!HasLabel(g.cell(c, r), operand) || RelayTextKind(operand) == RelayKind::Invalid) {
                continue;
            }
            const std::string label = Trimmed(g.text(c, r), kTextLen);
            if (!label.empty())
                notes.labels.emplace(RelayTextToIndex(operand), diagram::YuToUtf8(label));
        }
    }
    std::vector<std::string> pending;
    int rung = 0;
    for (int r = 0; r <= last; ++r) {
        if (g.cell(0, r) == CodeRungStart) {
            ++rung;
            // A rung number comes up once in this loop, so the assignment overwrites nothing. The
            // clear() below puts the moved-from vector back in a known, empty state.
            if (!pending.empty()) notes.comments[rung] = std::move(pending);
            pending.clear();
        } else if (g.cell(1, r) == CodeComment) {
            for (int k = 0; k < kCommentLines; ++k) {
                std::string line = Trimmed(g.comment(k, r), kCommentLen);
                if (!line.empty()) pending.push_back(diagram::YuToUtf8(line));
            }
        }
    }
    // Lines below the last rung go after those it already has. With no rung at all there is no
    // number to file them under, and they are dropped.
    if (!pending.empty() && rung > 0) {
        auto& lines = notes.comments[rung];
        lines.insert(lines.end(), pending.begin(), pending.end());
    }
    return notes;
}

}  // namespace iec
