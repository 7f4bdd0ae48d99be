/*
 * Reports where each operand of a saved ladder diagram is used and which uses look suspicious.
 * XrefCommand checks the arguments, loads the diagram and has BuildCrossReference produce one list
 * of OperandReference. That list then goes unchanged either to PrintJson or to PrintTable and
 * PrintFindings. Both forms take their findings from the kFindings table, so a new row there
 * appears in each of them.
 */
#include "xref_command.h"

#include <iomanip>
#include <memory>
#include <ostream>
#include <vector>

#include "compiler/cross_reference.h"
#include "tool_diagram.h"

namespace plctool {

namespace {

using compiler::OperandReference;

constexpr int kReported = 0, kUsageOrFile = 2;

// One kind of finding: its heading in text, its key in JSON, and the member of OperandReference
// that marks an operand as having it.
struct Finding {
    const char* title;
    const char* json_key;
    // A pointer to member, so the printers can test any finding with ref.*flag instead of a branch
    // for each kind.
    bool OperandReference::*flag;
};

// The order of the rows is the order of output, and the json_key strings are what readers of the
// JSON look up.
constexpr Finding kFindings[] = {
    {"driven in more than one place", "driven_twice", &OperandReference::driven_twice},
    {"read but never driven", "never_driven", &OperandReference::never_driven},
    {"driven but never read", "never_read", &OperandReference::never_read},
    {"timer or counter without a preset", "missing_preset", &OperandReference::missing_preset},
};

// A label in a JSON string: the characters the editor takes need only these escapes.
std::string JsonText(std::string_view s) {
    // A label a"b comes out as a\"b; the surrounding quotes are added by the caller.
    std::string out;
    for (const char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

void PrintTable(const std::vector<OperandReference>& refs, std::ostream& out) {
    out << "OPERAND  RUNG   ROW  COL  USE\n";
    for (const OperandReference& ref : refs) {
        // The operand is named on its first row only; further places leave that column blank. An
        // operand without places gets no row.
        bool first = true;
        for (const compiler::OperandPlace& p : ref.places) {
            // setw holds for one output only, while left and right persist, hence the switch back
            // for the numbers. The widths 7, 6, 6 and 5 match the heading. Rows are stored from 0,
            // so row 0 prints as 1; rung and column print as stored.
            out << std::left << std::setw(7) << (first ? ref.operand : "") << std::right
                << std::setw(6) << p.rung << std::setw(6) << p.row + 1 << std::setw(5) << p.column
                << "  " << compiler::OperandUseName(p.use);
            if (!p.label.empty()) out << "  \"" << p.label << '"';
            out << '\n';
            first = false;
        }
    }
}

void PrintFindings(const std::vector<OperandReference>& refs, std::ostream& out) {
    out << "\nfindings:\n";
    bool any = false;
    // An operand with two flags set is listed under both findings.
    for (const Finding& f : kFindings) {
        std::string names;
        for (const OperandReference& ref : refs) {
            if (ref.*f.flag) names += (names.empty() ? "" : ", ") + ref.operand;
        }
        // A finding without operands gets no line here, whereas PrintJson writes its key with an
        // empty array.
        if (names.empty()) continue;
        out << "  " << f.title << ": " << names << '\n';
        any = true;
    }
    if (!any) out << "  none\n";
}

void PrintJson(const std::vector<OperandReference>& refs, std::ostream& out) {
    out << "{\"operands\": [";
    for (size_t i = 0; i < refs.size(); ++i) {
        const OperandReference& ref = refs[i];
        out << (i ? ",\n  " : "\n  ") << "{\"operand\": \"" << ref.operand << "\", \"uses\": [";
        for (size_t k = 0; k < ref.places.size(); ++k) {
            const compiler::OperandPlace& p = ref.places[k];
            out << (k ? ", " : "") << "{\"rung\": " << p.rung << ", \"row\": " << p.row + 1
                << ", \"column\": " << p.column << ", \"use\": \""
                << compiler::OperandUseName(p.use) << '"';
            if (!p.label.empty()) out << ", \"label\": \"" << JsonText(p.label) << '"';
            out << '}';
        }
        out << "]}";
    }
    // With no operands the array closes on the same line as []; otherwise the bracket goes on a
    // line of its own after the last operand.
    out << (refs.empty() ? "]" : "\n]") << ",\n \"findings\": {";
    for (size_t f = 0; f < std::size(kFindings); ++f) {
        out << (f ? ", " : "") << '"' << kFindings[f].json_key << "\": [";
        // Operands without the flag are skipped, so the comma depends on what has been written,
        // not on the position in refs.
        bool first = true;
        for (const OperandReference& ref : refs) {
            if (!(ref.*kFindings[f].flag)) continue;
            out << (first ? "" : ", ") << '"' << ref.operand << '"';
            first = false;
        }
        out << ']';
    }
    out << "}}\n";
}

}  // namespace

int XrefCommand(std::span<const std::string> args, std::string_view, std::ostream& out,
                std::ostream& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << kXrefUsage << "\n"
            << "Lists every operand of NAME.sav with its uses (rungs numbered as the editor\n"
               "numbers them, rows counted from 1, the element's label in quotes) and the\n"
               "findings: outputs driven twice, operands read but never driven, driven but never\n"
               "read, timers and counters without a preset.\n"
               "Exit status: 0 the report was made, 2 a usage or file error.\n";
        return kReported;
    }
    std::optional<diagram::DiagramName> name;
    bool json = false;
    // --json may stand before or after the name. Help is recognised only as the sole argument, so
    // --help beside another word is refused as an unknown option.
    for (const std::string& a : args) {
        if (a == "--json") {
            json = true;
        } else if (a.starts_with("-")) {
            err << "plctool xref: unknown option " << a << '\n' << kXrefUsage << '\n';
            return kUsageOrFile;
        } else if (name || !(name = diagram::DiagramName::FromWord(a))) {
            // Reached by a second name, since name is then already set and FromWord is not called,
            // or by a word that FromWord does not accept.
            err << kXrefUsage << '\n';
            return kUsageOrFile;
        }
    }
    // Catches a call with no name at all, such as one with --json alone.
    if (!name) {
        err << kXrefUsage << '\n';
        return kUsageOrFile;
    }
    auto diagram = std::make_unique<diagram::Diagram>();
    // Must succeed before the diagram is used: the next call reads both its grid and its last used
    // row.
    if (!LoadToolDiagram(name->str(), "xref", *diagram, err)) return kUsageOrFile;
    const std::vector<OperandReference> refs =
        compiler::BuildCrossReference(diagram->grid, diagram->edit.last_used_row);
    if (json) {
        PrintJson(refs, out);
    } else {
        PrintTable(refs, out);
        PrintFindings(refs, out);
    }
    return kReported;
}

}  // namespace plctool
