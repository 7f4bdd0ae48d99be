/*
 * Keeps the folder tree as one flat list in which a folder's descendants follow it directly, each
 * with a greater depth. Opening a row inserts its subfolders below it, and closing removes the run
 * of deeper rows. Parents and subtree ends are found from depth alone, so this order must survive
 * every change. The root stays at row 0 and is never removed, which keeps the list non-empty and
 * the selection valid.
 */
#include "ncd/folder_tree.h"

#include <algorithm>
#include <cctype>

namespace ncd {

namespace {

// The root already ends in a slash, so "/" and "a" give "/a", not "//a". dir must not be empty.
std::string Join(const std::string& dir, const std::string& name) {
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

// The names of the folders along path, from the root's first child down.
std::vector<std::string> Components(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start < path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        // Empty parts are skipped: "/a//b/" yields a and b.
        if (end > start) parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

bool BeginsWithNoCase(const std::string& name, const std::string& prefix) {
    if (prefix.size() > name.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        // tolower needs the unsigned value, as a negative char is outside its range.
        if (std::tolower(static_cast<unsigned char>(name[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

FolderTree::FolderTree(pc::DosSystem& dos, const std::string& start_dir) : dos_(dos) {
    rows_.push_back(FolderRow{"/", "/", 0, false});
    int row = 0;
    std::string path = "/";
    for (const std::string& part : Components(start_dir)) {
        // The next folder on the chain is passed as keep, so it is listed even when hidden.
        OpenRow(row, part);
        path = Join(path, part);
        // Paths are compared as text, which works because both sides are built by Join.
        const auto it = std::find_if(rows_.begin() + row + 1, rows_.end(),
                                     [&](const FolderRow& r) { return r.path == path; });
        if (it == rows_.end()) break;  // a folder that cannot be listed: the tree stops above it
        row = static_cast<int>(it - rows_.begin());
    }
    // Opens the start folder itself. After an early break this row is open already and the call
    // does nothing.
    OpenRow(row, "");
    selected_ = row;
}

std::vector<FolderRow> FolderTree::Subfolders(const FolderRow& parent,
                                              const std::string& keep) const {
    std::vector<FolderRow> out;
    pc::SearchRec rec;
    for (int r = dos_.find_first(Join(parent.path, "*"), pc::attr::kDirectory, rec); r == 0;
         r = dos_.find_next(rec)) {
        // A DOS search with the directory attribute returns ordinary files as well.
        if (!(rec.attr & pc::attr::kDirectory)) continue;
        // Also drops "." and "..". An empty keep matches no name, so it hides every dotted folder.
        if (rec.name[0] == '.' && rec.name != keep) continue;
        out.push_back(FolderRow{rec.name, Join(parent.path, rec.name), parent.depth + 1, false});
    }
    return out;
}

void FolderTree::OpenRow(int row, const std::string& keep) {
    if (rows_[row].open) return;
    // Children are collected before the insert, since the insert may move the rows. Indices up to
    // row stay valid, references do not.
    std::vector<FolderRow> children = Subfolders(rows_[row], keep);
    rows_[row].open = true;
    rows_.insert(rows_.begin() + row + 1, children.begin(), children.end());
}

int FolderTree::ParentOf(int row) const {
    // The nearest shallower row above is the parent. The root has none and gets its own index
    // back.
    for (int r = row - 1; r >= 0; --r) {
        if (rows_[r].depth < rows_[row].depth) return r;
    }
    return row;
}

void FolderTree::Select(int row) {
    selected_ = std::clamp(row, 0, static_cast<int>(rows_.size()) - 1);
}

void FolderTree::OpenOrEnter() {
    FolderRow& row = rows_[selected_];
    if (!row.open) {
        // The reference row may dangle after this call, so it must not be used again here.
        OpenRow(selected_, "");
        return;
    }
    const size_t next = static_cast<size_t>(selected_) + 1;
    // An open folder without subfolders has no deeper row after it, and the selection stays.
    if (next < rows_.size() && rows_[next].depth > row.depth) selected_ = static_cast<int>(next);
}

void FolderTree::CloseOrLeave() {
    FolderRow& row = rows_[selected_];
    if (!row.open) {
        selected_ = ParentOf(selected_);
        return;
    }
    size_t end = static_cast<size_t>(selected_) + 1;
    while (end < rows_.size() && rows_[end].depth > row.depth) ++end;
    // With depths 1, 2, 3, 2, 1 and the first row selected, the three middle rows go, nested open
    // folders included. Erasing behind the selected row leaves the reference to it valid.
    rows_.erase(rows_.begin() + selected_ + 1, rows_.begin() + static_cast<long>(end));
    row.open = false;
}

bool FolderTree::JumpTo(const std::string& prefix) {
    const int n = static_cast<int>(rows_.size());
    for (int i = 0; i < n; ++i) {
        // Starts at the selected row, so a longer prefix that still fits does not move it. With 5
        // rows and row 3 selected the order is 3, 4, 0, 1, 2.
        const int r = (selected_ + i) % n;
        if (BeginsWithNoCase(rows_[r].name, prefix)) {
            selected_ = r;
            return true;
        }
    }
    return false;
}

}  // namespace ncd
