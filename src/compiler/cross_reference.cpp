/*
 * Collects, for each valid operand in the grid, the places that use it and judges whether those
 * uses fit together. BuildCrossReference scans the cells row by row, classifies each with
 * UseOfCell and gathers the places under the operand's index. Judge runs only after the scan,
 * because its flags depend on the full list of places. The result comes out in ascending index
 * order.
 */
#include "compiler/cross_reference.h"

#include <map>
#include <optional>
#include <string_view>

#include "plc/relay_address.h"

namespace compiler {

namespace {

using diagram::LadderGrid;

std::string_view FieldText(const uint8_t* field, int len) {
    return {reinterpret_cast<const char*>(field), static_cast<size_t>(len)};
}

// The reset codes give nothing here: BuildCrossReference adds a lower half together with the upper
// half above it, whose operand it shares.
std::optional<OperandUse> UseOfCell(uint8_t code, std::string_view operand) {
    switch (code) {
        case diagram::CodeContactNO:
            return OperandUse::kContactNO;
        case diagram::CodeContactNC:
            return OperandUse::kContactNC;
        case diagram::CodeCoil:
            return operand.starts_with("tm") ? OperandUse::kTimerCoil : OperandUse::kCoil;
        case diagram::CodeCoilNot:
            return OperandUse::kNegatedCoil;
        case diagram::CodeLatch:
            return OperandUse::kLatchSet;
        case diagram::CodeCounter:
            return OperandUse::kCounterInput;
        default:
            return std::nullopt;
    }
}

bool HasPreset(const diagram::LadderGrid& grid, const OperandPlace& p) {
    const std::optional<int> preset =
        plc::ParsePreset(FieldText(grid.text(p.column, p.row), diagram::kTextLen));
    // A preset of 0 counts as missing, just like text that does not parse.
    return preset && *preset > 0;
}

// The label of an element, which a timer coil and a counter use for their preset instead.
std::string LabelOf(const diagram::LadderGrid& grid, int column, int row, OperandUse use) {
    if (use == OperandUse::kTimerCoil || use == OperandUse::kCounterInput ||
        use == OperandUse::kCounterReset) {
        return {};
    }
    const std::string_view text = FieldText(grid.text(column, row), diagram::kTextLen);
    // Only trailing blanks are cut; a field of nothing but blanks finds no end and gives an empty
    // label.
    const size_t end = text.find_last_not_of(' ');
    return std::string(end == std::string_view::npos ? std::string_view()
                                                     : text.substr(0, end + 1));
}

// Sets the flags from counts over the places. Two coils and no contact give drivers = 2 and read =
// false, so driven_twice and never_read are set; a lone contact gives never_driven. One timer coil
// or counter input without a preset is enough for missing_preset.
void Judge(const diagram::LadderGrid& grid, OperandReference& ref) {
    int drivers = 0;
    bool read = false;
    bool presets_missing = false;
    for (const OperandPlace& p : ref.places) {
        if (DrivesOperand(p.use)) {
            ++drivers;
            const bool needs_preset =
                p.use == OperandUse::kTimerCoil || p.use == OperandUse::kCounterInput;
            if (needs_preset && !HasPreset(grid, p)) presets_missing = true;
        }
        if (p.use == OperandUse::kContactNO || p.use == OperandUse::kContactNC) read = true;
    }
    ref.driven_twice = drivers > 1;
    ref.never_driven = drivers == 0 && read;
    ref.never_read = drivers > 0 && !read;
    ref.missing_preset = presets_missing;
}

}  // namespace

const char* OperandUseName(OperandUse use) {
    switch (use) {
        case OperandUse::kContactNO:
            return "contact NO";
        case OperandUse::kContactNC:
            return "contact NC";
        case OperandUse::kCoil:
            return "coil";
        case OperandUse::kNegatedCoil:
            return "negated coil";
        case OperandUse::kTimerCoil:
            return "timer";
        case OperandUse::kLatchSet:
            return "set";
        case OperandUse::kLatchReset:
            return "reset";
        case OperandUse::kCounterInput:
            return "counter input";
        case OperandUse::kCounterReset:
            return "counter reset";
    }
    return "?";
}

// The two reset uses are left out on purpose: a set with its reset counts as one driver, so a
// complete block is not reported as driven twice.
bool DrivesOperand(OperandUse use) {
    return use == OperandUse::kCoil || use == OperandUse::kNegatedCoil ||
           use == OperandUse::kTimerCoil || use == OperandUse::kLatchSet ||
           use == OperandUse::kCounterInput;
}

std::vector<OperandReference> BuildCrossReference(const diagram::LadderGrid& grid,
                                                  int last_used_row) {
    std::map<int, OperandReference> by_index;  // ordered by bit address
    // Each row's rung as diagram::NumberRungs counts them, so that a block's lower input has the
    // rung of its own row, as the contacts beside it have.
    std::vector<int> rung_of(diagram::kRows, 0);
    // Rung starts in rows 0 and 3 give rung 1 to rows 0 to 2 and rung 2 from row 3 on; rows before
    // the first start get 0. The count covers the whole grid because a lower half may be looked up
    // one row past last_used_row.
    for (int row = 0, rung = 0; row < diagram::kRows; ++row) {
        if (grid.cell(0, row) == diagram::CodeRungStart) ++rung;
        rung_of[row] = rung;
    }
    for (int row = 0; row <= last_used_row && row < diagram::kRows; ++row) {
        const int rung = rung_of[row];
        for (int column = 1; column < diagram::kColumns; ++column) {
            const std::string_view operand =
                FieldText(grid.operand(column, row), diagram::kOperandLen);
            const std::optional<OperandUse> use = UseOfCell(grid.cell(column, row), operand);
            // Invalid text must be dropped before the index is taken, or it would be filed under
            // some operand.
            if (!use || plc::RelayTextKind(operand) == plc::RelayKind::Invalid) continue;
            OperandReference& ref = by_index[plc::RelayTextToIndex(operand)];
            ref.operand = std::string(operand);
            ref.places.push_back({rung, row, column, *use, LabelOf(grid, column, row, *use)});
            // The lower half of a block is the same operand's second input.
            const bool block = *use == OperandUse::kLatchSet || *use == OperandUse::kCounterInput;
            // The row check keeps an upper half in the grid's last row from reading below the
            // grid.
            if (block && row + 1 < diagram::kRows) {
                const uint8_t below = grid.cell(column, row + 1);
                if (below == diagram::CodeLatchReset || below == diagram::CodeCounterReset) {
                    const OperandUse reset = below == diagram::CodeLatchReset
                                                 ? OperandUse::kLatchReset
                                                 : OperandUse::kCounterReset;
                    // The reset is filed under the upper half's operand; the lower cell's own
                    // operand field is not read.
                    ref.places.push_back({rung_of[row + 1], row + 1, column, reset,
                                          LabelOf(grid, column, row + 1, reset)});
                }
            }
        }
    }
    std::vector<OperandReference> refs;
    for (auto& [index, ref] : by_index) {
        Judge(grid, ref);
        // Moving is fine here, as the map is not used again after this loop.
        refs.push_back(std::move(ref));
    }
    return refs;
}

}  // namespace compiler
