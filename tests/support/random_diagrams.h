// Random ladder diagrams for property tests: series-parallel networks laid out as the
// editor's user draws them, and random wiring of every shape. Each network uses at most ten
// different bits, from all four ranges, so that every setting of its contacts can be tried.
#pragma once
#include <array>
#include <random>
#include <string>
#include <vector>

#include "diagram/ladder_grid.h"

namespace plc_test {

constexpr int kCoilBit = 0100;  // relay 0100: the coil of the generated rungs

// The contacts' bits: new ones from all four ranges, some named by more than one contact.
class Operands {
public:
    explicit Operands(std::mt19937& rng) : rng_(rng) {}
    std::string Next();

private:
    std::mt19937& rng_;
    std::vector<int> used_;
};

void PlaceContact(diagram::LadderGrid& g, int c, int r, std::mt19937& rng, Operands& operands);

// A series-parallel network in a box of cells, row 0 being its main row; 0 stands for a
// contact still to be placed.
struct Box {
    int w = 0, h = 0;
    std::vector<std::vector<uint8_t>> cells;  // [row][column]
    void Resize(int width, int height);
    void Put(const Box& b, int col, int row);
};

Box Tree(std::mt19937& rng, int depth);
Box Series(std::mt19937& rng, int depth);
Box Parallel(std::mt19937& rng, int depth);

// The box drawn upside down: its main row at the bottom, its branches above.
Box Flipped(const Box& b);

// Draws box with its main row in row `main` (the other rows below it, or above it when the
// box is flipped and `rows_up` is set), contacts placed with fresh operands, and a wire from
// the box to column 11. False when the box does not fit beside the output column.
bool DrawBox(diagram::Diagram& d, const Box& box, std::mt19937& rng, int main, bool rows_up);
// A random series or parallel network drawn from row top down.
bool DrawTree(diagram::Diagram& d, std::mt19937& rng, int top);

void PlaceCoil(diagram::Diagram& d, int row, bool negated);
void MarkRails(diagram::Diagram& d);

// Random wiring: a path from the rail to the coil, wandering branches and loose links (second
// rail connections among them), dead ends pruned.
class RandomWiring {
public:
    static constexpr int kMaxRows = 9;
    RandomWiring(std::mt19937& rng, int top) : rng_(rng), top_(top), h_(1 + rng() % kMaxRows) {}

    // Returns the coil's row.
    int Draw(diagram::Diagram& d);

private:
    uint8_t& L(int c, int r) { return links_[r][c]; }
    void Link(int c, int r, int dc, int dr);
    void Unlink(int c, int r, uint8_t link);
    int Path();
    void Branch();
    void ExtraLink();
    void Prune();
    void Place(diagram::LadderGrid& g);
    static uint8_t CodeOf(uint8_t f);

    std::mt19937& rng_;
    const int top_;
    const int h_;
    std::array<std::array<uint8_t, 13>, kMaxRows> links_{};
};

}  // namespace plc_test
