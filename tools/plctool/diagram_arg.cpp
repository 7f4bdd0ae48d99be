/*
 * Turns a typed word into a diagram name and loads that diagram from disk. LoadDiagramArg expects
 * a name that DiagramName has already checked and upper-cased, and adds the .sav only in its
 * messages.
 */
#include "diagram_arg.h"

#include "ladder/diagram_file_io.h"
#include "ladder/sav_table.h"
#include "platform/dos_file.h"
#include "yu_text.h"

namespace plctool {

std::optional<std::string> DiagramName(std::string_view word) {
    // A bare ".sav" is not longer than 4, so it keeps its dot and is refused below.
    if (word.size() > 4) {
        std::string ext(word.substr(word.size() - 4));
        for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        if (ext == ".sav") word.remove_suffix(4);
    }
    if (word.empty() || word.size() > ladder::kNameLen) return std::nullopt;
    std::string name;
    for (const char c : word) {
        // Where char is signed, bytes above 7Fh are negative and fail the first test; where it is
        // unsigned, they fail the second.
        if (c <= 0x20 || c > 0x7E ||
            std::string_view(".\"/\\[]:|<>+=;,*?").find(c) != std::string_view::npos) {
            return std::nullopt;
        }
        name += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    }
    return name;
}

std::unique_ptr<ladder::Diagram> LoadDiagramArg(const std::string& name, std::string_view command,
                                                std::ostream& err) {
    auto diagram = std::make_unique<ladder::Diagram>();
    auto table = std::make_unique<ladder::SavTable>();
    // The loader works against a table of diagrams, so a fresh one is made with this name as its
    // entry.
    ladder::AppendToSavTable(*table, ladder::PadName(name));
    pc::DosFile file;
    switch (ladder::LoadDiagramFile(file, name, *diagram, *table)) {
        case ladder::LoadOutcome::NotFound:
            err << "plctool " << command << ": " << name << ".sav not found\n";
            return nullptr;
        case ladder::LoadOutcome::BadFile:
            err << "plctool " << command << ": " << name
                << ".sav: " << YuToUtf8(ladder::kBadFileMessage) << '\n';
            return nullptr;
        case ladder::LoadOutcome::Loaded:
        // Also counts as loaded: the diagram is returned and the table is dropped.
        case ladder::LoadOutcome::NotInSavTable:
            break;
    }
    return diagram;
}

}  // namespace plctool
