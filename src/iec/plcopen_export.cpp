/*
 * Redraws a compiled ladder diagram as PLCopen XML and returns the whole document as one string,
 * or nothing with a reason. Going down the grid rows, it analyses each rung again, walks its
 * contact network into positioned items and adds the output as a coil or block. Items are held
 * back until the last row is done, because a contact's feed may still change and the right rail
 * needs the full list of coils. Header and variables are written first, then the rails, then the
 * row comments and the items. A counter's count input waits in the writer between rungs, so rows
 * must be taken in order.
 */
#include "iec/plcopen_export.h"

#include <algorithm>
#include <array>
#include <map>
#include <sstream>

#include "diagram/yu_text.h"
#include "iec/iec_names.h"
#include "plc/relay_address.h"

namespace iec {

using namespace compiler;
using namespace plc;
using namespace diagram;

namespace {

// A cell is kCellSize wide and kRowHeight high; an element sits on the middle line of its
// row, a block's preset input in the lower part of the row below the block's last input.
constexpr int kRowHeight = 60;
constexpr int kMid = 30;
constexpr int kLeft = 60;  // x of column 1
constexpr int kRailX = 40;
constexpr int kTop = 20;
constexpr int kContactW = 21, kContactH = 15;
constexpr int kBlockW = 60;
// Counted from the top of the row: in row 0 the preset pin lies at 20 + 48 = 68, 18 below the
// middle line at 50. Constant and the pin offsets that Rung passes to Block both build on this
// value; if they disagree, the preset's wire gets a bend.
constexpr int kPresetY = 48;  // a block's preset input, below the middle line
// Column of the coils that blocks drive. CellX(13) is 780 and the right rail stands at 900, so
// column 14 stays free for the wire between them.
constexpr int kShadowColumn = 13;
constexpr int kRightRailX = kLeft + 14 * kCellSize;

// Columns are drawn from 1 and rows from 0: CellX(1) is 60 and CellX(3) is 180, while RowY(0) is
// 20 and RowY(2) is 140. Grid column 0 holds the rung start and gets no cell in the drawing.
int CellX(int column) { return kLeft + (column - 1) * kCellSize; }
int RowY(int row) { return kTop + row * kRowHeight; }

// Works one character at a time, so the ampersand of an entity just written is not escaped again:
// a<b&c becomes a&lt;b&amp;c. The double quote is replaced too, because the result also goes into
// attributes. Other bytes pass unchanged, which keeps UTF-8 text whole.
std::string Escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Used for absolute positions on the sheet as well as for offsets from an element's top left
// corner; the tag tells the reader which of the two it is.
std::string Pos(std::string_view tag, int x, int y) {
    return "<" + std::string(tag) + " x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
           "\"/>";
}

std::string Documentation(std::string_view text, std::string_view indent) {
    return std::string(indent) + "<documentation><xhtml:p>" + Escaped(text) +
           "</xhtml:p></documentation>\n";
}

// A point that power leaves from: an element's output or the left rail.
struct Source {
    // NewId starts at 1, so 0 names no element.
    int id = 0;
    std::string parameter;  // a block's output
    // The point where the wire ends, in sheet coordinates and not relative to the element.
    int x = 0, y = 0;
};

struct Input {
    std::string name;  // a block's formal parameter; empty for a contact or coil
    // Several sources at one input are an OR: power from any of them is enough.
    std::vector<Source> sources;
    // Distance of the pin from the item's top edge; the pin itself sits on the left edge.
    int rel_y = 0;
};

// One element of the body, kept until the whole body is known.
struct Item {
    // Items are built with positional braces, so the order of these fields is part of the
    // contract: a field added in the middle shifts the values at each place that builds one.
    enum Kind : uint8_t { Contact, Coil, Block, Constant } kind = Contact;
    int id = 0;
    // Sheet coordinates of the top left corner, then the size.
    int x = 0, y = 0, w = 0, h = 0;
    std::string text;        // a contact's or coil's variable, a constant's value, a block's type
    std::string instance;    // Block
    std::string attributes;  // negated, storage
    std::vector<Input> inputs;
    // Distance of the output pin from the top edge, the pin being on the right edge. For contacts
    // and coils it equals the input's offset, so power passes straight through.
    int out_rel_y = 0;
};

// Collects one document. Ids, items and the body text only grow, so an object is good for a single
// call of Write. It keeps references to the diagram, program, options and compiler state, which
// must outlive it.
class Writer {
public:
    Writer(const Diagram& d, const Program& p, const ExportOptions& options, CompilerState& st)
        : d_(d), p_(p), options_(options), st_(st) {}

    std::optional<std::string> Write(const Notes& notes, std::string& reason) {
        const LadderGrid& g = d_.grid;
        const int last = d_.edit.last_used_row;
        // Both rails take their ids before any element, because the rungs' wires refer to the left
        // rail long before Rails writes it.
        rail_id_ = NewId();
        right_id_ = NewId();
        int first_rung = -1, last_rung = 0;
        for (int row = 0; row <= last; ++row) {
            // Comments go into the body text at once, while contacts, coils and blocks wait in
            // items_; in the output all comments therefore come before the elements.
            if (g.cell(1, row) == CodeComment) Comment(row);
            if (g.cell(0, row) != CodeRungStart) continue;
            if (first_rung < 0) first_rung = row;
            last_rung = row;
            // A true result means failure. The analysis overwrites that of the previous rung, so
            // Rung has to turn it into items before the loop goes on. The message counts rows from
            // 1: grid row 4 is reported as row 5.
            if (AnalyseBlock(g, row, "", st_.analysis)) {
                reason = "rung at row " + std::to_string(row + 1) + " does not analyse again";
                return std::nullopt;
            }
            if (!Rung(row, reason)) return std::nullopt;
        }
        // Has to run after the last rung and before Emit, which turns the sources of each input
        // into final text.
        LeadJoinsAlike();
        for (const Item& item : items_) Emit(item);
        std::ostringstream out;
        Head(out, notes);
        out << "          <LD>\n";
        // Written after the rungs were drawn, since only then is coils_ complete, but placed ahead
        // of the body text in the document.
        Rails(out, first_rung, last_rung, last);
        out << body_.str() << "          </LD>\n"
            << "        </body>\n"
            << "      </pou>\n"
            << "    </pous>\n"
            << "  </types>\n"
            << "  <instances>\n"
            << "    <configurations>\n"
            << "      <configuration name=\"CONFIG\">\n"
            << "        <resource name=\"RESOURCE1\">\n"
            << "          <task name=\"MAIN_TASK\" interval=\"" << TimeLiteral(options_.interval_ms)
            << "\" priority=\"0\">\n"
            << "            <pouInstance name=\"MAIN\" typeName=\""
            << PouName(options_.program_name) << "\"/>\n"
            << "          </task>\n"
            << "        </resource>\n"
            << "      </configuration>\n"
            << "    </configurations>\n"
            << "  </instances>\n"
            << "</project>\n";
        return std::move(out).str();
    }

private:
    // One counter serves rails, comments and items alike, because wires refer to elements by this
    // number and it must be unique in the body.
    int NewId() { return ++last_id_; }

    // Takes exactly kOperandLen characters and does not look for a terminator. Padding stays in,
    // so two operands read this way can be compared as they are.
    std::string Operand(int column, int row) const {
        return std::string(reinterpret_cast<const char*>(d_.grid.operand(column, row)),
                           kOperandLen);
    }

    // Gives the item its id, whatever the caller put there. The returned reference holds only
    // until the next Add, which may move the vector's storage; index_ keeps positions and not
    // pointers for the same reason.
    Item& Add(Item item) {
        item.id = NewId();
        index_[item.id] = items_.size();
        items_.push_back(std::move(item));
        return items_.back();
    }

    // The importer's program generator orders the paths that meet at an input and cannot order
    // a contact fed by the rail alone beside a longer path. Such a contact takes its power from
    // a TRUE before it instead, which makes its path of the longer kind; repeated until every
    // input has paths of one kind.
    bool RailOnly(const Source& s) const {
        // The rail has an id but no entry in index_, so a wire straight from the rail answers
        // false here. So does a contact already fed from a TRUE, since its source is then the
        // constant and not the rail.
        const auto at = index_.find(s.id);
        if (at == index_.end()) return false;
        const Item& item = items_[at->second];
        return item.kind == Item::Contact && item.inputs[0].sources.size() == 1 &&
               item.inputs[0].sources[0].id == rail_id_;
    }

    void LeadJoinsAlike() {
        // Each pass that changes something takes at least one contact off the rail, and none is
        // put back, so the loop ends. For (A AND B) OR C at a coil the sources are B, fed by A,
        // and C, fed by the rail: one of two is rail-only, so C gets a TRUE. For A OR C both are,
        // and nothing changes.
        for (bool changed = true; changed;) {
            changed = false;
            for (size_t i = 0; i < items_.size(); ++i) {
                for (size_t k = 0; k < items_[i].inputs.size(); ++k) {
                    // A copy, because FeedFromTrue adds to items_ and may move the vector that
                    // holds the original.
                    const std::vector<Source> sources = items_[i].inputs[k].sources;
                    const auto rail_only =
                        std::count_if(sources.begin(), sources.end(),
                                      [&](const Source& s) { return RailOnly(s); });
                    // Zero also covers an input without sources.
                    if (rail_only == 0 || rail_only == static_cast<long>(sources.size())) continue;
                    for (const Source& s : sources) {
                        if (RailOnly(s)) FeedFromTrue(index_.at(s.id));
                    }
                    changed = true;
                }
            }
        }
    }

    void FeedFromTrue(size_t contact) {
        const int w = 28, h = 16;
        // The constant ends 6 left of the contact: in column 1 the contact starts at 79, so the
        // constant runs from 45 to 73, just clear of the rail, whose right edge is 43. Its output
        // lies at the height of the contact's input, which keeps the wire straight.
        const int x = items_[contact].x - w - 6;
        const int y = items_[contact].y + items_[contact].inputs[0].rel_y - h / 2;
        const Item& on = Add(Item{Item::Constant, 0, x, y, w, h, "TRUE", "", "", {}, h / 2});
        // The contact is looked up by index again, as Add may have moved it. The whole source list
        // is replaced, so the wire to the rail goes away.
        items_[contact].inputs[0].sources = {Source{on.id, "", x + w, y + h / 2}};
    }

    // The connection point of an input at (x, y), joined to every source, each wire drawn from
    // the point left into the gap before the element, then up or down and on to the source.
    static std::string ConnectionIn(const std::vector<Source>& sources, int rel_x, int rel_y, int x,
                                    int y, std::string_view indent) {
        std::string s = std::string(indent) + "<connectionPointIn>\n" + std::string(indent) + "  " +
                        Pos("relPosition", rel_x, rel_y) + "\n";
        for (const Source& src : sources) {
            s +=
                std::string(indent) + "  <connection refLocalId=\"" + std::to_string(src.id) + "\"";
            if (!src.parameter.empty()) s += " formalParameter=\"" + src.parameter + "\"";
            s += ">\n";
            std::vector<std::pair<int, int>> points{{x, y}};
            if (src.y != y) {
                // The vertical part runs 10 left of the input, or at the source if that is nearer,
                // so the wire does not double back. From (100, 110) to an input at (139, 50) the
                // points are (139, 50), (129, 50), (129, 110) and (100, 110). At equal heights two
                // points are enough.
                const int bend = std::max(src.x, x - 10);
                points.push_back({bend, y});
                points.push_back({bend, src.y});
            }
            points.push_back({src.x, src.y});
            for (const auto& [px, py] : points) {
                s += std::string(indent) + "    " + Pos("position", px, py) + "\n";
            }
            s += std::string(indent) + "  </connection>\n";
        }
        return s + std::string(indent) + "</connectionPointIn>\n";
    }

    void Emit(const Item& item) {
        const std::string at = "              " + Pos("position", item.x, item.y) + "\n";
        // Serves contacts, coils and constants; a block puts its output point inside the variable
        // Q instead.
        const std::string out = "              <connectionPointOut>\n                " +
                                Pos("relPosition", item.w, item.out_rel_y) +
                                "\n              </connectionPointOut>\n";
        switch (item.kind) {
            case Item::Contact:
            case Item::Coil: {
                const char* tag = item.kind == Item::Contact ? "contact" : "coil";
                const Input& in = item.inputs[0];
                body_ << "            <" << tag << " localId=\"" << item.id << "\" height=\""
                      << item.h << "\" width=\"" << item.w << "\"" << item.attributes << ">\n"
                      << at
                      << ConnectionIn(in.sources, 0, in.rel_y, item.x, item.y + in.rel_y,
                                      "              ")
                      << out << "              <variable>" << item.text << "</variable>\n"
                      << "            </" << tag << ">\n";
                return;
            }
            case Item::Constant:
                body_ << "            <inVariable localId=\"" << item.id << "\" height=\"" << item.h
                      << "\" width=\"" << item.w << "\" negated=\"false\">\n"
                      << at << out << "              <expression>" << item.text << "</expression>\n"
                      << "            </inVariable>\n";
                return;
            case Item::Block:
                body_ << "            <block localId=\"" << item.id << "\" width=\"" << item.w
                      << "\" height=\"" << item.h << "\" typeName=\"" << item.text
                      << "\" instanceName=\"" << item.instance << "\">\n"
                      << at << "              <inputVariables>\n";
                // Pins appear in the order in which Rung listed them.
                for (const Input& in : item.inputs) {
                    body_ << "                <variable formalParameter=\"" << in.name << "\">\n"
                          << ConnectionIn(in.sources, 0, in.rel_y, item.x, item.y + in.rel_y,
                                          "                  ")
                          << "                </variable>\n";
                }
                body_ << "              </inputVariables>\n"
                      << "              <inOutVariables/>\n"
                      << "              <outputVariables>\n"
                      << "                <variable formalParameter=\"Q\">\n"
                      << "                  <connectionPointOut>\n"
                      << "                    " << Pos("relPosition", item.w, item.out_rel_y)
                      << "\n"
                      << "                  </connectionPointOut>\n"
                      << "                </variable>\n"
                      << "              </outputVariables>\n"
                      << "            </block>\n";
                return;
        }
    }

    // The leftmost grid column of any contact under a node. Ids below kExpressionBase are contacts
    // in elements; higher ones, less the base, index expressions, whose two sides are searched in
    // turn.
    int MinColumn(uint16_t node) const {
        const BlockNetwork& b = st_.analysis.block;
        if (node < kExpressionBase) return b.elements[node].column;
        const Expression& e = b.expressions[node - kExpressionBase];
        return std::min(MinColumn(e.left), MinColumn(e.right));
    }

    // True if any contact under the node, closed or open, has this operand. It compares the
    // characters in the grid, so both sides have to come from Operand.
    bool Reads(uint16_t node, std::string_view operand) const {
        const BlockNetwork& b = st_.analysis.block;
        if (node < kExpressionBase) {
            const Element& e = b.elements[node];
            return Operand(e.column, b.GridRow(e.rel_row)) == operand;
        }
        const Expression& e = b.expressions[node - kExpressionBase];
        return Reads(e.left, operand) || Reads(e.right, operand);
    }

    // The contacts of a reduced network fed from `in`; the points its power leaves from.
    std::vector<Source> Network(uint16_t node, const std::vector<Source>& in) {
        const BlockNetwork& b = st_.analysis.block;
        if (node >= kExpressionBase) {
            const Expression& e = b.expressions[node - kExpressionBase];
            if (e.op == OpOr) {
                // Both branches start from the same points, and their ends are joined into one
                // list. The next contact gets that list as its sources, which is how the OR shows
                // in the drawing.
                std::vector<Source> out = Network(e.left, in);
                const std::vector<Source> more = Network(e.right, in);
                out.insert(out.end(), more.begin(), more.end());
                return out;
            }
            // The two sides of an AND may be stored in either order, so the one that starts
            // further left is drawn first and its ends feed the other; otherwise wires would run
            // backwards. On a tie the left side goes first. For A AND (B OR C), A is fed by the
            // rail, B and C both by A, and the result is the ends of B and C.
            const bool swap = MinColumn(e.right) < MinColumn(e.left);
            return Network(swap ? e.left : e.right, Network(swap ? e.right : e.left, in));
        }
        const Element& e = b.elements[node];
        const int row = b.GridRow(e.rel_row);
        // Centres the contact in its cell: (60 - 21) / 2 is 19, so column 1 gives x = 79. In row 0
        // the top is 20 + 30 - 7 - 1 = 42 and the pins are 8 below it, at 50, on the middle line.
        const int x = CellX(e.column) + (kCellSize - kContactW) / 2;
        const int y = RowY(row) + kMid - kContactH / 2 - 1;
        const int rel = RowY(row) + kMid - y;
        const Item& contact =
            Add(Item{Item::Contact,
                     0,
                     x,
                     y,
                     kContactW,
                     kContactH,
                     BitReference(RelayTextToIndex(Operand(e.column, row))),
                     "",
                     e.code == CodeContactNC ? " negated=\"true\"" : " negated=\"false\"",
                     {Input{"", in, rel}},
                     rel});
        return {Source{contact.id, "", x + kContactW, RowY(row) + kMid}};
    }

    // Placed in its cell in the same way as a contact. The attributes string is pasted into the
    // tag as it stands, so it must be empty or start with a blank.
    Source Coil(int column, int row, const std::string& variable, std::string_view attributes,
                const std::vector<Source>& in) {
        const int x = CellX(column) + (kCellSize - kContactW) / 2;
        const int y = RowY(row) + kMid - kContactH / 2 - 1;
        const int rel = RowY(row) + kMid - y;
        const Item& coil = Add(Item{Item::Coil,
                                    0,
                                    x,
                                    y,
                                    kContactW,
                                    kContactH,
                                    variable,
                                    "",
                                    std::string(attributes),
                                    {Input{"", in, rel}},
                                    rel});
        const Source out{coil.id, "", x + kContactW, RowY(row) + kMid};
        // Each coil is noted here, whether a rung or a block drives it, and Rails later joins it
        // to the right rail.
        coils_.push_back(out);
        return out;
    }

    // A constant for a block's preset input, in the lower part of the cell before the block.
    Source Constant(int row, const std::string& value) {
        const int w = kCellSize - 10, h = 16;
        // In row 0 the constant starts at 60 and its output lies at 68, the height of the block's
        // preset pin, so the wire between them is straight.
        const int y = RowY(row) + kPresetY - h / 2;
        const int x = CellX(kOutputColumn - 1) + 5;
        const Item& c = Add(Item{Item::Constant, 0, x, y, w, h, value, "", "", {}, h / 2});
        return Source{c.id, "", x + w, y + h / 2};
    }

    // A TON or CTU in the output column from row `row` on; its Q drives a coil of its own.
    void Block(int row, std::string_view type, const std::string& instance,
               std::vector<Input> inputs, int height) {
        const int x = CellX(kOutputColumn) + (kCellSize - kBlockW) / 2;
        // The top is 20 above the middle line, so a pin at offset 20, the first input as well as
        // Q, lies on that line.
        const int y = RowY(row) + kMid - 20;
        const Item& block = Add(Item{Item::Block, 0, x, y, kBlockW, height, std::string(type),
                                     instance, "", std::move(inputs), 20});
        // The coil is added right after its block and is named after the instance with _Q; Head
        // declares a variable of that same name for each driven timer and counter.
        Coil(kShadowColumn, row, instance + "_Q", "", {Source{block.id, "Q", x + kBlockW, y + 20}});
    }

    // Draws the rung that st_.analysis holds at the moment: first the contacts, then the output
    // that its code calls for. Only a holding relay's reset can fail, and an output code not
    // listed draws nothing beyond its contacts.
    bool Rung(int start_row, std::string& reason) {
        const BlockNetwork& b = st_.analysis.block;
        const Element& out = b.output();
        const int row = b.GridRow(out.rel_row);
        // Power starts at the right edge of the rail, which is 3 wide, on the row where the rung
        // begins. The output may stand on another row, which b.GridRow gives.
        const std::vector<Source> rail{Source{rail_id_, "", kRailX + 3, RowY(start_row) + kMid}};
        const uint16_t root = b.root;
        // A root of 0 stands for a rung without contacts, whose output hangs directly on the rail.
        const std::vector<Source> in = root == 0 ? rail : Network(root, rail);
        const std::string operand = Operand(kOutputColumn, row);
        // Reads the preset from the text of the output column; text that does not parse counts as
        // 0.
        const auto preset = [&](int preset_row) {
            return ParsePreset(std::string_view(reinterpret_cast<const char*>(
                                                    d_.grid.text(kOutputColumn, preset_row)),
                                                kTextLen))
                .value_or(0);
        };
        switch (out.code) {
            case CodeCoil:
            case CodeCoilNot:
                // A timer is drawn with an ordinary coil code and is told apart by its operand
                // alone. The preset counts scan intervals, so 50 at an interval of 100 ms becomes
                // 5000 ms; the product is formed in long long so that it cannot overflow an int.
                if (operand.starts_with("t")) {
                    const Source pt = Constant(
                        row,
                        TimeLiteral(static_cast<long long>(preset(row)) * options_.interval_ms));
                    Block(row, "TON", VariableName(RelayTextToIndex(operand)),
                          {{"IN", in, 20}, {"PT", {pt}, kPresetY - kMid + 20}},
                          kPresetY - kMid + 30);
                } else {
                    Coil(kOutputColumn, row, VariableName(RelayTextToIndex(operand)),
                         out.code == CodeCoilNot ? " negated=\"true\"" : "", in);
                }
                return true;
            case CodeLatch:
                Coil(kOutputColumn, row, VariableName(RelayTextToIndex(operand)),
                     " storage=\"set\"", in);
                return true;
            case CodeLatchReset: {
                // The relay's name stands one row up, at the set half; the reset row only supplies
                // the input.
                const std::string hr = Operand(kOutputColumn, row - 1);
                if (root != 0 && Reads(root, hr)) {
                    reason = "the reset input of " + hr + " at row " + std::to_string(row + 1) +
                             " reads " + hr + " itself; export it with --st or --il";
                    return false;
                }
                Coil(kOutputColumn, row, VariableName(RelayTextToIndex(hr)), " storage=\"reset\"",
                     in);
                return true;
            }
            case CodeCounter:
                // The count half draws no block yet. Its sources and row are kept until the reset
                // half, a rung of its own, arrives in the next row.
                count_ = in;
                count_row_ = row;
                return true;
            case CodeCounterReset: {
                if (count_row_ != row - 1) return true;  // no upper half: no code either
                // The preset is written in the count row, but its constant is drawn in the reset
                // row, beside the lowest pin.
                const Source pv = Constant(row, std::to_string(preset(row - 1)));
                // The block spans two rows. From its top, CU is at 20, R one row lower at 80, on
                // the middle line of the reset row, and PV at 98, level with its constant; the
                // height comes to 108.
                const int rel_r = kRowHeight + 20;
                Block(row - 1, "CTU",
                      VariableName(RelayTextToIndex(Operand(kOutputColumn, row - 1))),
                      {{"CU", count_, 20}, {"R", in, rel_r}, {"PV", {pv}, rel_r + kPresetY - kMid}},
                      rel_r + kPresetY - kMid + 10);
                // The count has been used, so a later reset half does not pick it up again.
                count_row_ = -1;
                return true;
            }
            default:
                return true;
        }
    }

    void Comment(int row) {
        std::string text;
        for (int k = 0; k < kCommentLines; ++k) {
            std::string_view line(reinterpret_cast<const char*>(d_.grid.comment(k, row)),
                                  kCommentLen);
            const size_t end = line.find_last_not_of(' ');
            // Blank lines are left out, so the remaining ones close up. Trailing blanks are cut
            // before the conversion to UTF-8, while a line is still one byte for each character.
            if (end == std::string_view::npos) continue;
            if (!text.empty()) text += "\n";
            text += diagram::YuToUtf8(line.substr(0, end + 1));
        }
        body_ << "            <comment localId=\"" << NewId() << "\" height=\"" << kRowHeight - 10
              << "\" width=\"" << 12 * kCellSize << "\">\n"
              << "              " << Pos("position", kLeft, RowY(row) + 5) << "\n"
              << "              <content><xhtml:p>" << Escaped(text) << "</xhtml:p></content>\n"
              << "            </comment>\n";
    }

    void Rails(std::ostream& out, int first_rung, int last_rung, int last_row) {
        const int top = RowY(std::max(first_rung, 0));
        // From the top of the first rung to the bottom of the last used row: for rows 0 to 3 that
        // is 260 - 20 = 240. Without any rung the top falls back to row 0.
        const int height = RowY(last_row + 1) - top;
        out << "            <leftPowerRail localId=\"" << rail_id_ << "\" height=\"" << height
            << "\" width=\"3\">\n"
            << "              " << Pos("position", kRailX, top) << "\n";
        // One output point for each rung start, at the height where Rung begins its wires: with
        // the rail's top at 20, row 2 gives 140 + 30 - 20 = 150. A first rung of -1 ends the loop
        // at once.
        for (int row = first_rung; row >= 0 && row <= last_rung; ++row) {
            if (d_.grid.cell(0, row) != CodeRungStart) continue;
            out << "              <connectionPointOut formalParameter=\"\">\n"
                << "                " << Pos("relPosition", 3, RowY(row) + kMid - top) << "\n"
                << "              </connectionPointOut>\n";
        }
        out << "            </leftPowerRail>\n"
            << "            <rightPowerRail localId=\"" << right_id_ << "\" height=\"" << height
            << "\" width=\"3\">\n"
            << "              " << Pos("position", kRightRailX, top) << "\n";
        for (const Source& coil : coils_) {
            // Input and coil share one height, so the wire is a single straight line.
            out << ConnectionIn({coil}, 0, coil.y - top, kRightRailX, coil.y, "              ");
        }
        out << "            </rightPowerRail>\n";
    }

    // An empty address leaves the attribute out. A label from the notes, found by bit, becomes the
    // variable's documentation.
    void Variable(std::ostream& out, int bit, std::string_view address, std::string_view type,
                  const Notes& notes) {
        out << "            <variable name=\"" << VariableName(bit) << "\"";
        if (!address.empty()) out << " address=\"" << address << "\"";
        out << ">\n              <type>" << type << "</type>\n";
        if (const auto label = notes.labels.find(bit); label != notes.labels.end()) {
            out << Documentation(label->second, "              ");
        }
        out << "            </variable>\n";
    }

    void Head(std::ostream& out, const Notes& notes) {
        const std::string name = Escaped(diagram::YuToUtf8(options_.program_name));
        out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
            << "<project xmlns=\"http://www.plcopen.org/xml/tc6_0201\" "
               "xmlns:xhtml=\"http://www.w3.org/1999/xhtml\">\n"
            << "  <fileHeader companyName=\"plcdesk\" productName=\"plcdesk\" productVersion=\""
            << PLCDESK_VERSION << "\" creationDateTime=\"" << options_.created << "\"/>\n"
            << "  <contentHeader name=\"" << name << "\">\n"
            << "    <coordinateInfo>\n"
            << "      <fbd><scaling x=\"0\" y=\"0\"/></fbd>\n"
            << "      <ld><scaling x=\"" << kCellSize << "\" y=\"" << kRowHeight << "\"/></ld>\n"
            << "      <sfc><scaling x=\"0\" y=\"0\"/></sfc>\n"
            << "    </coordinateInfo>\n"
            << "  </contentHeader>\n"
            << "  <types>\n"
            << "    <dataTypes/>\n"
            << "    <pous>\n"
            << "      <pou name=\"" << PouName(options_.program_name) << "\" pouType=\"program\">\n"
            << "        <interface>\n";
        std::ostringstream inputs, outputs, latches, blocks, shadows;
        const auto used = [&](int bit) { return p_.read[bit] || p_.driven[bit]; };
        for (int bit = 0; bit < kRelayCount; ++bit) {
            if (!used(bit)) continue;
            // A relay that is both read and driven counts as an output and is declared once.
            const bool output = p_.driven[bit];
            Variable(output ? outputs : inputs, bit, RelayLocation(bit, output), "<BOOL/>", notes);
        }
        for (int n = 0; n < kNumberedUnits; ++n) {
            // Holding relays get no address; their list is the one written with retain, so that
            // they keep their state.
            if (used(kHoldingRelayBase + n))
                Variable(latches, kHoldingRelayBase + n, "", "<BOOL/>", notes);
        }
        for (int n = 0; n < kNumberedUnits; ++n) {
            // Timer and counter of the same number follow each other, and the base alone decides
            // between TON and CTU.
            for (const int base : {kTimerBitBase, kCounterBitBase}) {
                const int bit = base + n;
                if (!used(bit)) continue;
                Variable(
                    blocks, bit, "",
                    base == kTimerBitBase ? "<derived name=\"TON\"/>" : "<derived name=\"CTU\"/>",
                    notes);
                // A unit that is read but never driven has no block in the body, hence no coil
                // either and no variable for one.
                if (p_.driven[bit]) {
                    shadows << "            <variable name=\"" << VariableName(bit) << "_Q\">\n"
                            << "              <type><BOOL/></type>\n"
                            << Documentation(
                                   "the output of " + VariableName(bit) + " as its block shows it",
                                   "              ")
                            << "            </variable>\n";
                }
            }
        }
        for (const auto& [list, retain] : {std::pair{&inputs, false},
                                           {&outputs, false},
                                           {&latches, true},
                                           {&blocks, false},
                                           {&shadows, false}}) {
            const std::string vars = list->str();
            // An empty group is skipped altogether, so no localVars element appears without
            // variables.
            if (vars.empty()) continue;
            out << "          <localVars" << (retain ? " retain=\"true\"" : "") << ">\n"
                << vars << "          </localVars>\n";
        }
        out << "        </interface>\n"
            << "        <body>\n";
    }

    const Diagram& d_;
    const Program& p_;
    const ExportOptions& options_;
    CompilerState& st_;
    std::ostringstream body_;
    std::vector<Item> items_;
    // Rails and comments have ids but no entry here.
    std::map<int, size_t> index_;  // local id: its item
    std::vector<Source> coils_;
    // The count input of a counter whose reset half is still to come, valid together with
    // count_row_.
    std::vector<Source> count_;
    int count_row_ = -1;
    int last_id_ = 0;
    int rail_id_ = 0;
    int right_id_ = 0;
};

}  // namespace

std::optional<std::string> ExportPlcopen(const Diagram& d, const Program& p, const Notes& notes,
                                         const ExportOptions& options, CompilerState& st,
                                         std::string& reason) {
    return Writer(d, p, options, st).Write(notes, reason);
}

}  // namespace iec
