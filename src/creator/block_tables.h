// The tables of one block of a code file while the creator rebuilds its network: the
// instructions, the nodes at both ends of every contact, the open branches, and the positions
// the layout gives the contacts. Indices start at 1, as the instructions of a block are
// counted; the tables live as long as the creator's state, and every step sets what it uses.
#pragma once
#include <array>
#include <cstdint>

namespace creator {

constexpr int kMaxBlockInstructions = 511;  // a block that needs a 512th is too complicated
constexpr int kMaxDepth = 192;
constexpr int kMaxNodes = 192;

enum class BlockKind : uint8_t {
    Single = 1,     // one input network ending in OUT, OUT NOT or TIM
    SetInput = 2,   // the first network of an HR or CNT block
    ResetInput = 3  // the second network of an HR or CNT block
};

struct BlockTables {
    std::array<uint8_t, kMaxBlockInstructions + 2> op{};
    std::array<uint16_t, kMaxBlockInstructions + 2> arg{};
    std::array<uint8_t, kMaxBlockInstructions + 2> left_node{};
    std::array<uint8_t, kMaxBlockInstructions + 2> right_node{};
    std::array<uint8_t, kMaxBlockInstructions + 2> elem_column{};
    std::array<uint8_t, kMaxBlockInstructions + 2> elem_row{};
    std::array<uint16_t, kMaxDepth + 2> branch_start{};
    std::array<uint16_t, kMaxDepth + 2> branch_end{};
    std::array<int, kMaxDepth + 2> branch_width{};
    std::array<int, kMaxDepth + 2> branch_height{};
    std::array<uint8_t, kMaxNodes + 2> node_map{};
    std::array<uint8_t, kMaxNodes + 2> simple_node{};
    int count = 0;       // N: the instructions of the block, the output being the last
    int node_count = 0;  // nodes in use after compaction
};

// The opcode with the NOT forms folded onto their plain ones (LD NOT as LD, ...).
uint8_t PlainOpcode(uint8_t opcode);
// LD, AND, OR and their NOT forms.
bool IsContact(uint8_t opcode);
// OUT, OUT NOT, HR, TIM and CNT: the instructions that end a block.
bool IsOutput(uint8_t opcode);

}  // namespace creator
