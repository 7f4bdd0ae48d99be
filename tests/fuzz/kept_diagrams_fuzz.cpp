// Any tree of folders, files and links in the unsaved folder and in the current folder, then
// plcdesk --recover with or without N [NAME]: the list holds only plain files inside the
// unsaved folder, nothing outside the current folder changes, and a copy is one new file there,
// under a free name the table takes, holding the bytes of the diagram listed.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "desk/kept_diagrams.h"
#include "diagram/diagram_name.h"
#include "fuzz/fuzz_folder.h"

namespace {

namespace fs = std::filesystem;

void Check(bool ok) {
    if (!ok) std::abort();
}

// A diagram file of one rung, which a copy takes.
const std::string kDiagram = std::string("10001      ") + std::string(10, '{') + "<0100      " +
                             std::string("!\x01\0\0\0", 5);

class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool more() const { return at_ < size_; }
    uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::string raw(size_t max) {
        std::string s;
        for (size_t n = byte() % (max + 1); n > 0 && more(); --n) {
            const char c = static_cast<char>(byte());
            s += c == '/' || c == '\0' ? '_' : c;
        }
        return s;
    }
    std::string stamp() {
        const int day = byte() % 32, hour = byte() % 24, minute = byte() % 60, second = byte() % 60;
        char s[32];
        std::snprintf(s, sizeof s, "202612%02d-%02d%02d%02d", day, hour, minute, second);
        const uint8_t suffix = byte() % 16;
        return suffix < 8 ? s : std::string(s) + "-" + std::to_string(suffix - 8);
    }
    std::string sav() { return std::string(".") + (byte() % 2 ? "sav" : "SAV"); }
    // Names of every layout, and names of none.
    std::string name() {
        switch (byte() % 5) {
            case 0:
                return stamp();
            case 1:
                return raw(10) + sav();
            case 2:
                return raw(10) + "-" + stamp() + sav();
            case 3:
                return raw(10) + ".sav#new#.$$$";
            default:
                return raw(16);
        }
    }
    std::string content() {
        const uint8_t c = byte();
        return c % 4 == 0   ? kDiagram
               : c % 4 == 1 ? kDiagram.substr(0, c % kDiagram.size())
                            : raw(64);
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

bool Usable(const std::string& name) { return !name.empty() && name != "." && name != ".."; }

// A path's node as lstat sees it: a write, a replace, a new or a removed entry (of a folder)
// or a write through a link changes it.
struct Node {
    bool there = false;
    mode_t mode = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec changed{};
    bool operator==(const Node& o) const {
        return there == o.there && mode == o.mode && ino == o.ino && size == o.size &&
               changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

Node State(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return {};
    return {true, st.st_mode, st.st_ino, st.st_size, st.st_mtim};
}

// A new file of the input's, never through a link.
void Put(const std::string& path, const std::string& bytes) {
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return;
    Check(::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()));
    ::close(fd);
}

// Empties the folder open as fd, links and all, with a buffer on the stack: the library's
// removal allocates for each folder and looks at each entry again, which costs more than the
// listing and the copy together.
void Empty(int fd) {
    alignas(8) char buf[4096];
    // Read again from the start while a pass removed something: removing while reading may
    // leave entries unseen.
    for (bool removed = true; removed;) {
        removed = false;
        ::lseek(fd, 0, SEEK_SET);
        for (long n; (n = ::syscall(SYS_getdents64, fd, buf, sizeof buf)) > 0;) {
            for (long at = 0; at < n;) {
                const auto* e = reinterpret_cast<const struct dirent64*>(buf + at);
                at += e->d_reclen;
                const std::string_view name = e->d_name;
                if (name == "." || name == "..") continue;
                if (e->d_type == DT_DIR) {
                    const int sub =
                        ::openat(fd, e->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                    Check(sub >= 0);
                    Empty(sub);
                    ::close(sub);
                    Check(::unlinkat(fd, e->d_name, AT_REMOVEDIR) == 0);
                } else {
                    Check(::unlinkat(fd, e->d_name, 0) == 0);
                }
                removed = true;
            }
        }
    }
}

void EmptyFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    Empty(fd);
    ::close(fd);
}

// The names in the folder, sorted.
std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return names;
    alignas(8) char buf[4096];
    for (long n; (n = ::syscall(SYS_getdents64, fd, buf, sizeof buf)) > 0;) {
        for (long at = 0; at < n;) {
            const auto* e = reinterpret_cast<const struct dirent64*>(buf + at);
            at += e->d_reclen;
            const std::string_view name = e->d_name;
            if (name != "." && name != "..") names.emplace_back(name);
        }
    }
    ::close(fd);
    std::sort(names.begin(), names.end());
    return names;
}

// Below folder, through no link: FILE or FOLDER/FILE, FOLDER no link.
bool Inside(const std::string& path, const std::string& folder) {
    if (path.compare(0, folder.size() + 1, folder + "/") != 0) return false;
    const size_t slash = path.find('/', folder.size() + 1);
    if (slash == std::string::npos) return true;
    if (path.find('/', slash + 1) != std::string::npos) return false;
    struct stat st {};
    return ::lstat(path.substr(0, slash).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path scratch = fuzz::ScratchFolder().path();
    const fs::path unsaved = scratch / "state" / "unsaved", here = scratch / "work",
                   outside = scratch / "outside";
    std::error_code ec;
    // What the links lead to stays from one input to the next: nothing may change it.
    static const bool outside_made = [&] {
        fs::create_directories(outside / "D");
        Put((outside / "X.sav").string(), kDiagram);
        Put((outside / "D" / "Y.sav").string(), kDiagram);
        return true;
    }();
    Check(outside_made);
    EmptyFolder(unsaved);
    EmptyFolder(here);
    fs::create_directories(unsaved, ec);
    fs::create_directory(here, ec);
    const fs::path targets[] = {outside / "X.sav", outside / "D",       "../outside/X.sav", here,
                                "../../outside/D", "/nonexistent/Z.sav"};

    Input in(data, size);
    std::vector<std::string> words;
    // Every path the input makes, and the fixed ones: none may change but the current folder.
    const std::string u = unsaved.string(), h = here.string(), o = outside.string();
    std::vector<std::string> known = {scratch.string(), scratch / "state", u, o, o + "/D",
                                      o + "/X.sav",     o + "/D/Y.sav"};
    std::string folder = u;  // where the next entry goes
    for (int ops = 0; in.more() && ops < 16; ++ops) {
        const uint8_t op = in.byte() % 8;
        const std::string name = in.name();
        if (op != 6 && !Usable(name)) continue;
        const std::string at = (op == 0 || op == 2   ? u
                                : op == 4 || op == 5 ? h
                                                     : folder) +
                               "/" + name;
        switch (op) {
            case 0:
            case 7:
                if (::mkdir(at.c_str(), 0755) != 0) continue;
                folder = at;
                break;
            case 1:
            case 2:
            case 4:
                Put(at, in.content());
                break;
            case 3:
            case 5:
                if (::symlink(targets[in.byte() % std::size(targets)].c_str(), at.c_str()) != 0)
                    continue;
                break;
            default:
                words = {std::to_string(in.byte() % 8)};
                if (in.byte() % 2) words.push_back(name);
                continue;
        }
        // A link is made or not, which its folder's time of change tells; the current folder's
        // entries are looked at on their own.
        if (op != 3 && op != 4 && op != 5) known.push_back(at);
    }
    std::vector<Node> states;
    for (const std::string& p : known) states.push_back(State(p));
    const std::vector<std::string> here_before = Entries(here);
    std::vector<Node> here_states;
    for (const std::string& e : here_before) here_states.push_back(State(h + "/" + e));

    const auto kept = desk::ListKeptDiagrams(unsaved.string());
    for (const auto& k : kept) {
        Check(Inside(k.path, unsaved.string()));
        Check(S_ISREG(State(k.path).mode));
        Check(diagram::DiagramName::FromWord(k.name, "").has_value());
    }
    std::ostringstream out, err;
    const int status = desk::RecoverCommand(unsaved.string(), kept, here.string(), words, out, err);
    Check(status >= 0 && status <= 2);

    for (size_t i = 0; i < known.size(); ++i) Check(State(known[i]) == states[i]);
    std::vector<std::string> made;
    const std::vector<std::string> here_after = Entries(here);
    std::set_difference(here_after.begin(), here_after.end(), here_before.begin(),
                        here_before.end(), std::back_inserter(made));
    Check(here_after.size() == here_before.size() + made.size());
    for (size_t i = 0; i < here_before.size(); ++i) {
        Check(State(h + "/" + here_before[i]) == here_states[i]);
    }
    Check(made.size() == (status == 0 && !words.empty() ? 1u : 0u));
    if (!made.empty()) {
        const std::string& file = made[0];
        Check(fs::symlink_status(here / file, ec).type() == fs::file_type::regular);
        Check(file.size() > 4 && file.substr(file.size() - 4) == ".sav");
        Check(diagram::DiagramName::FromWord(file).has_value());
        const size_t n = std::stoul(words[0]);
        Check(fuzz::ReadFile(here / file) == fuzz::ReadFile(kept[n - 1].path));
        Check(out.str().find(file) != std::string::npos);
    }
    return 0;
}
