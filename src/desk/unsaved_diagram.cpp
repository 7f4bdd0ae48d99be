#include "desk/unsaved_diagram.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "diagram/diagram_file.h"
#include "platform/dos_file.h"

namespace desk {

namespace fs = std::filesystem;

namespace {

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// A name in folder that no file has yet: the plain one, else with -2, -3, ... before .sav.
fs::path FreeName(const fs::path& folder, const std::string& file_name) {
    const std::string stem = fs::path(file_name).stem().string();
    fs::path p = folder / file_name;
    std::error_code ec;
    for (int n = 2; fs::exists(p, ec) && n < 1000; ++n) {
        p = folder / (stem + "-" + std::to_string(n) + ".sav");
    }
    return p;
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

std::string UnsavedFileName(const std::string& diagram_name, std::time_t t) {
    std::string name = diagram_name.substr(0, diagram_name.find_last_not_of(' ') + 1);
    for (char& c : name) {
        if (c == '/' || c == '\0') c = '_';
    }
    if (name.empty()) name = "noname";
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return name + "-" + stamp + ".sav";
}

std::string KeepUnsavedDiagram(diagram::Diagram& d) {
    if (!d.edit.modified || diagram::FindLastUsedRow(d)) return {};
    const std::string folder = UnsavedFolder(Env("XDG_STATE_HOME"), Env("HOME"));
    if (folder.empty()) {
        std::cerr << "plcdesk: the unsaved diagram is lost: neither XDG_STATE_HOME nor HOME is "
                     "set\n";
        return {};
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    const std::vector<uint8_t> bytes = diagram::EncodeDiagram(d);
    const fs::path path =
        FreeName(folder, UnsavedFileName(d.edit.diagram_name, std::time(nullptr)));
    pc::DosFile file;
    if (ec || !pc::WriteWholeFile(file, path.string(), bytes)) {
        std::cerr << "plcdesk: the unsaved diagram could not be kept in " << folder << ": "
                  << (ec ? ec.message() : std::string("the file could not be written")) << '\n';
        return {};
    }
    std::cerr << "plcdesk: the unsaved diagram is kept in " << path.string() << '\n';
    return path.string();
}

}  // namespace desk
