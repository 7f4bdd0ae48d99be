// The folder tree of ncd: the folders from the root down to where it started, each with its
// subfolders, opened and closed by the user, as one list of rows in display order.
#pragma once
#include <string>
#include <vector>

#include "platform/dos_system.h"

namespace ncd {

struct FolderRow {
    std::string name;  // "/" for the root
    std::string path;  // full path
    int depth = 0;
    bool open = false;  // its subfolders are the rows below it
};

class FolderTree {
public:
    // The chain from the root to start_dir, each open; hidden folders (a leading '.') are left
    // out unless they are on that chain.
    FolderTree(pc::DosSystem& dos, const std::string& start_dir);

    const std::vector<FolderRow>& rows() const { return rows_; }
    int selected() const { return selected_; }
    const FolderRow& selected_row() const { return rows_[selected_]; }

    void Select(int row);  // kept inside the list
    // Opens the selected folder (its subfolders appear below it); an open one: the first of
    // them is selected.
    void OpenOrEnter();
    // Closes the selected folder; a closed one: its parent is selected.
    void CloseOrLeave();
    // The first row from the selected one on (wrapping) whose name begins with prefix, without
    // regard to case; false when there is none.
    bool JumpTo(const std::string& prefix);

private:
    std::vector<FolderRow> Subfolders(const FolderRow& parent, const std::string& keep) const;
    void OpenRow(int row, const std::string& keep);
    int ParentOf(int row) const;

    pc::DosSystem& dos_;
    std::vector<FolderRow> rows_;
    int selected_ = 0;
};

}  // namespace ncd
