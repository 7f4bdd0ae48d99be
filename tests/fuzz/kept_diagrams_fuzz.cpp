// Any tree of folders, files and links in the unsaved folder and in the current folder, then
// plcdesk --recover with or without N [NAME]: the list holds only plain files inside the
// unsaved folder, nothing outside the current folder changes, and a copy is one new file there,
// under a free name the table takes, holding the bytes of the diagram listed.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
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

// Everything below folder: the kind of each entry, a file's bytes and a link's target.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> seen;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::file_status st = it->symlink_status(ec);
        std::string what = std::to_string(static_cast<int>(st.type())) + ":";
        if (st.type() == fs::file_type::symlink) what += fs::read_symlink(it->path(), ec).string();
        if (st.type() == fs::file_type::regular) {
            const std::vector<uint8_t> b = fuzz::ReadFile(it->path());
            what += std::string(b.begin(), b.end());
        }
        seen[it->path().string()] = what;
    }
    return seen;
}

bool Inside(const fs::path& path, const fs::path& folder) {
    std::error_code ec;
    const std::string p = fs::weakly_canonical(path, ec).string();
    const std::string f = fs::weakly_canonical(folder, ec).string() + "/";
    return p.compare(0, f.size(), f) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ClearScratch();
    const fs::path scratch = fuzz::ScratchFolder().path();
    const fs::path unsaved = scratch / "state" / "unsaved", here = scratch / "work",
                   outside = scratch / "outside";
    std::error_code ec;
    fs::create_directories(unsaved, ec);
    fs::create_directories(here, ec);
    fs::create_directories(outside / "D", ec);
    std::ofstream(outside / "X.sav", std::ios::binary) << kDiagram;
    std::ofstream(outside / "D" / "Y.sav", std::ios::binary) << kDiagram;
    const fs::path targets[] = {outside / "X.sav", outside / "D",       "../outside/X.sav", here,
                                "../../outside/D", "/nonexistent/Z.sav"};

    Input in(data, size);
    std::vector<std::string> words;
    fs::path folder = unsaved;  // where the next entry goes
    for (int ops = 0; in.more() && ops < 24; ++ops) {
        const uint8_t op = in.byte();
        const std::string name = in.name();
        if (op % 8 != 6 && !Usable(name)) continue;
        switch (op % 8) {
            case 0:
                fs::create_directory(unsaved / name, ec);
                folder = unsaved / name;
                break;
            case 1:
                std::ofstream(folder / name, std::ios::binary) << in.content();
                break;
            case 2:
                std::ofstream(unsaved / name, std::ios::binary) << in.content();
                break;
            case 3:
                fs::create_symlink(targets[in.byte() % std::size(targets)], folder / name, ec);
                break;
            case 4:
                std::ofstream(here / name, std::ios::binary) << in.content();
                break;
            case 5:
                fs::create_symlink(targets[in.byte() % std::size(targets)], here / name, ec);
                break;
            case 6:
                words = {std::to_string(in.byte() % 8)};
                if (in.byte() % 2) words.push_back(name);
                break;
            default:
                fs::create_directory(folder / name, ec);
                folder /= name;
                break;
        }
    }

    const auto before = Snapshot(scratch);
    const auto kept = desk::ListKeptDiagrams(unsaved.string());
    for (const auto& k : kept) {
        Check(Inside(k.path, unsaved));
        Check(fs::symlink_status(k.path, ec).type() == fs::file_type::regular);
        Check(diagram::DiagramName::FromWord(k.name, "").has_value());
    }
    const std::string notice = desk::KeptDiagramsNotice(unsaved.string());
    Check(notice.empty() == kept.empty());

    std::ostringstream out, err;
    const int status = desk::RecoverCommand(unsaved.string(), here.string(), words, out, err);
    Check(status >= 0 && status <= 2);
    const auto after = Snapshot(scratch);
    std::vector<std::string> made;
    for (const auto& [path, what] : after) {
        const auto was = before.find(path);
        if (was == before.end())
            made.push_back(path);
        else
            Check(was->second == what);
    }
    for (const auto& [path, what] : before) Check(after.count(path) == 1);
    Check(made.size() == (status == 0 && !words.empty() ? 1u : 0u));
    if (!made.empty()) {
        const fs::path copy = made[0];
        Check(copy.parent_path() == here);
        const std::string file = copy.filename().string();
        Check(file.size() > 4 && file.substr(file.size() - 4) == ".sav");
        Check(diagram::DiagramName::FromWord(file).has_value());
        const size_t n = std::stoul(words[0]);
        Check(after.at(copy.string()) == before.at(kept[n - 1].path));
        Check(out.str().find(file) != std::string::npos);
    }
    return 0;
}
