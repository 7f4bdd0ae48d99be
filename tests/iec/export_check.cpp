/*
 * Draws random ladder diagrams, exports them as IEC text and checks that the text behaves as the
 * scan engine does. A diagram from DrawRandomDiagram goes to ExportAll, which compiles it once and
 * makes the three forms from that one program. RandomStimulus then fixes the inputs for a number
 * of ticks, and Compare plays them to both IecRun and EngineRun and reports the first bit that
 * differs. Random choices come from the caller's generator, so a seed brings back the same case.
 */
#include "export_check.h"

#include <algorithm>
#include <memory>
#include <numeric>

#include "compiler/code_file.h"
#include "iec/diagram_source.h"
#include "iec/iec_names.h"
#include "iec/plcopen_export.h"
#include "iec_tools.h"
#include "plc/relay_address.h"
#include "plc/scan_engine.h"
#include "plc/sim_state.h"
#include "support/random_diagrams.h"

namespace iec_test {

using namespace compiler;
using namespace plc;

const char* FormName(Form f) {
    switch (f) {
        case Form::St:
            return "ST";
        case Form::Il:
            return "IL";
        case Form::Plcopen:
            return "PLCopen";
    }
    // Reached for a value outside the enumerators. Without a default label a compiler can warn
    // when a new form is left out above.
    return "";
}

// A failed compile or analysis fills error and returns before any text is made. A PLCopen refusal
// goes to plcopen_refused instead, with ST and IL already filled, so a caller can still test those
// two.
Exported ExportAll(diagram::Diagram& d, const iec::ExportOptions& options) {
    Exported e;
    auto st = std::make_unique<CompilerState>();
    std::vector<Instruction> code;
    const CompileResult result = iec::CompileInMemory(d, "lo{e veze", *st, code);
    if (!result.ok()) {
        e.error = "compile: " + result.message;
        return e;
    }
    std::string reason;
    std::optional<iec::Program> p = iec::AnalyseProgram(code, reason);
    if (!p) {
        e.error = "code: " + reason;
        return e;
    }
    e.program = std::move(*p);
    const iec::Notes notes = iec::NotesOf(d);
    e.st = iec::ExportSt(e.program, notes, options);
    e.il = iec::ExportIl(e.program, notes, options);
    std::optional<std::string> xml = iec::ExportPlcopen(d, e.program, notes, options, *st, reason);
    if (xml) {
        e.plcopen = std::move(*xml);
    } else {
        e.plcopen_refused = reason;
    }
    return e;
}

namespace {

// Draws 1 to 4 for a timer and 1 to 3 for a counter, so never zero. One digit after the three
// zeros makes four, and two blanks fill the text to six characters: a timer has one on either
// side, a counter has both at the end.
std::string Preset(std::mt19937& rng, bool timer) {
    const std::string digits = "000" + std::to_string(1 + rng() % (timer ? 4 : 3));
    return timer ? " " + digits + " " : digits + "  ";
}

}  // namespace

// On false the diagram is left partly drawn and its rails unmarked, so the caller has to discard
// it.
bool DrawRandomDiagram(diagram::Diagram& d, std::mt19937& rng) {
    using namespace diagram;
    using namespace plc_test;
    NewDiagram(d);
    std::vector<int> units(kNumberedUnits);
    std::iota(units.begin(), units.end(), 0);
    // Rungs take their numbers from a shuffled list, so no two share one; code that drives the
    // same timer or counter twice is refused.
    std::shuffle(units.begin(), units.end(), rng);
    const int rungs = 1 + rng() % 4;
    for (int i = 0; i < rungs; ++i) {
        // Rungs start 20 rows apart: 9, 29, 49 and 69 when there are four.
        const int top = 9 + 20 * i;
        const int n = units[i];
        const std::string nn = OctalPair(n);
        LadderGrid& g = d.grid;
        switch (rng() % 5) {
            case 0:
            case 1:
                if (!DrawTree(d, rng, top)) return false;
                // The operand is then either a relay from 1 to 63, which two rungs may both pick,
                // or 0100 + i, which is octal and so 64 to 67, different for each rung.
                PlaceCoil(d, top, rng() % 3 == 0);
                // Now and then a relay that the contacts read, so that rungs feed each other.
                SetOperand(g, 12, top, IndexToRelayText(rng() % 2 ? 1 + rng() % 63 : 0100 + i));
                break;
            case 2:
                if (!DrawTree(d, rng, top)) return false;
                g.cell(12, top) = CodeCoil;
                SetOperand(g, 12, top, "tm" + nn);
                SetText(g, 12, top, Preset(rng, true));
                break;
            default: {
                const bool latch = rng() % 2;
                // Counters and latches take two inputs: the box feeds the first row and the tree
                // feeds the reset on the row below.
                if (!DrawBox(d, Flipped(rng() % 2 ? Series(rng, 1) : Parallel(rng, 1)), rng, top,
                             true) ||
                    !DrawTree(d, rng, top + 1)) {
                    return false;
                }
                g.cell(12, top) = latch ? CodeLatch : CodeCounter;
                g.cell(12, top + 1) = latch ? CodeLatchReset : CodeCounterReset;
                SetOperand(g, 12, top, (latch ? "hr" : "ct") + nn);
                if (!latch) SetText(g, 12, top, Preset(rng, false));
            }
        }
    }
    MarkRails(d);
    return true;
}

Stimulus RandomStimulus(const iec::Program& p, int ticks, std::mt19937& rng) {
    Stimulus s;
    for (int bit = 0; bit < kRelayCount; ++bit) {
        // A bit that the program drives cannot serve as an input, since the scan would write over
        // it.
        if (p.read[bit] && !p.driven[bit]) s.inputs.push_back(bit);
    }
    std::vector<bool> now(s.inputs.size());
    for (int t = 0; t < ticks; ++t) {
        // Inputs change now and then, so that timers run out and counters see edges.
        for (size_t k = 0; k < now.size(); ++k) {
            if (rng() % 4 == 0) now[k] = !now[k];
        }
        s.states.push_back(now);
    }
    return s;
}

namespace {

// The bits come in ascending order. EngineRun and Compare both use this list, so position k means
// the same bit in each.
std::vector<int> UsedBits(const iec::Program& p) {
    std::vector<int> bits;
    for (int bit = 0; bit < kBitCount; ++bit) {
        if (p.read[bit] || p.driven[bit]) bits.push_back(bit);
    }
    return bits;
}

}  // namespace

std::vector<std::vector<uint8_t>> EngineRun(const iec::Program& p, const Stimulus& s) {
    std::vector<uint8_t> bytes(p.code.size() * kRecordSize);
    for (size_t i = 0; i < p.code.size(); ++i) EncodeRecord(p.code[i], &bytes[i * kRecordSize]);
    // One engine lasts for the whole run, so that timers, counters and latches carry over from
    // tick to tick.
    auto engine = std::make_unique<plc::SimState>();
    plc::ClearSimState(*engine);
    plc::LoadProgram(*engine, bytes);
    const std::vector<int> bits = UsedBits(p);
    std::vector<std::vector<uint8_t>> after;
    for (const std::vector<bool>& states : s.states) {
        // Inputs go in before the scan and the image is read after it, so a row holds the state at
        // the end of its tick.
        for (size_t k = 0; k < s.inputs.size(); ++k) engine->relay_image[s.inputs[k]] = states[k];
        plc::RunScan(*engine);
        auto& image = after.emplace_back();
        for (const int bit : bits) image.push_back(engine->relay_image[bit]);
    }
    return after;
}

// Returns an empty string when the runs agree. PLCopen text must first pass the schema and is then
// turned into ST, so a later message shows that converted program and not the XML.
std::string Compare(const iec::Program& p, const Stimulus& s, Form form, const std::string& text) {
    std::string error;
    std::string program = text;
    if (form == Form::Plcopen) {
        if (!SchemaValid(text, error)) return "the schema refuses the project: " + error;
        const std::optional<std::string> st = PlcopenToSt(text, error);
        if (!st) return "plcopen-to-st: " + error;
        program = *st;
    }
    std::vector<std::string> lines;
    for (const std::vector<bool>& states : s.states) {
        std::string line;
        for (size_t k = 0; k < s.inputs.size(); ++k) {
            line += iec::VariableName(s.inputs[k]) + "=" + (states[k] ? "1 " : "0 ");
        }
        lines.push_back(line);
    }
    const std::optional<Ticks> ticks = IecRun(program, lines, error);
    if (!ticks)
        return std::string("iec-run refuses the ") + FormName(form) + ": " + error + "\n" + program;
    const std::vector<std::vector<uint8_t>> expected = EngineRun(p, s);
    const std::vector<int> bits = UsedBits(p);
    for (size_t t = 0; t < expected.size(); ++t) {
        // Indexing the run by t relies on IecRun giving one result for each input line.
        for (size_t k = 0; k < bits.size(); ++k) {
            const std::string name = iec::BitReference(bits[k]);
            const auto found = (*ticks)[t].find(name);
            // A missing bit is reported and not taken as 0, or a lost variable would pass wherever
            // the engine has 0 too.
            if (found == (*ticks)[t].end()) return name + " is missing from the run";
            if (found->second != expected[t][k]) {
                // The message counts ticks from 1, so t = 0 is shown as tick 1.
                return std::string(FormName(form)) + ", tick " + std::to_string(t + 1) + ": " +
                       IndexToRelayText(bits[k]) + " is " + std::to_string(found->second) +
                       ", the scan engine has " + std::to_string(expected[t][k]) + "\n" + program;
            }
        }
    }
    return {};
}

}  // namespace iec_test
