/*
 * Saves a modified diagram into a fresh folder under the user's state directory as the program
 * ends. KeepUnsavedDiagram runs the steps: it checks that the grid holds something, picks the base
 * folder from the environment, makes a time-stamped folder in it, then encodes and writes the
 * file. With no base folder, or after a failed write, it prints the reason and returns an empty
 * path.
 */
#include "desk/unsaved_diagram.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "diagram/diagram_file.h"
#include "diagram/diagram_name.h"
#include "diagram/sav_table.h"
#include "platform/dos_file.h"

namespace desk {

namespace fs = std::filesystem;

namespace {

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// A folder of its own for this end: the stamp, else the stamp with -2, -3, ... Made here, so
// that two ends in the same second (two programs, or one end after another) never share one.
fs::path NewEndFolder(const fs::path& unsaved, const std::string& stamp, std::error_code& ec) {
    for (int n = 1; n < 1000; ++n) {
        const fs::path p = unsaved / (n == 1 ? stamp : stamp + "-" + std::to_string(n));
        // False with ec clear means the folder is already there, so the next number is tried; a
        // real error stops the search.
        if (fs::create_directory(p, ec)) return p;
        if (ec) return {};
    }
    // The last attempt left ec clear, so without this the caller would take the empty path for a
    // success.
    ec = std::make_error_code(std::errc::file_exists);
    return {};
}

}  // namespace

std::string UnsavedFolder(const std::string& xdg_state_home, const std::string& home) {
    // A relative XDG_STATE_HOME is invalid and ignored, as the base-directory rules say.
    if (!xdg_state_home.empty() && xdg_state_home.front() == '/') {
        return (fs::path(xdg_state_home) / "plcdesk" / "unsaved").string();
    }
    if (!home.empty())
        return (fs::path(home) / ".local" / "state" / "plcdesk" / "unsaved").string();
    return {};
}

std::string UnsavedFolderHere() { return UnsavedFolder(Env("XDG_STATE_HOME"), Env("HOME")); }

std::string UnsavedStamp(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return stamp;
}

std::string TableName(const std::string& diagram_name) {
    // For a name of blanks alone find_last_not_of gives npos, and npos + 1 wraps to 0, leaving an
    // empty string.
    std::string name = diagram_name.substr(0, diagram_name.find_last_not_of(' ') + 1);
    // Cut after the trim, so a blank that ends up eighth stays and turns into '_': "ABCDEFG HI"
    // gives "ABCDEFG_".
    if (name.size() > size_t{diagram::kNameLen}) name.resize(diagram::kNameLen);
    for (char& c : name) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (!diagram::IsDosNameCharacter(c)) c = '_';
    }
    return name.empty() ? "NONAME##" : name;
}

std::string KeepUnsavedDiagram(diagram::Diagram& d) {
    // FindLastUsedRow also lowers last_used_row to the true last row, which EncodeDiagram relies
    // on below.
    if (!d.edit.modified || diagram::FindLastUsedRow(d)) return {};
    const std::string folder = UnsavedFolderHere();
    if (folder.empty()) {
        std::cerr << "plcdesk: the unsaved diagram is lost: neither XDG_STATE_HOME nor HOME is "
                     "set\n";
        return {};
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    fs::path end_folder;
    if (!ec) end_folder = NewEndFolder(folder, UnsavedStamp(std::time(nullptr)), ec);
    const std::vector<uint8_t> bytes = diagram::EncodeDiagram(d);
    const fs::path path = end_folder / (TableName(d.edit.diagram_name) + diagram::kSavExtension);
    pc::DosFile file;
    if (ec || !pc::WriteWholeFile(file, path.string(), bytes)) {
        std::error_code gone;
        // remove takes a folder away only when it is empty; the separate error code keeps ec for
        // the message.
        if (!end_folder.empty()) fs::remove(end_folder, gone);
        std::cerr << "plcdesk: the unsaved diagram could not be kept in " << folder << ": "
                  << (ec ? ec.message() : std::string("the file could not be written")) << '\n';
        return {};
    }
    std::cerr << "plcdesk: the unsaved diagram is kept in " << path.string() << '\n';
    return path.string();
}

}  // namespace desk
