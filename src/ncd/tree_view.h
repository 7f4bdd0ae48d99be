// The text screen of ncd: a title line, the folder rows around the selection, the selected
// folder's full path with what has been typed, and a line of keys. Rows that changed since the
// last drawing also go to the event log, so a run without a window can be followed.
#pragma once
#include <array>
#include <string>

#include "ncd/folder_tree.h"
#include "platform/pc.h"

namespace ncd {

constexpr int kTextColumns = 80;
constexpr int kTextRows = 25;
constexpr int kTreeTop = 1;
constexpr int kTreeRows = 22;

class TreeView {
public:
    explicit TreeView(pc::Pc& pc) : pc_(pc) {}
    void Draw(const FolderTree& tree, const std::string& typed);

private:
    void PutRow(int row, const std::string& text, uint8_t attr);

    pc::Pc& pc_;
    int first_ = -1;  // the tree row at the top of the screen; -1 before the first drawing
    std::array<std::string, kTextRows> shown_{};
};

// A row's text: indent, the open or closed mark, the name; cut or blank-padded to 80.
std::string FolderRowText(const FolderRow& row);

}  // namespace ncd
