// The ladder body of a PLCopen export is laid out on the diagram's grid: no element over
// another, every wire ending on the points it joins; for a full diagram as well.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <regex>

#include "diagram/ladder_grid.h"
#include "export_check.h"
#include "iec_tools.h"
#include "plc/relay_address.h"

namespace iec_test {
namespace {

struct Box {
    int id, x, y, w, h;
};

// Width and height may come in either order, so groups 3 and 4 or groups 5 and 6 are filled, never
// both pairs; groups 7 and 8 are the position. An element kind that is not in the list takes no
// part in the overlap check.
const std::regex kElement(
    R"re(<(contact|coil|block|inVariable|comment|leftPowerRail|rightPowerRail) localId="(\d+)" (?:height="(\d+)" width="(\d+)"|width="(\d+)" height="(\d+)")[^>]*>\s*<position x="(-?\d+)" y="(-?\d+)"/>)re");
// Matching is case-sensitive, which keeps the refLocalId of a connection, also followed by a
// position, from being taken for an element.
const std::regex kPlaced(R"re(localId="(\d+)"[^>]*>\s*<position x="(-?\d+)" y="(-?\d+)"/>)re");
// Group 2 takes the whole run of points, since a repeated group would keep only its last
// repetition; kPoint then takes them apart.
const std::regex kConnection(
    R"re(<connection refLocalId="(\d+)"[^>]*>((?:\s*<position[^>]*/>)+)\s*</connection>)re");
const std::regex kPoint(R"re(<position x="(-?\d+)" y="(-?\d+)"/>)re");

std::vector<Box> Elements(const std::string& xml) {
    std::vector<Box> boxes;
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), kElement);
         it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        const bool height_first = m[3].matched;
        boxes.push_back({std::stoi(m[2]), std::stoi(m[7]), std::stoi(m[8]),
                         std::stoi(height_first ? m[4] : m[5]),
                         std::stoi(height_first ? m[3] : m[6])});
    }
    return boxes;
}

// Every wire runs in straight pieces across and down, from the point it enters to the element
// it names, ending no further left than that element.
std::string LooseWire(const std::string& xml) {
    std::map<int, int> left;
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), kPlaced);
         it != std::sregex_iterator(); ++it) {
        left[std::stoi((*it)[1])] = std::stoi((*it)[2]);
    }
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), kConnection);
         it != std::sregex_iterator(); ++it) {
        const std::string to = (*it)[1];
        // A named copy, because the regex iterators point into the string and it has to outlive
        // them.
        const std::string points = (*it)[2];
        std::vector<std::pair<int, int>> path;
        for (auto p = std::sregex_iterator(points.begin(), points.end(), kPoint);
             p != std::sregex_iterator(); ++p) {
            path.push_back({std::stoi((*p)[1]), std::stoi((*p)[2])});
        }
        if (path.size() < 2) return "a wire of one point to " + to;
        for (size_t k = 1; k < path.size(); ++k) {
            // Neighbouring points must share x or y: (40,10) to (40,30) passes, (40,10) to (50,30)
            // is slanted.
            if (path[k].first != path[k - 1].first && path[k].second != path[k - 1].second) {
                return "a slanted wire to " + to;
            }
        }
        // The points lead from the element that takes the wire back to the one it names, so the
        // last point is held against the left edge of that source; ending exactly on the edge
        // passes.
        const auto source = left.find(std::stoi(to));
        if (source == left.end()) return "a wire to no element: " + to;
        if (path.back().first < source->second) return "a wire ends left of " + to;
    }
    return {};
}

std::string Overlap(const std::vector<Box>& boxes) {
    for (size_t i = 0; i < boxes.size(); ++i) {
        for (size_t k = i + 1; k < boxes.size(); ++k) {
            const Box& a = boxes[i];
            const Box& b = boxes[k];
            // The comparisons are strict, so boxes that only touch do not overlap: one from 0 to
            // 10 and one starting at 10 are apart.
            if (a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h) {
                return "elements " + std::to_string(a.id) + " and " + std::to_string(b.id) +
                       " overlap";
            }
        }
    }
    return {};
}

// Needs none of the outside tools, so it runs where they are not set up too. One generator serves
// all trials, so a diagram depends on those drawn before it, and a failing trial is repeated by
// running the loop up to its number.
TEST(PlcopenLayout, NoElementLiesOverAnotherAndEveryWireReachesItsSource) {
    std::mt19937 rng(2025);
    auto d = std::make_unique<diagram::Diagram>();
    for (int trial = 0; trial < 150; ++trial) {
        SCOPED_TRACE(trial);
        if (!DrawRandomDiagram(*d, rng)) continue;
        const Exported e = ExportAll(*d);
        if (!e.error.empty() || e.plcopen.empty()) continue;
        const std::vector<Box> boxes = Elements(e.plcopen);
        // Without this, patterns that no longer fit the exported text would find no boxes and
        // Overlap would pass on an empty list.
        ASSERT_GT(boxes.size(), 1u);
        EXPECT_EQ(Overlap(boxes), "");
        EXPECT_EQ(LooseWire(e.plcopen), "");
    }
}

// 400 rows: a dense rung on three rows and a timer or coil rung, again and again.
void DrawFullDiagram(diagram::Diagram& d) {
    using namespace diagram;
    // Each string is one row of twelve columns, and the four rows repeat down the grid.
    static constexpr const char* kGroup[4] = {"y11y1y11y11<", "a11l.O11Q...", "O01Q........",
                                              "10101010101<"};
    NewDiagram(d);
    int relay = 1;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 1; column <= 12; ++column) {
            const char c = kGroup[row % 4][column - 1];
            d.grid.cell(column, row) = c == '.' ? CodeBlank : static_cast<uint8_t>(c);
            if (c == '1' || c == '0') {
                // The operands run on from contact to contact and wrap to stay below 0x500. A
                // group has 24 contacts, so the wrap comes in the 54th group.
                SetOperand(d.grid, column, row, plc::IndexToRelayText(relay++ % 0x500));
            } else if (c == '<' && row % 4 == 3 && row / 4 < 64) {
                // The last row of the first 64 groups drives tm00 to tm77, numbered in octal;
                // later groups have a coil there. Coil numbers from row / 2 stay distinct: rows
                // 256 and 259 give 0x180 and 0x181.
                SetOperand(d.grid, column, row, "tm" + plc::OctalPair(row / 4));
                SetText(d.grid, column, row, " 0100 ");
            } else if (c == '<') {
                SetOperand(d.grid, column, row, plc::IndexToRelayText(0x100 + row / 2));
            }
        }
        ApplyRailMark(d.grid, row);
    }
    d.edit.last_used_row = kRows - 1;
}

TEST(PlcopenLayout, AFullDiagramValidatesAndImports) {
    if (!Tools().ready) GTEST_SKIP() << Tools().why;
    auto d = std::make_unique<diagram::Diagram>();
    DrawFullDiagram(*d);
    const Exported e = ExportAll(*d);
    ASSERT_EQ(e.error, "");
    EXPECT_EQ(Overlap(Elements(e.plcopen)), "");
    std::string error;
    EXPECT_TRUE(SchemaValid(e.plcopen, error)) << error;
    const std::optional<std::string> st = PlcopenToSt(e.plcopen, error);
    ASSERT_TRUE(st) << error;
    // TM77 belongs to row 255, the last timer drawn (255 / 4 = 63, octal 77), so finding it shows
    // that the import carried the timers through to the end.
    EXPECT_NE(st->find("TM77(IN := "), std::string::npos);
}

}  // namespace
}  // namespace iec_test
